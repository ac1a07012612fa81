/*
 * Drives the reports window of a fresh records program and checks its report files and workbook
 * export. It checks that a saved balance or list report reads back as it was shown, and that an
 * opened file restores the window or is refused with nothing changed. It also checks that amount
 * columns fit every amount while as few texts as possible are measured, and that the export shows
 * its progress and hands the workbook to the desktop opener. init builds the program with two log
 * records and shows the window before each test, and cleanup destroys it. initTestCase puts a
 * script named xdg-open first on PATH; the script writes the path it is given to opened.txt, where
 * opened() reads it.
 */
#include "grid/List.h"
#include "grid/ui/ListControl.h"
#include "grid/ui/PictureBox.h"
#include "grid/ui/lblTxt.h"
#include "output/ReportFile.h"
#include "output/ReportScramble.h"
#include "records/MoneyTables.h"
#include "records/ui/frmIncome.h"
#include "reports/ui/frmReports.h"
#include "shell/ProgramFolder.h"
#include "shell/SpreadsheetProbe.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/frmSettings.h"
#include "support/DataGridFixture.h"
#include "support/EditorRow.h"
#include "support/RecordsProgram.h"
#include "support/WindowControls.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using Icon = Prompter::Icon;
using Answer = Prompter::Answer;
using windowcontrols::click;

namespace {
// Returns a fixed marker instead of failing when the file cannot be opened, so a missing file
// simply compares unequal to any expected content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return f.readAll();
}

// The export's progress as it reached the screen: the frame's paints, and the value the bar
// showed at each of its own, each under the busy cursor or not.
class ProgressPaints : public QObject
{
public:
    // Both widgets must outlive this object, which keeps raw pointers to them; it has to be built
    // before the export starts so that no paint is missed.
    ProgressPaints(QWidget *frame, QProgressBar *bar) : m_frame(frame), m_bar(bar)
    {
        frame->installEventFilter(this);
        bar->installEventFilter(this);
    }
    // Paint events of the frame alone; the bar's paints are not counted here.
    int framePaints = 0;
    // Distinct bar values in the order they were first painted, so its size counts how many
    // different values the bar showed.
    QList<int> barValues;
    // Starts true and stays true when nothing is painted at all, which is why the caller also
    // checks that the frame painted.
    bool allBusy = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint) return false;
        const QCursor *cursor = QApplication::overrideCursor();
        // A paint with no override cursor, or with any cursor but the wait cursor, makes this
        // false for good.
        allBusy = allBusy && cursor && cursor->shape() == Qt::WaitCursor;
        if (watched == m_frame) ++framePaints;
        if (watched == m_bar && !barValues.contains(m_bar->value())) barValues << m_bar->value();
        // Never swallows the paint, so the widgets draw as they would without the filter.
        return false;
    }

private:
    QWidget *m_frame;
    QProgressBar *m_bar;
};

// The tests use ReportScramble::apply both ways: on plain bytes to make a file the window can
// open, and here on file bytes to compare them with plain text.
QByteArray plainOf(const QString &path)
{
    QByteArray bytes = readAll(path);
    ReportScramble::apply(bytes);
    return bytes;
}
} // namespace

// The reports window's Save, Open and Excel links on the report files and the workbook.
class TestReportFilesWindow : public QObject
{
    Q_OBJECT

private:
    // Owned here and destroyed in cleanup, so each test starts with new data, a new clock and a
    // new prompter.
    std::unique_ptr<RecordsProgram> m_program;
    // Not owned; it belongs to m_program's application and is fetched again in every init.
    frmReports *m_reports = nullptr;
    // Lives for the whole run and holds the opener script and its opened.txt record.
    QTemporaryDir m_bin;

