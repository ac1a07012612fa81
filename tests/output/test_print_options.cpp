/*
 * Drives the print options panel end to end. Each slot opens the panel on a generated report, sets
 * a page range and presses Print or Setup, and the printer writes a PDF file that is read back.
 * The checks cover page counts, the rows on each page, titles and footers, embedded fonts and the
 * gaps between words. Questions, message boxes, file requests and printer dialogs go through the
 * recording prompter: its queued answers choose each run's path, and its recorded texts are
 * compared afterwards. init rebuilds the home folder, prompter, clock, report, layouts and panel
 * for every slot and points the shared printer at that slot's file; cleanup destroys the panel
 * before the layouts and report it refers to.
 */
#include "grid/List.h"
#include "output/PrintLayouts.h"
#include "output/ui/BalancePrint.h"
#include "output/ui/SharedPrinter.h"
#include "output/ui/frmPrintTransactionOptions.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/LinkLabel.h"
#include "support/FixedClock.h"
#include "support/PdfFile.h"
#include "support/RecordingPrompter.h"
#include "support/ReportGrid.h"
#include "support/TestHome.h"
#include "support/UserHome.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

// The print options panel and the page printing run, printed to a PDF printer and read back.
class TestPrintOptions : public QObject
{
    Q_OBJECT

private:
    // A fresh home folder for each slot, which holds the slot's PDF and any program files the slot
    // writes.
    QString m_home;
    QString m_pdf;
    // The report kind that the panel's kind callback returns. open sets it before the panel reads
    // it, so one panel can print different report kinds.
    QString m_kind;
    // These are held by pointer so that init can rebuild them for each slot while the panel keeps
    // references to them.
    std::unique_ptr<List> m_report;
    std::unique_ptr<PrintLayouts> m_layouts;
    // The lines that the display-mode switch wrote on each layout window.
    QStringList m_transactionLines;
    QStringList m_incomeExpenseLines;
    std::unique_ptr<frmPrintTransactionOptions> m_panel;
    // Rebuilt in every init, so recorded messages and queued answers never carry over from one
    // slot to the next.
    std::unique_ptr<RecordingPrompter> m_prompter;
    std::unique_ptr<FixedClock> m_clock;

    frmPrintTransactionOptions &panel() { return *m_panel; }

