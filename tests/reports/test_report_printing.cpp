/*
 * Tests printing from the reports window through the scripted prompter and the PDF printer. init
 * builds a small saved grid with one income, one expense and three log lines, fixes the clock at
 * 3/5/2026 10:00, resets the shared printer and shows the reports window. Each test queues the
 * prompter's answer before the click that asks for it, then reads the written PDF back line by
 * line. The printer and the temporary output folder outlive a single test, which is why init
 * clears both.
 */
#include "app/PenvaraProgram.h"
#include "grid/List.h"
#include "output/ui/SharedPrinter.h"
#include "output/ui/frmPrintTransactionOptions.h"
#include "reports/ui/frmReports.h"
#include "support/DataGridFixture.h"
#include "support/PdfFile.h"
#include "support/RecordsProgram.h"
#include "support/WindowControls.h"

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using windowcontrols::click;

// Printing from the reports window where no printer is installed: the list view's "Print" opens
// the print options over the report, whose "Print" prints the report of the kind shown; the
// balance panel prints its page. Each goes to the PDF printer, which asks for the file.
class TestReportPrinting : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A fresh program for each test, so one test's prompts and grid edits never reach the
        // next; cleanup drops it again.
        m_program = std::make_unique<RecordsProgram>();
        List &grid = m_program->dataGrid();
        grid.AddMoreThanOneRow(3);
        // Row 1 holds an income in cells 3 to 5 (name, note, value) and an expense in cells 6 to
        // 8, so the income report prints "Salary 300 monthly" and the expense report "Rent 500
        // flat".
        grid.ChangeItem(1, 3, QStringLiteral("Salary"));
        grid.ChangeItem(1, 4, QStringLiteral("monthly"));
        grid.ChangeItem(1, 5, QStringLiteral("300"));
        datagrid::putIncome(grid, 2, QStringLiteral("Gift"), QStringLiteral("450"));
        grid.ChangeItem(1, 6, QStringLiteral("Rent"));
        grid.ChangeItem(1, 7, QStringLiteral("flat"));
        grid.ChangeItem(1, 8, QStringLiteral("500"));
        // Totals go in as balance, income, expense; the balance page prints them back as 250, 750
        // and 500.
        datagrid::setTotals(grid, QStringLiteral("250"), QStringLiteral("750"), QStringLiteral("500"));
        // Log cells run date, transaction, income, expense, balance, note, the order of the
        // printed header; empty fields print as nothing, so "3/2/2026|Rent||500|-200|" becomes
        // "3/2/2026 Rent 500 -200".
        datagrid::putLog(grid, 1, QStringLiteral("3/1/2026|Salary|300||300|pay"));
        datagrid::putLog(grid, 2, QStringLiteral("3/2/2026|Rent||500|-200|"));
        datagrid::putLog(grid, 3, QStringLiteral("3/4/2026|Gift|450||250|"));
        // The reports are built from the saved file, so the grid is written before any report is
        // opened.
        m_program->save();
        // Every "Printed on" line and the balance page's date rest on this fixed moment.
        m_program->clock.set(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        m_pdf = m_out.filePath(QStringLiteral("report.pdf"));
        // m_out lives as long as the test object, so a report.pdf left by an earlier test would
        // spoil the existence check in printsTheBalance.
        QFile::remove(m_pdf);
        // Nothing chosen in the printer dialog yet.
        SharedPrinter::printer().setOutputFileName(QString());
        // The printer is reached through a static accessor, not through m_program, so its settings
        // carry over from test to test unless they are reset here.
        SharedPrinter::printer().setPageOrientation(QPageLayout::Portrait);
        m_reports = m_program->app().reports();
        m_reports->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_reports));
    }
    void cleanup() { m_program.reset(); }

    // One row for each report kind: the menu entry, the file name the save dialog should offer,
    // and the text lines of the single page. The income lines show the ranking order, Gift 450
    // before Salary 300.
    void printsTheRankingShown_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("income") << "lblIncomeReport"
                                << "Income Report.pdf"
                                << QStringList{"PENVARA",
                                               "Income Report Printed on 3/5/2026 10:00:00 AM",
                                               "Income Value Note",
                                               "Gift 450",
                                               "Salary 300 monthly",
                                               "Page 1 of 1"};
        QTest::newRow("expense") << "lblExpenseReport"
                                 << "Expense Report.pdf"
                                 << QStringList{"PENVARA", "Expense Report Printed on 3/5/2026 10:00:00 AM",
                                                "Expense Value Note", "Rent 500 flat", "Page 1 of 1"};
        QTest::newRow("transactions") << "lbltransactions"
                                      << "Transaction Report.pdf"
                                      << QStringList{"PENVARA",
                                                     "Transaction Report Printed on 3/5/2026 10:00:00 AM",
                                                     "Date Transaction Income Expense Balance Note",
                                                     "3/1/2026 Salary 300 300 pay",
                                                     "3/2/2026 Rent 500 -200",
                                                     "3/4/2026 Gift 450 250",
                                                     "Page 1 of 1"};
    }
    void printsTheRankingShown()
    {
        QFETCH(QString, menu);
        QFETCH(QString, fileName);
        QFETCH(QStringList, lines);
        // The report is opened first because the print options print whichever kind is shown, and
        // the offered file name follows it.
        click(m_reports, qPrintable(menu));
        click(m_reports, "lblPrinttransactionsreport");
        frmPrintTransactionOptions *panel =
            windowcontrols::child<frmPrintTransactionOptions>(m_reports, "frmPrintTransactionOptions");
        QVERIFY(panel->isVisible());
        QVERIFY(m_reports->printOptionsShown());
        QCOMPARE(panel->lblPrinterName->text(), QStringLiteral("PDF"));
        // The count label must match the number of rows in the report on screen.
        QCOMPARE(panel->lblbrojredova->text(), QString::number(m_reports->List1->ListCount));
        // Queued before the click, since the print asks for the file while handling that click.
        m_program->prompter.answerFile(m_pdf);
        click(m_reports, "PrintPage");
        // Only the question is asked; unlike the balance page, a list print reports its result in
        // the panel's status line rather than in a second message.
        QCOMPARE(m_program->prompter.texts(), QStringList{QStringLiteral("Print to PDF?")});
        QCOMPARE(m_program->prompter.fileRequests.size(), 1);
        QCOMPARE(m_program->prompter.fileRequests.first().fileName, fileName);
        PdfFile pdf;
        QVERIFY(pdf.read(m_pdf));
        QCOMPARE(pdf.pages, 1);
        QCOMPARE(pdf.lines(1), lines);
        // The status line says where the report went, the whole path in its tool tip.
        QCOMPARE(panel->lblStatus->toolTip(), QStringLiteral("Status: Printed to ") + m_pdf);
        QVERIFY2(panel->lblStatus->text().endsWith(QStringLiteral(".pdf")),
                 qPrintable(panel->lblStatus->text()));
        // The busy marker is hidden again once the print has returned.
        QVERIFY(panel->CurrentnlyPrinting->isHidden());

        click(m_reports, "closeprinting");
        QVERIFY(panel->isHidden());
        // Reopened and then left through the Reports icon, the options panel must close as well,
        // not only through its own close link.
        click(m_reports, "lblPrinttransactionsreport");
        click(m_reports, "Reports");
        QVERIFY(panel->isHidden());
    }

    void printsTheBalance()
    {
        // Three tries on the balance page: No to the question, then Yes with the file cancelled,
        // then a file given.
        click(m_reports, "lblbalancereport");
        m_program->prompter.answer(Prompter::Answer::No);
        click(m_reports, "lblPrint");
        // Answering No stops before any file is asked for.
        QVERIFY(m_program->prompter.fileRequests.isEmpty());
        // Yes, then the file name cancelled: nothing printed, nothing said.
        click(m_reports, "lblPrint");
        QCOMPARE(m_program->prompter.fileRequests.size(), 1);
        QCOMPARE(m_program->prompter.fileRequests.first().fileName, QStringLiteral("Balance Report.pdf"));
        QVERIFY(!QFile::exists(m_pdf));
        m_program->prompter.answerFile(m_pdf);
        click(m_reports, "lblPrint");
        // Each of the three clicks asks the question once, and only the last, which has a file,
        // adds the closing notice: four texts in all.
        QCOMPARE(m_program->prompter.texts(), (QStringList{"Print to PDF?", "Print to PDF?", "Print to PDF?",
                                                           QStringLiteral("Printed to ") + m_pdf}));
        QCOMPARE(m_program->prompter.last().icon, Prompter::Icon::Information);
        PdfFile pdf;
        QVERIFY(pdf.read(m_pdf));
        QCOMPARE(pdf.pages, 1);
        // The page shows the totals stored in init and the clock's date, without the time.
        QCOMPARE(pdf.lines(1),
                 (QStringList{"PENVARA", "BALANCE REPORT", "Report Date: 3/5/2026", "Report Income: 750",
                              "Report Expense: 500", "Current Balance: 250"}));
    }

    void printerDialogsFileServesThatPrintAlone()
    {
        // "Print to File" in the print options' printer dialog: the report goes to that file
        // without a further question.
        const QString chosen = m_out.filePath(QStringLiteral("chosen.pdf"));
        click(m_reports, "lbltransactions");
        click(m_reports, "lblPrinttransactionsreport");
        frmPrintTransactionOptions *panel =
            windowcontrols::child<frmPrintTransactionOptions>(m_reports, "frmPrintTransactionOptions");
        // The printer dialog's answer carries the chosen file, so this print needs no save dialog.
        m_program->prompter.answerPrinter({true, {}, {}, chosen});
        click(m_reports, "lblSetprinter");
        QVERIFY(m_program->prompter.fileRequests.isEmpty());
        PdfFile pdf;
        QVERIFY(pdf.read(chosen));
        // The second printed line is the title, which shows the file holds the transaction report.
        QCOMPARE(pdf.lines(1).at(1), QStringLiteral("Transaction Report Printed on 3/5/2026 10:00:00 AM"));
        QCOMPARE(panel->lblStatus->toolTip(), QStringLiteral("Status: Printed to ") + chosen);
        // dateBack must succeed on the chosen file; the isDatedBack check at the end then tells
        // whether the later prints touched it.
        QVERIFY(PdfFile::dateBack(chosen));

        // Every later print asks for its own file, offering its own name, and leaves the
        // first one alone.
        const QString again = m_out.filePath(QStringLiteral("again.pdf"));
        m_program->prompter.answerFile(again);
        click(m_reports, "PrintPage");
        // Still one request: the print from the dialog made none, so this is the first save-dialog
        // request.
        QCOMPARE(m_program->prompter.fileRequests.size(), 1);
        QCOMPARE(m_program->prompter.fileRequests.last().fileName, QStringLiteral("Transaction Report.pdf"));
        // A later print asks before it overwrites an existing file.
        QVERIFY(m_program->prompter.fileRequests.last().confirmOverwrite);
        QVERIFY(pdf.read(again));
        QCOMPARE(panel->lblStatus->toolTip(), QStringLiteral("Status: Printed to ") + again);

        click(m_reports, "Reports");
        click(m_reports, "lblbalancereport");
        m_program->prompter.answerFile(m_pdf);
        click(m_reports, "lblPrint");
        // The balance print, after the Reports icon, adds a second request with its own offered
        // name.
        QCOMPARE(m_program->prompter.fileRequests.size(), 2);
        QCOMPARE(m_program->prompter.fileRequests.last().fileName, QStringLiteral("Balance Report.pdf"));
        QVERIFY(pdf.read(m_pdf));
        QCOMPARE(pdf.lines(1).at(1), QStringLiteral("BALANCE REPORT"));
        QCOMPARE(m_program->prompter.last().text, QStringLiteral("Printed to ") + m_pdf);
        QVERIFY(PdfFile::isDatedBack(chosen));
    }

private:
    std::unique_ptr<RecordsProgram> m_program;
    // Taken from m_program's app in init and used only while m_program lives.
    frmReports *m_reports = nullptr;
    // One temporary folder for the whole test object; files written in it remain from test to
    // test.
    QTemporaryDir m_out;
    QString m_pdf;
};

QTEST_MAIN(TestReportPrinting)
#include "test_report_printing.moc"