    RecordingPrompter &prompter() { return m_program->prompter; }
    // The name is appended directly to the folder path, with no separator added here.
    QString reportPath(const QString &name) { return ReportFile::folder() + name; }
    // The first amount of the report that its cell cuts short, with the cell's width.
    QString cutAmount() const
    {
        // Columns 3 to 5 are Income, Expense and Balance, the order of the report's design line.
        const List &report = *m_reports->List1;
        for (int c = 3; c <= 5; ++c) {
            // Measures with the column picture's own font, so a font change on the view is taken
            // into account.
            const QFontMetricsF cell(m_reports->List1View->columnPicture(c)->font());
            for (qint32 r = 1; r <= report.ListCount; ++r) {
                const QString text = report.GetItem(r, c);
                if (cell.horizontalAdvance(text) > report.GetWidthColumn(c))
                    return QStringLiteral("%1 in a column %2 wide").arg(text).arg(report.GetWidthColumn(c));
            }
        }
        // An empty result means every amount fits. The callers compare it with an empty string, so
        // a failure prints the amount and its width.
        return QString();
    }
    // The transaction report of a menu entry: of one name, Food, or of one date range, March.
    void showReport(const QString &entry)
    {
        // Most entries show their report at this click; the two below need a filter first.
        click(m_reports, qPrintable(entry));
        if (entry == QLatin1String("lbltransactionsper1expense")) {
            // Picks Food in the expense list, then shows only its transactions.
            windowcontrols::pickName(windowcontrols::child<QListWidget>(m_reports, "Lista"),
                                     QStringLiteral("Food"));
            click(m_reports, "showfilter");
        } else if (entry == QLatin1String("lbltransactionsperdate")) {
            QCalendarWidget *calendar = windowcontrols::child<QCalendarWidget>(m_reports, "MonthView1");
            // Sets the start of the range to March 1 and the end to March 31, 2026; both dates of
            // init's log fall inside it.
            for (const auto &[label, day] : {std::pair{"lbldatefrom", 1}, std::pair{"lbldateto", 31}}) {
                click(m_reports, label);
                calendar->setSelectedDate(QDate(2026, 3, day));
                // setSelectedDate does not emit clicked, and the window reacts to clicked, so the
                // signal is sent by hand.
                emit calendar->clicked(QDate(2026, 3, day));
            }
            click(m_reports, "setkeyboard");
        }
    }
    // Adds two records with eight-digit balances, 72471353.25 and 82471353.75, as rows 3 and 4.
    void putLargeAmounts()
    {
        List &grid = m_program->dataGrid();
        datagrid::putLog(grid, 3, QStringLiteral("3/3/2026|Salary|72471153.25||72471353.25|"));
        datagrid::putLog(grid, 4, QStringLiteral("3/4/2026|Food||-10000000.5|82471353.75|"));
        // Saved so the data grid and the data file agree again.
        m_program->save();
    }
    static QStringList transactionReports()
    {
        // The seven menu entries that build a transaction report from the data grid.
        return {"lbltransactions",           "lbltransactionsfirstlast",  "lbltransactionsperincome",
                "lbltransactionsperexpense", "lbltransactionsperbalance", "lbltransactionsper1expense",
                "lbltransactionsperdate"};
    }