    // A report of `rows` rows of `columns` columns and a panel opened on a printer of that
    // orientation and number of copies.
    void open(const QString &kind, int columns, int rows,
              QPageLayout::Orientation orientation = QPageLayout::Portrait, int copies = 1)
    {
        // The kind is set first, because lblPrinttransactionsreport_Click reads it through the
        // panel's callback.
        m_kind = kind;
        reportgrid::fill(*m_report, columns, rows);
        // The shared printer carries orientation and copies into the panel. They must be set
        // before the click, which reads them into the labels and the page count.
        SharedPrinter::printer().setPageOrientation(orientation);
        SharedPrinter::printer().setCopyCount(copies);
        panel().lblPrinttransactionsreport_Click();
    }
    void setRange(const QString &from, const QString &to)
    {
        // Edit text is set rather than selecting items, because the range checks parse this text
        // and the tests need values that are not in the lists.
        panel().cmbFromPage->setEditText(from);
        panel().cmbToPage->setEditText(to);
    }
    static QStringList comboItems(const QComboBox *combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // The report rows a printed page holds: the row number of every "r<row>c1" on it, in order.
    QList<int> printedRows(const PdfFile &pdf, int page)
    {
        QList<int> out;
        static const QRegularExpression cell(QStringLiteral("\\br(\\d+)c1\\b"));
        for (const QString &line : pdf.lines(page)) {
            const auto m = cell.match(line);
            if (m.hasMatch()) out << m.captured(1).toInt();
        }
        return out;
    }
    static QList<int> range(int first, int last)
    {
        QList<int> out;
        for (int r = first; r <= last; ++r)
            out << r;
        return out;
    }
    // On a missing or unreadable file this only warns and returns an empty PdfFile, so the
    // comparisons that follow fail rather than crash.
    PdfFile printed()
    {
        PdfFile pdf;
        if (!pdf.read(m_pdf)) qWarning("no PDF at %s", qPrintable(m_pdf));
        return pdf;
    }

private slots:
    void init()
    {
        // A new home folder for every slot, so files from one slot, such as out.pdf, never satisfy
        // another slot's checks.
        m_home = testhome::fresh();
        m_pdf = m_home + QStringLiteral("/out.pdf");
        // No printer installed, and the printer dialog's "Print to File" set to the test's file.
        SharedPrinter::printer().setOutputFileName(m_pdf);
        m_prompter = std::make_unique<RecordingPrompter>();
        // A fixed clock keeps the print time in each page's title line the same in every run.
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 14), QTime(17, 5, 9)));
        m_report = std::make_unique<List>();
        m_kind = QStringLiteral("TRANSACTION REPORT");
        m_layouts = std::make_unique<PrintLayouts>();
        m_transactionLines.clear();
        m_incomeExpenseLines.clear();
        // Each layout window writes its display-mode lines to its own list, which lets slots tell
        // whether the transaction or the income/expense layout switched the display.
        m_layouts->transactionPage.setTextWatcher([this](const QString &l) { m_transactionLines << l; });
        m_layouts->incomeExpensePage.setTextWatcher([this](const QString &l) { m_incomeExpenseLines << l; });
        // The current mode the display reports. It is the mode each landscape page restores, and
        // it appears as "1920x1080x32x60" in the recorded lines.
        m_layouts->display.setModeQuery([] { return ChangeVideoResolution::Mode{1920, 1080, 32, 60}; });
        // The panel is built last, on references to the report and layouts, and its kind callback
        // reads m_kind each time it is called.
        m_panel =
            std::make_unique<frmPrintTransactionOptions>(*m_report, *m_layouts, [this] { return m_kind; });
    }
    void cleanup()
    {
        // The panel goes first because it holds references to the layouts and report. Resetting
        // those first would leave it pointing at freed objects.
        m_panel.reset();
        m_layouts.reset();
        m_report.reset();
        m_clock.reset();
        m_prompter.reset();
    }

    // Orientation is carried as an int and cast back, since QPageLayout::Orientation is not
    // registered as a test data type here.
    void openingCountsPages_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pages");
        QTest::newRow("portrait 34") << int(QPageLayout::Portrait) << 34 << "Portrait"
                                     << "2";
        QTest::newRow("portrait 33") << int(QPageLayout::Portrait) << 33 << "Portrait"
                                     << "1";
        QTest::newRow("landscape 26") << int(QPageLayout::Landscape) << 26 << "Landscape"
                                      << "2";
        // A single row still makes one page.
        QTest::newRow("one blank row") << int(QPageLayout::Portrait) << 1 << "Portrait"
                                       << "1";
    }
    void openingCountsPages()
    {
        QFETCH(int, orientation);
        QFETCH(int, rows);
        QFETCH(QString, name);
        QFETCH(QString, pages);
        open(m_kind, 6, rows, QPageLayout::Orientation(orientation));
        // No window has been exposed, so the check accepts a panel that is either visible or at
        // least not hidden.
        QVERIFY(panel().isVisibleTo(nullptr) || !panel().isHidden());
        // The printer shows as "PDF" because it has an output file name.
        QCOMPARE(panel().lblPrinterName->text(), QStringLiteral("PDF"));
        QCOMPARE(panel().lblOrientation->text(), name);
        QCOMPARE(panel().lblbrojredova->text(), QString::number(rows));
        QCOMPARE(panel().lblbrojstranica->text(), pages);
        // The lists hold every page, also when a fresh panel already showed the page count.
        QStringList items;
        for (int i = 1; i <= pages.toInt(); ++i)
            items << QString::number(i);
        QCOMPARE(comboItems(panel().cmbFromPage), items);
        QCOMPARE(comboItems(panel().cmbToPage), items);
        // The range opens on the whole report, from page 1 to the last page.
        QCOMPARE(panel().cmbFromPage->currentText(), QStringLiteral("1"));
        QCOMPARE(panel().cmbToPage->currentText(), pages);
        QVERIFY(m_prompter->messages.isEmpty());
    }

    void pdfPrinterAsksForTheFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("transactions") << "TRANSACTION REPORT"
                                      << "Transaction Report.pdf";
        QTest::newRow("income") << "INCOME REPORT"
                                << "Income Report.pdf";
        QTest::newRow("expense") << "EXPENSE REPORT"
                                 << "Expense Report.pdf";
    }
    void pdfPrinterAsksForTheFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fileName);
        // With no output file name, the PDF printer has to get a file from the dialog or from a
        // file request.
        SharedPrinter::printer().setOutputFileName(QString());
        // The transaction report has 6 columns; income and expense reports have 3.
        open(kind, kind == QLatin1String("TRANSACTION REPORT") ? 6 : 3, 40);
        QVERIFY(!panel().isHidden());
        QCOMPARE(panel().lblPrinterName->text(), QStringLiteral("PDF"));

        // Through Setup, its question and the run's: the printer dialog offers the report's file
        // in the documents folder, and OK prints there.
        const UserHome home;
        // The file the dialog offers is the report kind's file name in the user's documents
        // folder.
        const QString offered = home.documents() + QLatin1Char('/') + fileName;
        // The queued answer accepts the printer dialog without naming a file, so the offered file
        // is used.
        m_prompter->answerPrinter(true);
        panel().SetupPrinterAndPrint();
        QCOMPARE(m_prompter->printerDialogsSeen.first().outputFile, offered);
        // Setup's question ends in a space and the run's does not, which shows that both were
        // asked and in that order.
        QCOMPARE(m_prompter->texts(), (QStringList{"Print to PDF? ", "Print to PDF?"}));
        // No file request is made, because the accepted dialog already supplied the file.
        QVERIFY(m_prompter->fileRequests.isEmpty());
        QCOMPARE(panel().lblStatus->toolTip(), QStringLiteral("Status: Printed to ") + offered);
        QVERIFY(panel().CurrentnlyPrinting->isHidden());
        QVERIFY(PdfFile().read(offered));

        // Without the dialog the PDF printer asks for the file; cancelled, nothing is printed.
        panel().PrintPage_Click();
        // With no file answer queued, the request is cancelled after offering the report's file
        // name, and the run ends before any page.
        QCOMPARE(m_prompter->fileRequests.size(), 1);
        QCOMPARE(m_prompter->fileRequests.first().fileName, fileName);
        QCOMPARE(panel().lblStatus->text(), QStringLiteral("Status: Ready"));
        QVERIFY(panel().CurrentnlyPrinting->isHidden());
        // m_pdf was never the printer's file in this slot, so it must not exist.
        QVERIFY(!QFile::exists(m_pdf));

        // The queued file answer makes the next run print to m_pdf.
        m_prompter->answerFile(m_pdf);
        panel().PrintPage_Click();
        const PdfFile pdf = printed();
        // 40 portrait rows make 2 pages, and page 2 holds rows 34 to 40.
        QCOMPARE(pdf.pages, 2);
        QCOMPARE(printedRows(pdf, 2), range(34, 40));
        QCOMPARE(m_prompter->fileRequests.last().fileName, fileName);
        // The file was for that print alone.
        QVERIFY(SharedPrinter::printer().outputFileName().isEmpty());
    }

    // All three messages begin with a space. The cases are an empty From, a To that is not a
    // number, and a From larger than To.
    void rangeChecks_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("from empty") << ""
                                    << "2"
                                    << " Enter numbers only in From Page";
        QTest::newRow("to no number") << "1"
                                      << "x"
                                      << " Enter numbers only in To Page";
        QTest::newRow("from above to")
            << "3"
            << "2"
            << " From page number should be the same or smaller than To page number!";
    }
    void rangeChecks()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        // 100 rows at 33 per page need 4 pages, the last holding only row 100.
        open(m_kind, 6, 100); // 4 pages
        // Print and Setup share the same range checks, so every case runs through both. The
        // prompter is reset on each pass, so `texts` holds only that pass's message.
        for (const bool setup : {false, true}) {
            m_prompter->reset();
            setRange(from, to);
            if (setup)
                panel().SetupPrinterAndPrint();
            else
                panel().PrintPage_Click();
            QCOMPARE(m_prompter->texts(), QStringList{message});
            QCOMPARE(m_prompter->last().icon, Prompter::Icon::Critical);
            // The check runs before any printer dialog opens.
            QCOMPARE(m_prompter->printerDialogs, 0);
            // After a refused range, both lists are put back to the whole report, pages 1 to 4.
            QCOMPARE(panel().cmbFromPage->currentText(), QStringLiteral("1"));
            QCOMPARE(panel().cmbToPage->currentText(), QStringLiteral("4"));
        }
        QVERIFY(!QFile::exists(m_pdf));
    }

    void answeringNoPrintsNothing()
    {
        // A copy count of zero on the printer shows as "0" on the panel.
        open(m_kind, 6, 40, QPageLayout::Portrait, 0);
        QCOMPARE(panel().lblNumCopies->text(), QStringLiteral("0"));
        // The queued No declines the run's question.
        m_prompter->answer(Prompter::Answer::No);
        panel().PrintPage_Click();
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("Print to PDF?")});
        // The run asks with Yes/No buttons and no icon.
        QCOMPARE(m_prompter->last().buttons, Prompter::Buttons::YesNo);
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::None);
        // A declined run leaves the copies at 0. Compare portraitRunOverARange, where a run that
        // goes ahead raises them to 1.
        QCOMPARE(panel().lblNumCopies->text(), QStringLiteral("0"));
        QVERIFY(!QFile::exists(m_pdf));
    }

    void portraitRunOverARange()
    {
        // 150 rows at 33 per page need 5 pages; only pages 2 and 3 are printed.
        open(m_kind, 6, 150, QPageLayout::Portrait, 0); // 5 pages
        setRange(QStringLiteral("2"), QStringLiteral("3"));
        panel().PrintPage_Click();
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("Print to PDF?")});
        // A run that goes ahead with zero copies prints one, and the panel and the shared printer
        // both show 1.
        QCOMPARE(panel().lblNumCopies->text(), QStringLiteral("1"));
        QCOMPARE(SharedPrinter::printer().copyCount(), 1);
        QCOMPARE(panel().lblStatus->toolTip(), QStringLiteral("Status: Printed to ") + m_pdf);
        QVERIFY(panel().CurrentnlyPrinting->isHidden());
        QCOMPARE(panel().CurrentnlyPrinting->text(), QStringLiteral("1"));
        // A portrait run leaves the display alone.
        QVERIFY(m_transactionLines.isEmpty());
        // A default-constructed Request means ChangeResolution was never called.
        QCOMPARE(m_layouts->display.DisplayRecord, ChangeVideoResolution::Request{});

        const PdfFile pdf = printed();
        QCOMPARE(pdf.pages, 2);
        QVERIFY(!pdf.landscape());
        // PDF pages are numbered from 1, so the first printed page is report page 2, holding rows
        // 34 to 66.
        QCOMPARE(printedRows(pdf, 1), range(34, 66));
        QCOMPARE(printedRows(pdf, 2), range(67, 99));
        for (int p = 1; p <= 2; ++p) {
            const QStringList lines = pdf.lines(p);
            QCOMPARE(lines.first(), QStringLiteral("PENVARA"));
            QCOMPARE(lines.at(1), QStringLiteral("Transaction Report Printed on 3/14/2026 5:05:09 PM"));
            QCOMPARE(lines.at(2), QStringLiteral("Date Transaction Income Expense Balance Note"));
            // The footer counts against the To page, not the report's page count. Printing pages 2
            // to 3 of 5 gives "Page 2 of 3" and "Page 3 of 3".
            QCOMPARE(lines.last(), QStringLiteral("Page %1 of 3").arg(p + 1));
        }
        // A printed row reads as its six cells separated by single spaces.
        QVERIFY(pdf.lines(1).contains(QStringLiteral("r34c1 r34c2 r34c3 r34c4 r34c5 r34c6")));
    }

    void landscapeRunSwitchesTheDisplayAroundEachPage()
    {
        // 75 landscape rows at 25 per page make exactly 3 pages.
        open(m_kind, 6, 75, QPageLayout::Landscape); // 3 pages
        panel().PrintPage_Click();
        const PdfFile pdf = printed();
        QCOMPARE(pdf.pages, 3);
        QVERIFY(pdf.landscape());
        QCOMPARE(printedRows(pdf, 1), range(1, 25));
        QCOMPARE(printedRows(pdf, 3), range(51, 75));
        QCOMPARE(pdf.lines(3).last(), QStringLiteral("Page 3 of 3"));
        // Each page switches to 1024x768 before printing and back to the queried mode after it. A
        // zero depth keeps the last record's depth, which is 0 before the first restore and 32
        // afterwards, so later pages show 1024x768x32x60.
        QCOMPARE(m_transactionLines, (QStringList{"1024x768x0x0", "1920x1080x32x60", "1024x768x32x60",
                                                  "1920x1080x32x60", "1024x768x32x60", "1920x1080x32x60"}));
        // Only the transaction layout switches the display for a transaction report.
        QVERIFY(m_incomeExpenseLines.isEmpty());
    }

    void landscapeAfterPortraitHidesRowsBeyond25()
    {
        // A portrait page leaves rows 26 to 33 filled; a landscape page of the same layout must
        // not print them.
        open(m_kind, 6, 75);
        // Printing portrait page 1 fills cells 26 to 33 with rows 26 to 33.
        setRange(QStringLiteral("1"), QStringLiteral("1"));
        panel().PrintPage_Click();
        m_prompter->reset();
        // The prompter and the file are cleared so that the second run's output is read on its
        // own.
        QFile::remove(m_pdf);
        open(m_kind, 6, 75, QPageLayout::Landscape);
        setRange(QStringLiteral("2"), QStringLiteral("2"));
        panel().PrintPage_Click();
        const PdfFile pdf = printed();
        QCOMPARE(pdf.pages, 1);
        // Landscape page 2 holds exactly rows 26 to 50, with nothing left over from the portrait
        // fill of the cells past 25.
        QCOMPARE(printedRows(pdf, 1), range(26, 50));
        // The range is 2 to 2, so the footer counts against page 2.
        QCOMPARE(pdf.lines(1).last(), QStringLiteral("Page 2 of 2"));
    }

    void userFontOnNamesAndNotes()
    {
        frmPrintTransactionReport &page = m_layouts->transactionPage;
        // The font is set on the layout that the panel prints with, before the panel is opened.
        page.setUserFont(QStringLiteral("DejaVu Sans Mono"), 8);
        open(m_kind, 6, 10);
        panel().PrintPage_Click();
        PdfFile pdf = printed();
        QCOMPARE(printedRows(pdf, 1), range(1, 10));
        // The PDF embeds the user face as well as the page's own face, which the other cells keep.
        // On failure, the message lists every embedded font.
        QVERIFY2(pdf.fonts.contains(QStringLiteral("DejaVuSansMono")), qPrintable(pdf.fonts.join(',')));
        QVERIFY(pdf.fonts.contains(QStringLiteral("LiberationSans")));

        // A face the system lacks prints in the page's own font, and the print goes on.
        page.setUserFont(QStringLiteral("No Such Face At All"), 8);
        QFile::remove(m_pdf);
        m_prompter->reset();
        panel().PrintPage_Click();
        pdf = printed();
        // A missing face brings no message; the only text is the run's question.
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("Print to PDF?")});
        QCOMPARE(printedRows(pdf, 1), range(1, 10));
        // With the face unavailable, every embedded font is the page's own family.
        for (const QString &font : pdf.fonts)
            QVERIFY2(font.startsWith(QLatin1String("LiberationSans")), qPrintable(font));
        page.setUserFont(QString(), 0);
    }

    void incomeAndExpensePages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("header");
        QTest::newRow("income") << "INCOME REPORT"
                                << "Income Report Printed on 3/14/2026 5:05:09 PM"
                                << "Income Value Note";
        QTest::newRow("expense") << "EXPENSE REPORT"
                                 << "Expense Report Printed on 3/14/2026 5:05:09 PM"
                                 << "Expense Value Note";
    }
    void incomeAndExpensePages()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, header);
        open(kind, 3, 40);
        panel().PrintPage_Click();
        const PdfFile pdf = printed();
        QCOMPARE(pdf.pages, 2);
        // 40 rows of a 3-column report print as 33 and then 7.
        QCOMPARE(printedRows(pdf, 1), range(1, 33));
        QCOMPARE(printedRows(pdf, 2), range(34, 40));
        // Page 2 repeats the title line and the column header under the first line.
        QCOMPARE(pdf.lines(2).at(1), title);
        QCOMPARE(pdf.lines(2).at(2), header);
        QVERIFY(pdf.lines(2).contains(QStringLiteral("r40c1 r40c2 r40c3")));
        QCOMPARE(pdf.lines(2).last(), QStringLiteral("Page 2 of 2"));
    }

    void incomeLandscapeRecordsOnItsOwnPage()
    {
        // 40 landscape rows make 25 on page 1 and 15 on page 2.
        open(QStringLiteral("INCOME REPORT"), 3, 40, QPageLayout::Landscape);
        panel().PrintPage_Click();
        const PdfFile pdf = printed();
        QCOMPARE(pdf.pages, 2);
        QVERIFY(pdf.landscape());
        QCOMPARE(printedRows(pdf, 2), range(26, 40));
        // Two lines per page, one for the switch and one for the restore, all on the
        // income/expense layout's watcher.
        QCOMPARE(m_incomeExpenseLines.size(), 4);
        QVERIFY(m_transactionLines.isEmpty());
    }

    void printerErrorEndsTheRun()
    {
        open(m_kind, 6, 75, QPageLayout::Landscape);
        // An output file inside a folder that does not exist makes the printer fail on the first
        // page.
        SharedPrinter::printer().setOutputFileName(m_home + QStringLiteral("/missing/folder/out.pdf"));
        panel().PrintPage_Click();
        // The run's question comes first, then the printer error with a critical icon.
        QCOMPARE(m_prompter->texts(),
                 (QStringList{QStringLiteral("Print to PDF?"),
                              QStringLiteral("Printer error detected!\nCheck your system default printer "
                                             "settings and status.")}));
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::Critical);
        QCOMPARE(panel().lblStatus->text(), QStringLiteral("Status: Ready"));
        QVERIFY(panel().CurrentnlyPrinting->isHidden());
        // The display is back in its mode after the failed page, and no further page was tried.
        QCOMPARE(m_transactionLines, (QStringList{"1024x768x0x0", "1920x1080x32x60"}));
    }

    void setupAsksThePrinterDialog()
    {
        // 60 rows at 33 per portrait page make 2 pages, with 2 copies on the printer.
        open(m_kind, 6, 60, QPageLayout::Portrait, 2); // 2 pages in portrait
        // The dialog is accepted with landscape, 1 copy and no file chosen.
        m_prompter->answerPrinter({true, QPageLayout::Landscape, 1, {}});
        // The queued answers are used in order: OK for Setup's question, then No for the run's.
        m_prompter->answer(Prompter::Answer::Ok);
        m_prompter->answer(Prompter::Answer::No);
        panel().SetupPrinterAndPrint();
        QCOMPARE(m_prompter->printerDialogs, 1);
        const auto &dialog = m_prompter->printerDialogsSeen.first();
        // The dialog opens with the panel's copies, page range and orientation.
        QCOMPARE(dialog.copies, 2);
        QCOMPARE(dialog.fromPage, 1);
        QCOMPARE(dialog.toPage, 2);
        QCOMPARE(dialog.orientation, QPageLayout::Portrait);
        QVERIFY(dialog.request.pageRange);
        QVERIFY(!dialog.request.selection);
        // The PDF printer is the dialog's "Print to File".
        QVERIFY(dialog.request.printToFile);
        // Landscape makes it three pages and the range the whole report.
        QCOMPARE(panel().lblOrientation->text(), QStringLiteral("Landscape"));
        QCOMPARE(panel().lblOrientation->toolTip(), QStringLiteral("2"));
        // Landscape turns 60 rows into 25 + 25 + 10, which is 3 pages.
        QCOMPARE(panel().lblbrojstranica->text(), QStringLiteral("3"));
        QCOMPARE(panel().cmbToPage->currentText(), QStringLiteral("3"));
        // The copy count chosen in the dialog replaces the printer's 2.
        QCOMPARE(panel().lblNumCopies->text(), QStringLiteral("1"));
        // Asked twice, once by Setup (OK/Cancel) and once by the run (Yes/No); No prints nothing.
        QCOMPARE(m_prompter->texts(), (QStringList{"Print to PDF? ", "Print to PDF?"}));
        QCOMPARE(m_prompter->messages.first().buttons, Prompter::Buttons::OkCancel);
        QVERIFY(!QFile::exists(m_pdf));
    }

    void setupCancelledOrDeclined()
    {
        // 150 rows make 5 pages; the range 2 to 4 lies inside it.
        open(m_kind, 6, 150);
        setRange(QStringLiteral("2"), QStringLiteral("4"));
        // No printer answer is queued, so the dialog is declined. The status says so, and the
        // range is kept as typed.
        panel().SetupPrinterAndPrint(); // the fake cancels the dialog
        QCOMPARE(panel().lblStatus->text(), QStringLiteral("Cancel was selected."));
        QCOMPARE(panel().cmbFromPage->currentText(), QStringLiteral("2"));
        QCOMPARE(panel().cmbToPage->currentText(), QStringLiteral("4"));
        QVERIFY(m_prompter->messages.isEmpty());

        m_prompter->answerPrinter(true);
        // The dialog is accepted but Setup's question gets Cancel, so the status returns to ready
        // and nothing prints.
        m_prompter->answer(Prompter::Answer::Cancel);
        panel().SetupPrinterAndPrint();
        QCOMPARE(panel().lblStatus->text(), QStringLiteral(" Status: Ready "));
        QVERIFY(!QFile::exists(m_pdf));

        // Copies beyond the printer's 16-bit range end Setup before the dialog.
        SharedPrinter::printer().setCopyCount(40000);
        panel().lblPrinttransactionsreport_Click();
        panel().SetupPrinterAndPrint();
        QCOMPARE(panel().lblStatus->text(), QStringLiteral("Overflow"));
        // Only the first two Setups opened a dialog; the overflow stopped the third before it.
        QCOMPARE(m_prompter->printerDialogs, 2);
        SharedPrinter::printer().setCopyCount(1);
        // Reopening makes the panel read the copy count of 1 back from the printer.
        panel().lblPrinttransactionsreport_Click();

        // The file chosen in a dialog served that print alone: this one chooses it again.
        m_prompter->answerPrinter({true, {}, {}, m_pdf});
        // The range 2 to 4 prints 3 pages starting at row 34, and the footer counts against page
        // 4.
        panel().SetupPrinterAndPrint(); // OK, then Yes
        const PdfFile pdf = printed();
        QCOMPARE(pdf.pages, 3);
        QCOMPARE(printedRows(pdf, 1), range(34, 66));
        QCOMPARE(pdf.lines(3).last(), QStringLiteral("Page 4 of 4"));
    }

    // "Print to File" onto the data file, reached through a link and answered Yes at every
    // question: refused with a message before any page, and the data file stays as it was.
    void printToFileOntoTheDataFileIsRefused()
    {
        // The program folder is created so that the data file can be written inside the fresh
        // home.
        QVERIFY(QDir().mkpath(m_home + QStringLiteral("/System/Vok")));
        // The bytes written here are compared byte for byte at the end.
        const QByteArray data("#@#\r\n\r\nthe user's data");
        {
            QFile file(ProgramFolder::dataFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(data);
        }
        const QString link = m_home + QStringLiteral("/report.pdf");
        // A link with a PDF name points at the data file, and the dialog chooses the link as its
        // print file.
        QVERIFY(QFile::link(ProgramFolder::dataFile(), link));
        open(m_kind, 6, 40);
        m_prompter->answerPrinter({true, {}, {}, link});
        panel().SetupPrinterAndPrint();
        QCOMPARE(m_prompter->texts(),
                 (QStringList{"Print to PDF? ", "Print to PDF?", SharedPrinter::refusedFileText(link)}));
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::Critical);
        QCOMPARE(panel().lblStatus->text(), QStringLiteral("Status: Ready"));
        QVERIFY(panel().CurrentnlyPrinting->isHidden());
        QFile file(ProgramFolder::dataFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), data);
    }

    // Long amounts go into the narrow amount columns: columns 3, 4 and 5 of the transaction report
    // and column 2 of the income report, in both orientations.
    void amountsPrintWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("orientation");
        QTest::newRow("balance") << "TRANSACTION REPORT" << 5 << "72471253.25" << int(QPageLayout::Portrait);
        QTest::newRow("income") << "TRANSACTION REPORT" << 3 << "72471253.25" << int(QPageLayout::Portrait);
        QTest::newRow("expense, landscape")
            << "TRANSACTION REPORT" << 4 << "-1234567890.125" << int(QPageLayout::Landscape);
        QTest::newRow("ranking value")
            << "INCOME REPORT" << 2 << "-123456789012.345" << int(QPageLayout::Portrait);
    }
    // The amount columns are narrow; an amount wider than its cell prints smaller, never cut.
    void amountsPrintWhole()
    {
        QFETCH(QString, kind);
        QFETCH(int, column);
        QFETCH(QString, amount);
        QFETCH(int, orientation);
        const int columns = kind == QLatin1String("TRANSACTION REPORT") ? 6 : 3;
        open(kind, columns, 3, QPageLayout::Orientation(orientation));
        // Only row 2's cell in the chosen column changes; every other cell keeps its
        // "r<row>c<column>" text.
        m_report->ChangeItem(2, column, amount);
        panel().PrintPage_Click();
        QStringList row;
        for (int c = 1; c <= columns; ++c)
            row << (c == column ? amount : QStringLiteral("r2c%1").arg(c));
        const PdfFile pdf = printed();
        // The whole row matching as one line proves that the amount printed complete and in column
        // order. On failure, the message shows the first page's text.
        QVERIFY2(pdf.lines(1).contains(row.join(QLatin1Char(' '))), qPrintable(pdf.pageTexts.value(0)));
    }

    void shrunkAmountKeepsItsMargin_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("next");
        QTest::addColumn<int>("orientation");
        QTest::newRow("balance beside the note") << "TRANSACTION REPORT" << 5 << "72471499.02"
                                                 << "\u00dcberweisung" << int(QPageLayout::Portrait);
        QTest::newRow("balance beside the note, landscape")
            << "TRANSACTION REPORT" << 5 << "72471499.02"
            << "\u00dcberweisung" << int(QPageLayout::Landscape);
        QTest::newRow("income beside the expense") << "TRANSACTION REPORT" << 3 << "-1234567890.125"
                                                   << "4711" << int(QPageLayout::Portrait);
        QTest::newRow("ranking value beside the note") << "INCOME REPORT" << 2 << "-123456789012.345"
                                                       << "Miete" << int(QPageLayout::Portrait);
    }
    // Neighbouring cells share their border. An amount printed smaller fills its cell; it must
    // still keep the inset from the edge it shares with the next cell that the next cell's text
    // keeps, so that the two texts stand apart on paper and in the page's text.
    void shrunkAmountKeepsItsMargin()
    {
        QFETCH(QString, kind);
        QFETCH(int, column);
        QFETCH(QString, amount);
        QFETCH(QString, next);
        QFETCH(int, orientation);
        const int columns = kind == QLatin1String("TRANSACTION REPORT") ? 6 : 3;
        open(kind, columns, 3, QPageLayout::Orientation(orientation));
        m_report->ChangeItem(2, column, amount);
        // The next column's cell gets a real word so that its left edge can be measured beside the
        // amount.
        m_report->ChangeItem(2, column + 1, next);
        panel().PrintPage_Click();
        // Word boxes from page 1 of the PDF, in points.
        const QList<PdfFile::Word> words = PdfFile::words(m_pdf, 1);
        // Finds the first word whose text equals the given one, or returns an empty box if it is
        // absent.
        const auto place = [&words](const QString &text) {
            for (const PdfFile::Word &w : words)
                if (w.text == text) return w.box;
            return QRectF();
        };
        const QRectF printed = place(amount);
        const QRectF after = place(next);
        QVERIFY2(!printed.isEmpty() && !after.isEmpty(), "the two texts are not on the page");
        // Points to the twip: the first two cells' texts stand as far apart as their columns.
        const QRectF first = place(QStringLiteral("r1c1"));
        const QRectF second = place(QStringLiteral("r1c2"));
        // Column 2 starts at 1440 twips on the transaction layout and at 2880 on the income
        // layout, and column 1 at 120. The first two texts therefore stand secondLeft - 120 twips
        // apart.
        const int secondLeft = kind == QLatin1String("TRANSACTION REPORT") ? 1440 : 2880;
        // For example, at 20 twips per point the transaction layout's 1320 twips between texts
        // would measure 66 pt and give 0.05 points per twip.
        const double pointsPerTwip = (second.left() - first.left()) / (secondLeft - 120);
        QVERIFY(pointsPerTwip > 0);
        // Each text keeps a 23-twip inset from the shared border, so the gap must be at least
        // twice that, less 0.05 pt for rounding.
        const double inset = 23 * pointsPerTwip;
        QVERIFY2(after.left() - printed.right() >= 2 * inset - 0.05,
                 qPrintable(QStringLiteral("%1 pt between the texts, %2 pt twice the inset")
                                .arg(after.left() - printed.right())
                                .arg(2 * inset)));
    }

    void typingIntoAComboIsRefused_data()
    {
        QTest::addColumn<QString>("typedInto");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("to") << "cmbToPage"
                            << "2"
                            << "5";
        QTest::newRow("from") << "cmbFromPage"
                              << "1"
                              << "4";
    }
    void typingIntoAComboIsRefused()
    {
        QFETCH(QString, typedInto);
        QFETCH(QString, from);
        QFETCH(QString, to);
        open(m_kind, 6, 150);
        // The panel is shown and exposed so that the focused combo box receives the key events.
        panel().show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel()));
        setRange(QStringLiteral("2"), QStringLiteral("4"));
        auto *combo = panel().findChild<QComboBox *>(typedInto);
        combo->setFocus();
        // Typing into either box is refused with a critical message, and the range that results is
        // checked below.
        QTest::keyClicks(combo, QStringLiteral("7"));
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral(" Select from Pull Down List!")});
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::Critical);
        QCOMPARE(panel().cmbFromPage->currentText(), from);
        QCOMPARE(panel().cmbToPage->currentText(), to);
        // Tab still leaves the box, as it never reaches a box's own keys.
        m_prompter->reset();
        QTest::keyClick(combo, Qt::Key_Tab);
        QVERIFY(m_prompter->messages.isEmpty());
    }

    void backgroundTurnsLinksBack()
    {
        open(m_kind, 6, 10);
        // Both links are put into the hovered state by hand before the mouse moves over the
        // panel's background.
        panel().PrintPage->setHovered(true);
        panel().closeprinting->setHovered(true);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // A mouse move over the panel itself, not over a link, turns both links back to normal.
        QCoreApplication::sendEvent(&panel(), &move);
        QVERIFY(!panel().PrintPage->isHovered());
        QVERIFY(!panel().closeprinting->isHovered());
        // Clicking the close link hides the panel.
        panel().closeprinting_Click();
        QVERIFY(panel().isHidden());
    }

    // Only -2, -3 and -4 have names. Any other value, negative or positive, prints as its number.
    void qualityCaptions_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::newRow("draft") << -2 << "Draft";
        QTest::newRow("normal") << -3 << "Normal";
        QTest::newRow("best") << -4 << "Best";
        QTest::newRow("other") << -1 << "-1";
        QTest::newRow("dots") << 600 << "600";
    }
    void qualityCaptions()
    {
        QFETCH(int, code);
        QFETCH(QString, caption);
        QCOMPARE(frmPrintTransactionOptions::qualityCaption(code), caption);
    }

    void balancePage()
    {
        // The question is answered No, so the call returns false and writes no file. The next
        // call, with no answer queued, prints and returns true.
        m_prompter->answer(Prompter::Answer::No);
        QVERIFY(!BalancePrint::lblPrint_Click(m_layouts->balancePage, "3/14/2026", "1200", "300.5", "899.5"));
        QVERIFY(!QFile::exists(m_pdf));
        QVERIFY(BalancePrint::lblPrint_Click(m_layouts->balancePage, "3/14/2026", "1200", "300.5", "899.5"));
        // Each call asks once, and the successful print then reports the file it wrote.
        QCOMPARE(m_prompter->texts(),
                 (QStringList{"Print to PDF?", "Print to PDF?", QStringLiteral("Printed to ") + m_pdf}));
        const PdfFile pdf = printed();
        QCOMPARE(pdf.pages, 1);
        // The balance page prints the values in the order they were passed, each after its label.
        QCOMPARE(pdf.lines(1),
                 (QStringList{"PENVARA", "BALANCE REPORT", "Report Date: 3/14/2026", "Report Income: 1200",
                              "Report Expense: 300.5", "Current Balance: 899.5"}));

        // A file inside a missing folder makes the print fail, so the call returns false with a
        // critical message.
        SharedPrinter::printer().setOutputFileName(m_home + QStringLiteral("/missing/b.pdf"));
        QVERIFY(!BalancePrint::lblPrint_Click(m_layouts->balancePage, "3/14/2026", "1", "2", "3"));
        QCOMPARE(m_prompter->last().text,
                 QStringLiteral("Printer error! Check your system's default printer settings and status."));
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::Critical);
    }
};

QTEST_MAIN(TestPrintOptions)
#include "test_print_options.moc"