    // Empty until the opener script has run since the last removal of its record.
    QString opened()
    {
        QFile f(m_bin.filePath(QStringLiteral("opened.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

private slots:
    void initTestCase()
    {
        // Reports a spreadsheet application as always present, so the export goes ahead;
        // excelExport turns availability off through the settings window to reach the failure
        // path.
        SpreadsheetProbe::setCheck([] { return true; });
        const QString opener = m_bin.filePath(QStringLiteral("xdg-open"));
        QFile script(opener);
        QVERIFY(script.open(QIODevice::WriteOnly));
        const QByteArray record = m_bin.filePath(QStringLiteral("opened.txt")).toUtf8();
        // The script writes to a .part file and then moves it into place, so opened() never reads
        // a half-written path.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" + record + ".part\"\nmv \"" + record +
                     ".part\" \"" + record + "\"\n");
        script.close();
        // Owner execute permission is needed before the shell can run the script by name.
        QFile::setPermissions(opener,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Prepended, so this script is found before any opener already on PATH.
        qputenv("PATH", m_bin.path().toUtf8() + ":" + qgetenv("PATH"));
    }

    void init()
    {
        // Removes the last test's record, so opened() only reports this test's export.
        QFile::remove(m_bin.filePath(QStringLiteral("opened.txt")));
        m_program = std::make_unique<RecordsProgram>();
        List &grid = m_program->dataGrid();
        // Three more rows, so log rows 1 and 2 below and the large amounts in later rows have
        // room.
        grid.AddMoreThanOneRow(3);
        datagrid::putIncome(grid, 1, QStringLiteral("Salary"), QStringLiteral("300"));
        datagrid::putExpense(grid, 1, QStringLiteral("Food"), QStringLiteral("100"));
        datagrid::setTotals(grid, QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("100"));
        datagrid::putLog(grid, 1, QStringLiteral("3/1/2026|Salary|300||300|pay"));
        datagrid::putLog(grid, 2, QStringLiteral("3/2/2026|Food||100|200|"));
        m_program->save();
        // Fixes the clock at March 5, 2026, so the balance report is dated 3/5/2026.
        m_program->clock.set(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        m_reports = m_program->app().reports();
        m_reports->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_reports));
    }

    void cleanup() { m_program.reset(); }

    void balanceReportSavedAndOpened()
    {
        click(m_reports, "lblbalancereport");
        const QString path = reportPath(QStringLiteral("March.pvbr"));
        prompter().answerFile(path);
        click(m_reports, "lblSaveBalanceReport");
        // A save that works shows no message at all.
        QVERIFY(prompter().messages.isEmpty());
        QCOMPARE(prompter().fileRequests.last().title, QStringLiteral("Save Balance Report "));
        // The file holds four CRLF lines: the date, then income 300, expense 100 and balance 200.
        QCOMPARE(plainOf(path), QByteArray("3/5/2026\r\n300\r\n100\r\n200\r\n"));

        // Later, with other totals: the panel shows the saved report, its date included.
        datagrid::setTotals(m_program->dataGrid(), QStringLiteral("1"), QStringLiteral("2"),
                            QStringLiteral("1"));
        // Moves the clock and changes the totals, so values that still read 3/5/2026 and 300 can
        // only have come from the file.
        m_program->clock.set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        // Closing and showing the panel again dates it afresh from the clock.
        click(m_reports, "lblCancelBalanceReport");
        click(m_reports, "lblbalancereport");
        QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblBalanceDate")->text(),
                 QStringLiteral("4/1/2026"));
        prompter().answerFile(path);
        click(m_reports, "lblOpenFile");
        QCOMPARE(prompter().fileRequests.last().title, QStringLiteral("Open Balance Report "));
        QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblBalanceDate")->text(),
                 QStringLiteral("3/5/2026"));
        QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblBalanceIncome")->text(), QStringLiteral("300"));
        QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblBalanceExpense")->text(),
                 QStringLiteral("100"));
        QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblCurrentBalance")->text(),
                 QStringLiteral("200"));

        // A short file changes none of the four.
        QByteArray shortFile("1/1/2020\r\n5\r\n");
        // Only a date and one amount, scrambled as a saved file would be.
        ReportScramble::apply(shortFile);
        QFile f(reportPath(QStringLiteral("short.pvbr")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(shortFile);
        f.close();
        prompter().answerFile(f.fileName());
        click(m_reports, "lblOpenFile");
        // The read stops with this message, and the labels keep the values of the earlier open, so
        // a short file sets none of them.
        QCOMPARE(prompter().last().text, QStringLiteral("Input past end of file"));
        QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblBalanceDate")->text(),
                 QStringLiteral("3/5/2026"));
        QCOMPARE(windowcontrols::child<QLabel>(m_reports, "lblBalanceIncome")->text(), QStringLiteral("300"));
    }

    // Saved under the kind of the report shown; opened under whatever kind the list view shows.
    void listReportSavedAndOpened()
    {
        click(m_reports, "lblIncomeReport");
        // The income ranking's plain form, taken before saving, is what both the file and the
        // reopened list must equal.
        const QByteArray ranking = m_reports->List1->plainForm().value();
        const QString path = reportPath(QStringLiteral("Income March.pvir"));
        prompter().answerFile(path);
        click(m_reports, "lblSaveTransactionReport");
        QVERIFY(prompter().messages.isEmpty());
        QCOMPARE(prompter().fileRequests.last().title, QStringLiteral("Save Income Report "));
        QCOMPARE(plainOf(path), ranking);

        click(m_reports, "lblCloseTransactionReport");
        // The plain transaction report shows the delete icon, so its being hidden after the open
        // shows the window took on the opened file's state.
        click(m_reports, "lbltransactions");
        QVERIFY(windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction")->isVisible());
        prompter().answerFile(path);
        click(m_reports, "lblOpenTransactionFile");
        QCOMPARE(prompter().fileRequests.last().title, QStringLiteral("Open Transaction Report "));
        QVERIFY(prompter().messages.isEmpty());
        QCOMPARE(m_reports->List1->plainForm().value(), ranking);
        // The first row is selected after an open.
        QCOMPARE(m_reports->List1->iSelected, 1);
        QCOMPARE(windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE")->text(),
                 QStringLiteral("TRANSACTION REPORT"));
        QVERIFY(windowcontrols::child<IconLabel>(m_reports, "imgDeleteTransaction")->isHidden());
        QVERIFY(m_reports->List1View->isVisible());
        // Opening leaves the file as it was saved.
        QCOMPARE(plainOf(path), ranking);
    }

    // With a display font chosen, row 1 of a report, laid under the cell editors when the report
    // is built and when it is opened from its file, reads as the rows drawn around it: no amount
    // or date cut at its front or end, none in a face its column was not fitted for.
    void editorRowReadsAsTheReportRows()
    {
        // Rows 6 and 7 of column 2 hold the display font's family and size, and LOADFONTS below
        // applies them.
        m_program->dataGrid().ChangeItem(6, 2, QStringLiteral("DejaVu Serif"));
        m_program->dataGrid().ChangeItem(7, 2, QStringLiteral("9"));
        // Adds a wide amount and a long note, so a row that is cut or drawn in the wrong face
        // would not match.
        datagrid::putLog(
            m_program->dataGrid(), 3,
            QStringLiteral("12/10/2026|Salary|72471153.25||72471248.95|shared with the neighbours"));
        m_program->save();
        m_program->app().income()->LOADFONTS();
        click(m_reports, "lbltransactionsperincome");
        // The wide balance lands in row 1, the row laid under the cell editors.
        QCOMPARE(m_reports->List1->GetItem(1, 5), QStringLiteral("72471248.95"));
        QVERIFY(m_reports->List1View->editor(1)->isVisible());
        // An empty mismatch means the editor row reads as the drawn rows; it is checked again
        // after the round trip through the file.
        QCOMPARE(editorrow::mismatch(*m_reports->List1View), QString());

        const QString path = reportPath(QStringLiteral("Income.pvtr"));
        prompter().answerFile(path);
        click(m_reports, "lblSaveTransactionReport");
        click(m_reports, "lblCloseTransactionReport");
        click(m_reports, "lbltransactions");
        prompter().answerFile(path);
        click(m_reports, "lblOpenTransactionFile");
        QVERIFY(prompter().messages.isEmpty());
        QCOMPARE(m_reports->List1->GetItem(1, 5), QStringLiteral("72471248.95"));
        QVERIFY(m_reports->List1View->editor(1)->isVisible());
        QCOMPARE(editorrow::mismatch(*m_reports->List1View), QString());
    }

    void reportOpenedByItsTypedName_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("extension");
        // Each row names a menu entry, its save link, its open link and the extension its files
        // get; the three list kinds share the transaction links.
        QTest::newRow("transaction") << "lbltransactions"
                                     << "lblSaveTransactionReport"
                                     << "lblOpenTransactionFile"
                                     << "pvtr";
        QTest::newRow("income") << "lblIncomeReport"
                                << "lblSaveTransactionReport"
                                << "lblOpenTransactionFile"
                                << "pvir";
        QTest::newRow("expense") << "lblExpenseReport"
                                 << "lblSaveTransactionReport"
                                 << "lblOpenTransactionFile"
                                 << "pver";
        QTest::newRow("balance") << "lblbalancereport"
                                 << "lblSaveBalanceReport"
                                 << "lblOpenFile"
                                 << "pvbr";
    }
    // The name typed without its extension, as it was typed for the save, opens the saved report;
    // the open dialog looks for such a name under the kind's extension.
    void reportOpenedByItsTypedName()
    {
        QFETCH(QString, entry);
        QFETCH(QString, save);
        QFETCH(QString, open);
        QFETCH(QString, extension);
        click(m_reports, qPrintable(entry));
        // The path has no extension, as if the user typed just May.
        const QString typed = reportPath(QStringLiteral("May"));
        prompter().answerFile(typed);
        click(m_reports, qPrintable(save));
        // Saving appends the kind's extension, for example May.pvir for the income report.
        const QString saved = typed + QLatin1Char('.') + extension;
        QVERIFY(QFileInfo::exists(saved));

        // Only the balance kind opens through lblOpenFile.
        const bool balance = open == QLatin1String("lblOpenFile");
        auto *date = windowcontrols::child<QLabel>(m_reports, "lblBalanceDate");
        // Taken before the shown state is changed below; it is used for the list kinds only.
        const QByteArray report = m_reports->List1->plainForm().value();
        // What the window shows until the report is opened again.
        if (balance)
            date->setText(QStringLiteral("4/1/2026"));
        else
            m_reports->List1->ChangeItem(1, 1, QStringLiteral("changed"));
        prompter().answerFile(typed);
        click(m_reports, qPrintable(open));
        // On failure, prints every message the prompter received.
        QVERIFY2(prompter().messages.isEmpty(), qPrintable(prompter().texts().join(QLatin1Char('\n'))));
        if (balance)
            QCOMPARE(date->text(), QStringLiteral("3/5/2026"));
        else
            QCOMPARE(m_reports->List1->plainForm().value(), report);
        // The open dialog was given the kind's extension as its default suffix, which is how the
        // typed name finds the saved file.
        QCOMPARE(prompter().fileRequests.last().defaultSuffix, extension);
    }

    void largeAmountsShowWhole_data()
    {
        QTest::addColumn<QString>("entry");
        // One row per transaction report, named by its menu entry.
        for (const QString &entry : transactionReports())
            QTest::newRow(qPrintable(entry)) << entry;
    }

    // An eight-digit balance cut after its point would read as a whole number: every amount of a
    // transaction report shows whole in its cell, and the report's file keeps the report's widths.
    void largeAmountsShowWhole()
    {
        QFETCH(QString, entry);
        putLargeAmounts();
        showReport(entry);
        QStringList balances;
        for (qint32 r = 1; r <= m_reports->List1->ListCount; ++r)
            balances << m_reports->List1->GetItem(r, 5);
        // Which large balance appears depends on the filter: the Food filter keeps only the
        // 82471353.75 record, and reports of income records keep 72471353.25.
        QVERIFY(balances.contains(QStringLiteral("72471353.25")) ||
                balances.contains(QStringLiteral("82471353.75")));
        QCOMPARE(cutAmount(), QString());
        // The design line gives each column's name and width; it must stay the same in the shown
        // report, in the saved file and after reopening.
        const QByteArray design =
            "||Date|65||Transaction|120||Income|60||Expense|60||Balance|60||Note|90\r\n";
        QVERIFY(m_reports->List1->plainForm().value().contains(design));

        const QString path = reportPath(QStringLiteral("Large.pvtr"));
        prompter().answerFile(path);
        click(m_reports, "lblSaveTransactionReport");
        QVERIFY(plainOf(path).contains(design));
        // Opened again, the report shows whole as well.
        prompter().answerFile(path);
        click(m_reports, "lblOpenTransactionFile");
        QVERIFY(prompter().messages.isEmpty());
        QCOMPARE(cutAmount(), QString());
        QVERIFY(m_reports->List1->plainForm().value().contains(design));
    }

    // The data grid keeps its columns' widest widths as its cells change: a report of it
    // measures only the texts written since the last one, and shows every amount whole.
    void reportsOfTheDataGridMeasureOnlyNewTexts()
    {
        showReport(QStringLiteral("lbltransactions"));
        // measuredTexts only ever grows, so each check compares it with an earlier reading.
        const qint64 first = m_reports->List1View->measuredTexts();
        QVERIFY(first > 0);
        for (const QString &entry : transactionReports()) {
            click(m_reports, "lblCloseTransactionReport");
            showReport(entry);
            // With the grid unchanged, no later report measures anything new.
            QCOMPARE(m_reports->List1View->measuredTexts(), first);
        }
        // The dates and amounts of two records: six texts.
        putLargeAmounts();
        for (const QString &entry : transactionReports()) {
            click(m_reports, "lblCloseTransactionReport");
            showReport(entry);
            QCOMPARE(cutAmount(), QString());
            // The six new texts are measured once; every later report adds nothing further.
            QCOMPARE(m_reports->List1View->measuredTexts(), first + 6);
        }
        // A report file is measured as it is read.
        const QString path = reportPath(QStringLiteral("Large.pvtr"));
        prompter().answerFile(path);
        click(m_reports, "lblSaveTransactionReport");
        prompter().answerFile(path);
        click(m_reports, "lblOpenTransactionFile");
        // Reading the file measures its texts again, even though the same texts were measured from
        // the grid.
        QVERIFY(m_reports->List1View->measuredTexts() > first + 6);
        QCOMPARE(cutAmount(), QString());
    }

    void reportWidthsFollowTheDataAlone_data()
    {
        QTest::addColumn<bool>("gridHoldsFile");
        QTest::newRow("read from the data grid") << true;
        QTest::newRow("read from the data file") << false;
    }

    // A report's widths come from its data alone: the same whatever report came before it, and
    // whichever grid it was read from. A balance outside the range widens the column all the same.
    void reportWidthsFollowTheDataAlone()
    {
        QFETCH(bool, gridHoldsFile);
        List &grid = m_program->dataGrid();
        // Dated 2015, so the per-date report for March leaves this row out.
        datagrid::putLog(grid, 3, QStringLiteral("1/3/2015|Salary|72471153.25||72471353.25|"));
        m_program->save();
        if (!gridHoldsFile) {
            // The same text written again: the data is the same, but the grid no longer holds
            // the file as it was saved.
            grid.ChangeItem(3, MoneyTables::LogNote, QString());
            QVERIFY(!grid.holdsFileOf(ProgramFolder::dataFile()));
        }
        auto widths = [this] {
            QList<int> shown;
            for (int c = 1; c <= m_reports->List1->ColumnCount; ++c)
                shown << m_reports->List1->GetWidthColumn(c);
            return shown;
        };
        // The per-date report comes first, then again after a different report, and both times it
        // must show the same widths.
        showReport(QStringLiteral("lbltransactionsperdate"));
        const QList<int> first = widths();
        // Only the two March records are listed, yet the balance column still fits the 2015
        // balance.
        QCOMPARE(m_reports->List1->ListCount, 2);
        click(m_reports, "lblCloseTransactionReport");
        showReport(QStringLiteral("lbltransactions"));
        click(m_reports, "lblCloseTransactionReport");
        showReport(QStringLiteral("lbltransactionsperdate"));
        QCOMPARE(widths(), first);
        const int balance =
            int(std::ceil(m_reports->List1View->columnPicture(5)->textWidth(QStringLiteral("72471353.25"))));
        // Column 5 is at index 4. Its width is the balance text's width rounded up, plus
        // FitMargin, and never below 60: a text 70.3 wide gives 71 plus FitMargin.
        QCOMPARE(first[4], std::max(balance + ListControl::FitMargin, 60));
    }

    void firstReportMeasuresFewTexts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("Liberation Sans") << QStringLiteral("Liberation Sans");
        QTest::newRow("DejaVu Serif") << QStringLiteral("DejaVu Serif");
        QTest::newRow("DejaVu Sans Mono") << QStringLiteral("DejaVu Sans Mono");
    }

    // The first report of a large data grid measures a few of its texts, each of a shape that can
    // be the widest, and still shows its columns exactly as wide as measuring every text would.
    void firstReportMeasuresFewTexts()
    {
        QFETCH(QString, family);
        QFont font(family);
        font.setPixelSize(13);
        // The font set on column picture 0 reaches the amount columns too, as the family check
        // below shows.
        m_reports->List1View->columnPicture(0)->setFont(font);
        List &grid = m_program->dataGrid();
        // A fixed seed keeps the 1498 generated records the same on every run.
        QRandomGenerator rng(37);
        double balance = 0;
        for (int row = 3; row <= 1500; ++row) {
            // Amounts run from 0.01 to 19999.99, each written as income or as expense.
            const double amount = double(rng.bounded(1, 2000000)) / 100;
            const bool income = rng.bounded(2) == 0;
            balance += income ? amount : -amount;
            const QString text = QString::number(amount, 'f', 2);
            // Days only go up to 28 and years run from 2010 to 2029, so every date is valid.
            datagrid::putLog(grid, row,
                             QStringLiteral("%1/%2/20%3|Food|%4|%5|%6|")
                                 .arg(1 + rng.bounded(12))
                                 .arg(1 + rng.bounded(28))
                                 .arg(10 + rng.bounded(20))
                                 .arg(income ? text : QString(), income ? QString() : text)
                                 .arg(balance, 0, 'f', 2));
        }
        m_program->save();
        const qint64 before = m_reports->List1View->measuredTexts();
        showReport(QStringLiteral("lbltransactions"));
        QCOMPARE(m_reports->List1->ListCount, grid.ListCount);
        // The 1500-row report measures fewer than 60 texts; on failure the count is printed.
        QVERIFY2(m_reports->List1View->measuredTexts() - before < 60,
                 qPrintable(QString::number(m_reports->List1View->measuredTexts() - before)));
        // Base widths by report column; only the amount columns 3 to 5 have a floor of 60.
        const int base[] = {0, 0, 0, 60, 60, 60};
        for (int c = 3; c <= 5; ++c) {
            PictureBox *picture = m_reports->List1View->columnPicture(c);
            QCOMPARE(picture->font().family(), family);
            qreal widest = 0;
            for (qint32 r = 1; r <= grid.ListCount; ++r)
                widest = std::max(widest, picture->textWidth(grid.GetItem(r, 9 + c - 1)));
            QCOMPARE(m_reports->List1->GetWidthColumn(c),
                     std::max(base[c], int(std::ceil(widest)) + ListControl::FitMargin));
        }
    }

    void firstReportFindsItsWidthsMeasured_data()
    {
        QTest::addColumn<bool>("gridHoldsFile");
        QTest::newRow("data grid as saved") << true;
        QTest::newRow("data grid changed since") << false;
    }

    // While the user reads the menu, the data grid's columns are measured for the first report:
    // the report then measures nothing itself and still shows every amount whole, and the menu
    // stays as it was. A data grid that no longer holds the data file is left alone: the report
    // reads the file.
    void firstReportFindsItsWidthsMeasured()
    {
        QFETCH(bool, gridHoldsFile);
        // Hidden and shown again, so the measuring that starts on show runs over the changed grid.
        m_reports->hide();
        putLargeAmounts();
        // Changing a note makes the grid no longer hold the data file, so the window is expected
        // to leave it unmeasured.
        if (!gridHoldsFile) m_program->dataGrid().ChangeItem(2, MoneyTables::LogNote, QStringLiteral("lunch"));
        const qint64 before = m_reports->List1View->measuredTexts();
        m_reports->show();
        if (gridHoldsFile) {
            QTRY_VERIFY(m_reports->List1View->measuredTexts() > before);
        } else {
            // Waits long enough for any background measuring to have run, then checks that none
            // did.
            QTest::qWait(300);
            QCOMPARE(m_reports->List1View->measuredTexts(), before);
        }
        // The menu is still showing, so the early measuring did not open a report.
        QVERIFY(!m_reports->List1View->isVisible());
        QVERIFY(windowcontrols::child<QWidget>(m_reports, "lbltransactions")->isVisible());

        const qint64 ahead = m_reports->List1View->measuredTexts();
        showReport(QStringLiteral("lbltransactions"));
        // The report adds no measuring only when the widths were found ahead; otherwise it reads
        // the file and measures it.
        QCOMPARE(m_reports->List1View->measuredTexts() == ahead, gridHoldsFile);
        QCOMPARE(m_reports->List1->ListCount, m_program->dataGrid().ListCount);
        QCOMPARE(m_reports->List1->GetItem(4, 5), QStringLiteral("82471353.75"));
        QCOMPARE(cutAmount(), QString());
        const int balance =
            int(std::ceil(m_reports->List1View->columnPicture(5)->textWidth(QStringLiteral("82471353.75"))));
        // The widest balance, 82471353.75, sets column 5 as in the formula above.
        QCOMPARE(m_reports->List1->GetWidthColumn(5), std::max(balance + ListControl::FitMargin, 60));
    }

    // Widths kept in one font are no widths in another: a report drawn in a larger font is
    // measured again.
    void reportInAnotherFontMeasuredAgain()
    {
        putLargeAmounts();
        showReport(QStringLiteral("lbltransactions"));
        QCOMPARE(cutAmount(), QString());
        // A larger font on column picture 0 makes the widths kept for the old font useless.
        m_reports->List1View->columnPicture(0)->setFont(PictureBox::arial(20));
        click(m_reports, "lblCloseTransactionReport");
        showReport(QStringLiteral("lbltransactionsperbalance"));
        // The amount column picked up the new font, and the check after it shows its widths were
        // measured again.
        QCOMPARE(m_reports->List1View->columnPicture(5)->font().pointSizeF(), 20.0);
        QCOMPARE(cutAmount(), QString());
    }

    void refusedReportChangesNothing()
    {
        click(m_reports, "lbltransactionsfirstlast");
        const QByteArray shown = m_reports->List1->plainForm().value();
        // Two extra lines in front of a valid report make the file refused as a whole.
        QByteArray bad("#@#\r\n\r\n" + shown);
        ReportScramble::apply(bad);
        QFile f(reportPath(QStringLiteral("protected.pvtr")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bad);
        f.close();
        prompter().answerFile(f.fileName());
        click(m_reports, "lblOpenTransactionFile");
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("Invalid File Format!")});
        // The refused file leaves the shown report and the program as they were.
        QCOMPARE(m_reports->List1->plainForm().value(), shown);
        QVERIFY(m_reports->List1View->isVisible());
        QVERIFY(!m_program->app().ended());
    }

    void invalidDataFileEndsTheOpen()
    {
        click(m_reports, "lbltransactionsfirstlast");
        const QString path = reportPath(QStringLiteral("t.pvtr"));
        prompter().answerFile(path);
        click(m_reports, "lblSaveTransactionReport");
        const QByteArray saved = readAll(path);
        // Writing this text into the data grid and saving it leaves the data file itself invalid.
        m_program->dataGrid().ChangeItem(3, 1, QStringLiteral("Total Income: "));
        m_program->save();
        prompter().answerFile(path);
        click(m_reports, "lblOpenTransactionFile");
        // An invalid data file ends the program, unlike a refused report file, and the report file
        // is left untouched.
        QVERIFY(m_program->app().ended());
        QVERIFY(prompter().last().text.startsWith(QStringLiteral("Invalid File Format!")));
        QCOMPARE(readAll(path), saved);
    }

    void excelExport()
    {
        click(m_reports, "lbltransactionsfirstlast");
        QList<bool> frameShown;
        // Records whether the wait frame was visible at every step of the bar.
        connect(windowcontrols::child<QProgressBar>(m_reports, "ProgressBar1"), &QProgressBar::valueChanged,
                this, [&](int) {
                    frameShown << windowcontrols::child<QGroupBox>(m_reports, "PleaseWait")->isVisible();
                });
        // Built after the connect and before the click, so every paint of the export is seen.
        const ProgressPaints paints(windowcontrols::child<QGroupBox>(m_reports, "PleaseWait"),
                                    windowcontrols::child<QProgressBar>(m_reports, "ProgressBar1"));
        click(m_reports, "LabelExcel");
        // The frame reached the screen, and the bar moved on it, under the busy cursor.
        QVERIFY(paints.framePaints > 0);
        QVERIFY2(paints.barValues.size() >= 2, qPrintable(QString::number(paints.barValues.size())));
        QVERIFY(paints.allBusy);
        // The override cursor is gone once the export ends.
        QVERIFY(!QApplication::overrideCursor());
        // The only prompt is the confirmation, which the prompter answers.
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("Export Data into Microsoft Excel file?")});
        QCOMPARE(windowcontrols::child<QProgressBar>(m_reports, "ProgressBar1")->maximum(),
                 m_reports->List1->ListCount + 1);
        QVERIFY(!frameShown.isEmpty() && !frameShown.contains(false));
        QVERIFY(windowcontrols::child<QGroupBox>(m_reports, "PleaseWait")->isHidden());
        QCOMPARE(windowcontrols::child<QGroupBox>(m_reports, "PleaseWait")->title(),
                 QStringLiteral("Please wait...Penvara is exporting data into Microsoft Excel file:"));
        // The opener runs on its own, so this waits until its record appears.
        QTRY_VERIFY(!opened().isEmpty());
        QProcess unzip;
        // The workbook is a zip archive; unzip -p writes its first sheet's XML to standard output.
        unzip.start(QStringLiteral("unzip"),
                    {QStringLiteral("-p"), opened(), QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(unzip.waitForFinished(30000));
        const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
        QVERIFY(
            sheet.contains(QStringLiteral("<t>") + m_reports->List1->GetItem(1, 2) + QStringLiteral("</t>")));

        // Clears the record and the prompter, then runs the export with no spreadsheet application
        // available.
        QFile::remove(m_bin.filePath(QStringLiteral("opened.txt")));
        prompter().reset();
        m_program->app().settings()->setSpreadsheetAvailable(false);
        click(m_reports, "LabelExcel");
        QCOMPARE(prompter().texts(),
                 QStringList{QStringLiteral("Penvara failed to initialize Microsoft Excel\r\n"
                                            "No application on this computer opens .xlsx "
                                            "workbooks.")});
        // The failed export ends with the frame hidden again.
        QVERIFY(windowcontrols::child<QGroupBox>(m_reports, "PleaseWait")->isHidden());
    }
};

QTEST_MAIN(TestReportFilesWindow)
#include "test_report_files_window.moc"
