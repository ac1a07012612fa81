/*
 * Tests how reports are saved to and opened from files. List reports (transaction, income,
 * expense) are stored as the grid's plain data-file form, and balance reports as four CRLF-ended
 * lines; either way every byte is XORed with a one-byte mask. Helpers build known grids together
 * with their expected plain bytes. Each test drives ReportFileActions through the program's
 * RecordingPrompter, whose queued file and Yes/No answers take the place of the dialogs, then
 * checks the recorded messages and the bytes on disk. init empties the report folder, unsets the
 * key setting and resets the prompter before every test, so tests share only the program and
 * actions made once in initTestCase.
 */
#include "grid/GridFileFormat.h"
#include "grid/GridFileWriter.h"
#include "grid/List.h"
#include "output/ReportFile.h"
#include "output/ReportScramble.h"
#include "output/ui/ReportFileActions.h"
#include "platform/FileExtension.h"
#include "platform/SafeFile.h"
#include "shell/ProgramFolder.h"
#include "shell/SpreadsheetProbe.h"
#include "support/PipeWatchdog.h"
#include "support/RecordsProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

namespace {
// The mask the program uses when PENVARA_REPORT_KEY is not set, written out on its own so that
// a changed built-in mask shows up as a changed file format.
constexpr char BuiltInMask = char(0xA7);

// Builds the expected scrambled bytes without going through ReportScramble. The copy taken by
// value has each byte XORed with mask, so applying it twice with one mask returns the input; for
// example 'R' (0x52) with 0xA7 becomes 0xF5.
QByteArray xorWith(QByteArray bytes, char mask)
{
    for (char &b : bytes)
        b = char(b ^ mask);
    return bytes;
}

// A file that cannot be opened reads as the marker text rather than as empty, so a missing file
// never matches expected contents, not even empty ones.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return f.readAll();
}

// True only when the file opens and every byte is written. Truncate makes sure no tail of an
// earlier, longer file is left behind.
bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Column 1 gets its caption through SetColumnHeader and the other five are added, giving the six
// columns in TransactionPlain's header. Row 2 is left blank, so it adds no cell line. The cells
// include a non-ASCII letter and text that starts with '=' to show both pass through unchanged.
void makeTransactionReport(List &grid)
{
    grid.ClearEntireList();
    grid.SetColumnHeader(1, QStringLiteral("Date"));
    grid.LetWidthColumn(1, 65);
    const char *captions[] = {"Transaction", "Income", "Expense", "Balance", "Note"};
    const int widths[] = {120, 60, 60, 60, 90};
    for (int i = 0; i < 5; ++i)
        grid.AddColumn(0, widths[i], QString::fromLatin1(captions[i]));
    grid.AddMoreThanOneRow(2);
    grid.ChangeItem(1, 1, QStringLiteral("3/1/2026"));
    grid.ChangeItem(1, 2, QStringLiteral("Salary"));
    grid.ChangeItem(1, 3, QStringLiteral("1200.5"));
    grid.ChangeItem(1, 5, QStringLiteral("1200.5"));
    grid.ChangeItem(3, 1, QStringLiteral("3/2/2026"));
    grid.ChangeItem(3, 2, QStringLiteral("Café"));
    grid.ChangeItem(3, 4, QStringLiteral("4.2"));
    grid.ChangeItem(3, 6, QStringLiteral("=HYPERLINK(\"x\")"));
}

// The plain form makeTransactionReport must produce. It has one line per filled cell,
// "text#0#000#column#row", with column before row while ChangeItem takes row first: ChangeItem(3,
// 6, ...) becomes "#6#3". The é is written as its UTF-8 bytes.
const QByteArray TransactionPlain =
    "\\\\6|#||Date|65||Transaction|120||Income|60||Expense|60||Balance|60||Note|90\r\n"
    "\\\\3\r\n"
    "3/1/2026#0#000#1#1\r\n"
    "Salary#0#000#2#1\r\n"
    "1200.5#0#000#3#1\r\n"
    "1200.5#0#000#5#1\r\n"
    "3/2/2026#0#000#1#3\r\n"
    "Caf\xC3\xA9#0#000#2#3\r\n"
    "4.2#0#000#4#3\r\n"
    "=HYPERLINK(\"x\")#0#000#6#3\r\n";

// A three-column, two-row grid. The caption becomes column 1's header and appears verbatim in the
// plain header, so rankingPlain must be given the same caption.
void makeRanking(List &grid, const QString &caption)
{
    grid.ClearEntireList();
    grid.SetColumnHeader(1, caption);
    grid.LetWidthColumn(1, 120);
    grid.AddColumn(0, 60, QStringLiteral("Value"));
    grid.AddColumn(0, 90, QStringLiteral("Note"));
    grid.AddMoreThanOneRow(1);
    grid.ChangeItem(1, 1, QStringLiteral("Rent"));
    grid.ChangeItem(1, 2, QStringLiteral("700"));
    grid.ChangeItem(2, 1, QStringLiteral("Food"));
    grid.ChangeItem(2, 2, QStringLiteral("12.5"));
    grid.ChangeItem(2, 3, QStringLiteral("weekly"));
}

// Must stay in step with makeRanking: ChangeItem(2, 3, "weekly") becomes "weekly#0#000#3#2".
QByteArray rankingPlain(const QByteArray &caption)
{
    return "\\\\3|#||" + caption +
           "|120||Value|60||Note|90\r\n\\\\2\r\n"
           "Rent#0#000#1#1\r\n700#0#000#2#1\r\nFood#0#000#1#2\r\n12.5#0#000#2#2\r\nweekly#0#000#3#2\r\n";
}

// BalancePlain holds these four values as CRLF-ended lines in the same order, so the two must be
// changed together.
const ReportFile::Balance SomeBalance{QStringLiteral("3/15/2026"), QStringLiteral("2500"),
                                      QStringLiteral("812.75"), QStringLiteral("1687.25")};
const QByteArray BalancePlain = "3/15/2026\r\n2500\r\n812.75\r\n1687.25\r\n";
} // namespace

class TestReportFile : public QObject
{
    Q_OBJECT

private:
    // Both are made once in initTestCase and reset in cleanupTestCase. The actions are built from
    // the program's app and are released first.
    std::unique_ptr<RecordsProgram> m_program;
    std::unique_ptr<ReportFileActions> m_actions;

    // Every prompt the actions make is recorded here. init resets it, so each test sees only its
    // own requests and messages.
    RecordingPrompter &prompter() { return m_program->prompter; }
    // The name is appended directly, which relies on folder() ending in a separator, as the dialog
    // directory checked in kindTexts does.
    QString reportPath(const QString &name) { return ReportFile::folder() + name; }

private slots:
    void initTestCase()
    {
        // Set before the program is made, so the program is created with this check already in
        // place.
        SpreadsheetProbe::setCheck([] { return true; });
        m_program = std::make_unique<RecordsProgram>();
        m_actions = std::make_unique<ReportFileActions>(m_program->app());
    }

    void init()
    {
        // With the setting unset, every test but reportKeyChangesTheFile expects the built-in
        // mask.
        qunsetenv("PENVARA_REPORT_KEY");
        // Starts each test with an empty report folder. The tests that list the folder's entries
        // rely on this.
        QDir(ReportFile::folder()).removeRecursively();
        QDir().mkpath(ReportFile::folder());
        prompter().reset();
    }

    void cleanupTestCase()
    {
        m_actions.reset();
        m_program.reset();
    }

    // The 256-byte row covers every byte value, so no value can be mapped differently without
    // being seen.
    void scrambleIsItsOwnInverse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("Report\r\n");
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QTest::newRow("every byte") << all;
    }

    // Checks three things: the result equals xorWith under the built-in mask, the length is
    // unchanged, and a second application restores the input.
    void scrambleIsItsOwnInverse()
    {
        QFETCH(QByteArray, bytes);
        QByteArray scrambled = bytes;
        ReportScramble::apply(scrambled);
        QCOMPARE(scrambled, xorWith(bytes, BuiltInMask));
        QCOMPARE(scrambled.size(), bytes.size());
        ReportScramble::apply(scrambled);
        QCOMPARE(scrambled, bytes);
    }

    // Only whole numbers from 1 to 255, in decimal or 0x hex, are taken as the mask. Zero, 256 and
    // non-numbers all fall back to 0xA7.
    void reportKeySetting_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<int>("mask");
        QTest::newRow("unset") << QByteArray() << 0xA7;
        QTest::newRow("decimal") << QByteArray("90") << 90;
        QTest::newRow("hex") << QByteArray("0x5a") << 0x5A;
        QTest::newRow("255") << QByteArray("255") << 255;
        // A mask of 0 would store the report in the clear.
        QTest::newRow("zero") << QByteArray("0") << 0xA7;
        QTest::newRow("too big") << QByteArray("256") << 0xA7;
        QTest::newRow("no number") << QByteArray("key") << 0xA7;
    }

    void reportKeySetting()
    {
        QFETCH(QByteArray, setting);
        QFETCH(int, mask);
        // An empty row leaves the setting unset, since init removed it before this test.
        if (!setting.isEmpty()) qputenv("PENVARA_REPORT_KEY", setting);
        QCOMPARE(int(ReportScramble::mask()), mask);
    }

    void kindTexts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("saveTitle");
        QTest::addColumn<QString>("filter");
        // The kind is stored as an int so the column needs no registered enum type. It is cast
        // back when compared.
        QTest::newRow("income") << "INCOME REPORT" << int(ReportFile::Kind::Income) << "Save Income Report "
                                << "Penvara Income Reports(*.pvir)";
        QTest::newRow("expense") << "EXPENSE REPORT" << int(ReportFile::Kind::Expense)
                                 << "Save Expense Report "
                                 << "Penvara Expense Reports(*.pver)";
        QTest::newRow("transaction") << "TRANSACTION REPORT" << int(ReportFile::Kind::Transaction)
                                     << "Save Transaction Report "
                                     << "Penvara Transaction Reports(*.pvtr)";
    }

    // The list view's Save asks under the kind its report title names.
    void kindTexts()
    {
        // No file answer is queued after init's reset, so the save dialog counts as cancelled and
        // the request it made can be inspected.
        QFETCH(QString, title);
        QFETCH(int, kind);
        QFETCH(QString, saveTitle);
        QFETCH(QString, filter);
        // The title text alone chooses the kind, which sets the dialog's title, default name and
        // extension filter.
        QCOMPARE(int(ReportFile::listKind(title)), kind);
        List grid;
        m_actions->saveListReport(grid, title);
        QCOMPARE(prompter().fileRequests.size(), 1);
        const Prompter::FileRequest &request = prompter().fileRequests.first();
        QCOMPARE(request.title, saveTitle);
        QCOMPARE(request.fileName, ReportFile::defaultName(ReportFile::Kind(kind)));
        // The dialog opens in the program folder's Reports subfolder.
        QCOMPARE(request.directory, ProgramFolder::path() + QStringLiteral("/System/Vok/Reports/"));
        QCOMPARE(request.filters, QStringList{filter});
        // The dialog was cancelled.
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("Report was not saved!")});
        QCOMPARE(prompter().last().title, QStringLiteral("Penvara Reports"));
        QCOMPARE(prompter().last().icon, Prompter::Icon::Exclamation);
    }

    void listReportIsTheScrambledGridFile_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("transaction") << "TRANSACTION REPORT"
                                     << "March.pvtr" << TransactionPlain;
        QTest::newRow("income") << "INCOME REPORT"
                                << "Income.pvir" << rankingPlain("Income");
        QTest::newRow("expense") << "EXPENSE REPORT"
                                 << "Expense.pver" << rankingPlain("Expense");
    }

    // Byte for byte the grid data file's plain form, every byte scrambled, and back into a grid.
    void listReportIsTheScrambledGridFile()
    {
        // A single prompt then names the same file twice: it is saved, then opened back into a
        // fresh grid.
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(QByteArray, plain);
        List report;
        if (title == QLatin1String("TRANSACTION REPORT"))
            makeTransactionReport(report);
        else
            makeRanking(report, title == QLatin1String("INCOME REPORT") ? "Income" : "Expense");

        const QString path = reportPath(name);
        // The answer must be queued before the call, since saveListReport asks for the file name
        // first.
        prompter().answerFile(path);
        m_actions->saveListReport(report, title);
        // On failure this prints every recorded message, joined by '|'.
        QVERIFY2(prompter().messages.isEmpty(), qPrintable(prompter().texts().join('|')));
        QCOMPARE(readAll(path), xorWith(plain, BuiltInMask));
        namespace fs = std::filesystem;
        // The saved file may be read and written only by its owner.
        QCOMPARE(fs::status(path.toStdString()).permissions(),
                 fs::perms::owner_read | fs::perms::owner_write);

        List opened;
        int prepared = 0;
        prompter().answerFile(path);
        // The callback counts how often the window is prepared. It must run exactly once for a
        // good file and return true for loading to go on.
        QVERIFY(m_actions->openListReport(opened, title, [&] {
            ++prepared;
            return true;
        }));
        QCOMPARE(prepared, 1);
        QVERIFY(prompter().messages.isEmpty());
        // The loaded grid's plain form equals the bytes that were saved, so nothing is lost in the
        // round trip. Selection and undo state also start fresh.
        QCOMPARE(opened.plainForm().value(), plain);
        QCOMPARE(opened.iSelected, 1);
        QCOMPARE(opened.UndoLogCount(), 0);
        // Opening never writes: the file is as the save left it.
        QCOMPARE(readAll(path), xorWith(plain, BuiltInMask));
    }

    void balanceReportRoundTrip()
    {
        // Balance reports go through their own save and open, with their own dialog texts.
        const QString path = reportPath(QStringLiteral("Balance Report.pvbr"));
        prompter().answerFile(path);
        m_actions->saveBalanceReport(SomeBalance);
        QVERIFY(prompter().messages.isEmpty());
        const Prompter::FileRequest &save = prompter().fileRequests.last();
        QCOMPARE(save.title, QStringLiteral("Save Balance Report "));
        // The default name the dialog offers has no extension; the filter supplies .pvbr.
        QCOMPARE(save.fileName, QStringLiteral("Balance Report"));
        QCOMPARE(save.filters, QStringList{QStringLiteral("Penvara Balance Reports(*.pvbr)")});
        QCOMPARE(readAll(path), xorWith(BalancePlain, BuiltInMask));

        prompter().answerFile(path);
        const std::optional<ReportFile::Balance> opened = m_actions->openBalanceReport();
        QVERIFY(opened);
        QCOMPARE(*opened, SomeBalance);
        QCOMPARE(prompter().fileRequests.last().title, QStringLiteral("Open Balance Report "));
        QCOMPARE(readAll(path), xorWith(BalancePlain, BuiltInMask));
    }

    void reportKeyChangesTheFile()
    {
        // The key stays set for both the save and the open, so the file is read back with the same
        // mask. init unsets it for the next test.
        qputenv("PENVARA_REPORT_KEY", "0x3C");
        const QString path = reportPath(QStringLiteral("keyed.pvbr"));
        prompter().answerFile(path);
        m_actions->saveBalanceReport(SomeBalance);
        QCOMPARE(readAll(path), xorWith(BalancePlain, char(0x3C)));
        prompter().answerFile(path);
        QCOMPARE(m_actions->openBalanceReport(), std::optional(SomeBalance));
    }

    void balanceLines_data()
    {
        // Only the first four lines count. Extra lines are ignored, the last line may lack its
        // end, and LF alone works as a line end.
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("four") << BalancePlain << true;
        QTest::newRow("more than four") << BalancePlain + "extra\r\nlines\r\n" << true;
        QTest::newRow("last line without end")
            << QByteArray("3/15/2026\r\n2500\r\n812.75\r\n1687.25") << true;
        QTest::newRow("lone LF") << QByteArray("3/15/2026\n2500\n812.75\n1687.25\n") << true;
        // Three lines are one too few, and an empty file has none.
        QTest::newRow("three") << QByteArray("3/15/2026\r\n2500\r\n812.75\r\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    // A short file changes none of the four values and says why.
    void balanceLines()
    {
        QFETCH(QByteArray, plain);
        QFETCH(bool, accepted);
        const QString path = reportPath(QStringLiteral("typed.pvbr"));
        // The file is written by hand rather than by saving, so contents that saving would never
        // produce can be opened.
        QVERIFY(writeRaw(path, xorWith(plain, BuiltInMask)));
        prompter().answerFile(path);
        const std::optional<ReportFile::Balance> opened = m_actions->openBalanceReport();
        QCOMPARE(opened.has_value(), accepted);
        if (accepted) {
            QCOMPARE(*opened, SomeBalance);
            QVERIFY(prompter().messages.isEmpty());
        } else {
            QCOMPARE(prompter().texts(), QStringList{QStringLiteral("Input past end of file")});
            QCOMPARE(prompter().last().icon, Prompter::Icon::Critical);
        }
        // Opening leaves the file as it was, whether it was accepted or not.
        QCOMPARE(readAll(path), xorWith(plain, BuiltInMask));
    }

    void readingAReportFile_data()
    {
        // ReadResult is compared as an int for the same reason as in kindTexts.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("result");
        QTest::newRow("report") << "report" << int(ReportFile::ReadResult::Read);
        QTest::newRow("missing") << "missing" << int(ReportFile::ReadResult::Missing);
        QTest::newRow("folder") << "folder" << int(ReportFile::ReadResult::Unreadable);
        // Opened for reading, a pipe would wait for a writer.
        QTest::newRow("named pipe") << "pipe" << int(ReportFile::ReadResult::Unreadable);
        // resize makes a file one byte over MaxFileSize without writing its contents.
        QTest::newRow("sparse, one byte too large") << "huge" << int(ReportFile::ReadResult::TooLarge);
    }

    // The file is read into room for its own size, not for the largest report allowed.
    void readingAReportFile()
    {
        // plain starts as "untouched" to show that any result other than Read leaves the output as
        // it was.
        QFETCH(QString, kind);
        QFETCH(int, result);
        const QString path = reportPath(QStringLiteral("read.pvtr"));
        std::optional<PipeWatchdog> pipe;
        if (kind == QLatin1String("report")) {
            QVERIFY(writeRaw(path, xorWith(TransactionPlain, BuiltInMask)));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("pipe")) {
            // Makes a named pipe at the path. The watchdog must not fire, meaning the read
            // returned instead of blocking.
            pipe.emplace(path);
            QVERIFY(pipe->made());
        } else if (kind == QLatin1String("huge")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(ReportFile::MaxFileSize + 1));
        }
        QByteArray plain("untouched");
        QCOMPARE(int(ReportFile::read(path, &plain)), result);
        if (pipe) QVERIFY(!pipe->fired());
        if (result == int(ReportFile::ReadResult::Read)) {
            QCOMPARE(plain, TransactionPlain);
            // For the small file that was read, the buffer stays well under 64 KiB.
            QVERIFY(plain.capacity() < 64 * 1024);
        } else {
            QCOMPARE(plain, QByteArray("untouched"));
        }
    }

    void refusedListReports_data()
    {
        // Each row's bytes are scrambled on disk with the built-in mask, as a saved report would
        // be.
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("protected form") << "#@#\r\nsecret\r\n" + TransactionPlain;
        QByteArray enciphered = "#@#\r\n\r\n" + TransactionPlain;
        // The enciphered row is made by the grid format's own cipher and file key, and is still
        // refused as a report.
        QVERIFY(GridFileFormat::cipher(enciphered, GridFileFormat::fileKey()));
        QTest::newRow("enciphered form") << enciphered;
        QTest::newRow("no grid") << QByteArray("just some text\r\n");
        QTest::newRow("empty") << QByteArray();
        // Scrambling this row again when it is written cancels the first XOR, so the disk holds
        // the grid form in the clear, and that too is refused.
        QTest::newRow("unscrambled grid") << xorWith(TransactionPlain, BuiltInMask);
        // A report that opened in part would pass for the whole one.
        QByteArray damaged = TransactionPlain;
        // The row field "one" is not a number, so that one cell line cannot be read.
        damaged.replace("Salary#0#000#2#1", "Salary#0#000#2#one");
        QTest::newRow("a line that cannot be read") << damaged;
        // chopped(3) drops "3\r\n" from the last line, leaving it ending "#6#".
        QTest::newRow("cut short") << TransactionPlain.chopped(3);
    }

    // Refused before the window is touched: no preparing, the grid as it was, no password asked.
    void refusedListReports()
    {
        QFETCH(QByteArray, plain);
        const QString path = reportPath(QStringLiteral("bad.pvtr"));
        QVERIFY(writeRaw(path, xorWith(plain, BuiltInMask)));
        List grid;
        // The grid starts out full, so any change made by a refused open would show in its plain
        // form.
        makeRanking(grid, QStringLiteral("Income"));
        const QByteArray before = grid.plainForm().value();
        bool prepared = false;
        prompter().answerFile(path);
        QVERIFY(!m_actions->openListReport(grid, QStringLiteral("TRANSACTION REPORT"), [&] {
            prepared = true;
            return true;
        }));
        QVERIFY(!prepared);
        QCOMPARE(grid.plainForm().value(), before);
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("Invalid File Format!")});
        QCOMPARE(prompter().last().icon, Prompter::Icon::Critical);
        QCOMPARE(readAll(path), xorWith(plain, BuiltInMask));
    }

    // A std::optional column lets "no answer" (cancel) be told apart from an empty name.
    void openEndsQuietly_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("cancelled") << std::optional<QString>();
        QTest::newRow("empty name") << std::optional<QString>(QString());
        QTest::newRow("missing file") << std::optional<QString>(QStringLiteral("nowhere.pvtr"));
    }

    void openEndsQuietly()
    {
        QFETCH(std::optional<QString>, answer);
        List grid;
        makeRanking(grid, QStringLiteral("Income"));
        const QByteArray before = grid.plainForm().value();
        // Only a non-empty name is turned into a report path; an empty name stays empty.
        if (answer && !answer->isEmpty()) answer = reportPath(*answer);
        // An answer is queued for each open, since each open asks for a file once.
        prompter().answerFile(answer);
        QVERIFY(!m_actions->openListReport(grid, QStringLiteral("INCOME REPORT"), [] { return true; }));
        prompter().answerFile(answer);
        QVERIFY(!m_actions->openBalanceReport());
        QVERIFY(prompter().messages.isEmpty());
        QCOMPARE(grid.plainForm().value(), before);
    }

    // A file of another kind, its name typed in, is loaded all the same.
    void openLoadsAnyKind()
    {
        // Saved as an expense report, then opened under the transaction title: neither the
        // extension nor the kind stops the load.
        List ranking;
        makeRanking(ranking, QStringLiteral("Expense"));
        const QString path = reportPath(QStringLiteral("Expense.pver"));
        prompter().answerFile(path);
        m_actions->saveListReport(ranking, QStringLiteral("EXPENSE REPORT"));
        List grid;
        prompter().answerFile(path);
        QVERIFY(m_actions->openListReport(grid, QStringLiteral("TRANSACTION REPORT"), [] { return true; }));
        // The loaded grid has the expense ranking's three columns, not the transaction layout.
        QCOMPARE(grid.ColumnCount, 3);
        QCOMPARE(grid.GetItem(2, 3), QStringLiteral("weekly"));
    }

    void openStopsWhenPreparingFails()
    {
        List report;
        makeTransactionReport(report);
        const QString path = reportPath(QStringLiteral("t.pvtr"));
        prompter().answerFile(path);
        m_actions->saveListReport(report, QStringLiteral("TRANSACTION REPORT"));
        List grid;
        const QByteArray before = grid.plainForm().value();
        prompter().answerFile(path);
        // A callback that returns false stops the open before the grid is changed.
        QVERIFY(!m_actions->openListReport(grid, QStringLiteral("TRANSACTION REPORT"), [] { return false; }));
        QCOMPARE(grid.plainForm().value(), before);
    }

    void replaceQuestion()
    {
        const QString path = reportPath(QStringLiteral("old.pvbr"));
        // A file already holding "old" makes the save ask before replacing it.
        QVERIFY(writeRaw(path, "old"));
        prompter().answerFile(path);
        prompter().answer(Prompter::Answer::No);
        m_actions->saveBalanceReport(SomeBalance);
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("Report ") + path +
                                                 QStringLiteral(" already exist. Replace this file?")});
        QCOMPARE(prompter().last().buttons, Prompter::Buttons::YesNo);
        QCOMPARE(prompter().last().icon, Prompter::Icon::None);
        // Answering No leaves the existing file untouched.
        QCOMPARE(readAll(path), QByteArray("old"));

        prompter().reset();
        prompter().answerFile(path);
        prompter().answer(Prompter::Answer::Yes);
        m_actions->saveBalanceReport(SomeBalance);
        // After Yes, the replace question is the only message: no success or failure message
        // follows.
        QCOMPARE(prompter().messages.size(), 1);
        QCOMPARE(readAll(path), xorWith(BalancePlain, BuiltInMask));
    }

    void typedNameTakesTheKindsExtension_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // An empty title picks the balance save. A typed name without an extension gets the kind's
        // extension added.
        QTest::newRow("balance") << QString() << "March"
                                 << "March.pvbr";
        QTest::newRow("income") << "INCOME REPORT"
                                << "March"
                                << "March.pvir";
        QTest::newRow("expense") << "EXPENSE REPORT"
                                 << "March"
                                 << "March.pver";
        QTest::newRow("transaction") << "TRANSACTION REPORT"
                                     << "March"
                                     << "March.pvtr";
        // An extension already typed in upper case counts as present and is kept as typed.
        QTest::newRow("typed with it") << "TRANSACTION REPORT"
                                       << "March.PVTR"
                                       << "March.PVTR";
    }

    // The name the open dialog lists is the one saved, and the one the replace question names.
    void typedNameTakesTheKindsExtension()
    {
        QFETCH(QString, title);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        const QString path = reportPath(saved);
        // "old" is put under the final, extended name, so the replace question must name that path
        // and not the one typed.
        QVERIFY(writeRaw(path, "old"));
        List report;
        makeTransactionReport(report);
        prompter().answerFile(reportPath(typed));
        prompter().answer(Prompter::Answer::Yes);
        if (title.isEmpty())
            m_actions->saveBalanceReport(SomeBalance);
        else
            m_actions->saveListReport(report, title);
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("Report ") + path +
                                                 QStringLiteral(" already exist. Replace this file?")});
        QVERIFY(readAll(path) != QByteArray("old"));
        // Only one file is left in the folder, under the extended name.
        QCOMPARE(QDir(ReportFile::folder()).entryList(QDir::Files), QStringList{saved});
    }

    void namesAsLongAsTheDiskAllows_data()
    {
        QTest::addColumn<QString>("typed");
        // 255 bytes with the extension: the longest name a Linux file system keeps.
        QTest::newRow("long") << QString(250, QLatin1Char('r'));
        QTest::newRow("long, not Latin") << QString(125, QChar(0x0436));
        QTest::newRow("long, with blanks")
            << QStringLiteral("May report ").repeated(22) + QStringLiteral("12345678");
    }

    // Whatever name the folder can hold, the report is saved under it and nothing else is left.
    void namesAsLongAsTheDiskAllows()
    {
        QFETCH(QString, typed);
        const QString saved = typed + QStringLiteral(".pvbr");
        // Guards the data itself: each saved name must encode to exactly 255 bytes.
        QCOMPARE(QFile::encodeName(saved).size(), 255);
        prompter().answerFile(reportPath(typed));
        m_actions->saveBalanceReport(SomeBalance);
        QCOMPARE(prompter().texts(), QStringList());
        QCOMPARE(readAll(reportPath(saved)), xorWith(BalancePlain, BuiltInMask));
        // Hidden files are listed too, so no hidden leftover from the save can pass unseen.
        QCOMPARE(QDir(ReportFile::folder()).entryList(QDir::Files | QDir::Hidden), QStringList{saved});
    }

    void saveCancelled()
    {
        // No file answer is queued, so the save is cancelled. Its message title differs from the
        // list kinds' title checked in kindTexts.
        m_actions->saveBalanceReport(SomeBalance);
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("Report was not saved!")});
        QCOMPARE(prompter().last().title, QStringLiteral("Balance Report"));
        QCOMPARE(prompter().last().icon, Prompter::Icon::Exclamation);
    }

    void saveFailures_data()
    {
        // Names starting with '@' are placeholders that the test replaces with real paths before
        // saving.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("balance");
        QTest::addColumn<int>("reason"); // the system's, for a write that failed; 0 for a refusal
        QTest::newRow("missing folder, balance") << "/no/such/folder/x.pvbr" << true << ENOENT;
        QTest::newRow("missing folder, list") << "/no/such/folder/x.pvtr" << false << ENOENT;
        QTest::newRow("a link to a missing folder") << "@link" << false << ENOENT;
        QTest::newRow("a folder") << "@reports" << true << EISDIR;
        QTest::newRow("data file, balance") << "@data" << true << 0;
        QTest::newRow("data file, list") << "@data" << false << 0;
        QTest::newRow("disk full, balance") << "@syncfails" << true << ENOSPC;
        QTest::newRow("disk full, list") << "@syncfails" << false << ENOSPC;
        QTest::newRow("a backup") << "@backup" << false << 0;
        QTest::newRow("into the backups folder") << "@backups/Report.pvtr" << false << 0;
        // The report's form could not be made: no empty file passes for the report.
        QTest::newRow("form not made, list") << "@formfails" << false << 0;
    }

    // Every write that does not happen says so in the kind's words; one that failed names the
    // file, and the link it is, and the system's reason. The data file and the backups are
    // never replaced by a report.
    void saveFailures()
    {
        QFETCH(QString, target);
        QFETCH(bool, balance);
        QFETCH(int, reason);
        // A backup is put in place so the test can check it is neither replaced nor joined by
        // another file.
        const QString backup = ProgramFolder::file(QStringLiteral("/System/Vok/Backups/March.pvbk"));
        QVERIFY(writeRaw(backup, "backup"));
        const QByteArray dataBefore = readAll(ProgramFolder::dataFile());
        if (target == QLatin1String("@reports")) target = ReportFile::folder();
        if (target == QLatin1String("@data")) target = ProgramFolder::dataFile();
        if (target == QLatin1String("@backup")) target = backup;
        const bool link = target == QLatin1String("@link");
        if (link) {
            target = reportPath(QStringLiteral("linked.pvtr"));
            QFile::remove(target);
            // A link pointing into a folder that does not exist, so writing through it fails with
            // ENOENT.
            QVERIFY(QFile::link(QStringLiteral("/no/such/folder/x.pvtr"), target));
        }
        const bool syncFails = target == QLatin1String("@syncfails");
        if (syncFails) {
            target = reportPath(QStringLiteral("full disk.pvtr"));
            // Every sync fails as a full disk would, after the write itself has already gone
            // through.
            SafeFile::setSyncFunction([](int) {
                errno = ENOSPC;
                return -1;
            });
        }
        if (target.startsWith(QLatin1String("@backups/")))
            target = QFileInfo(backup).absolutePath() + target.mid(8);
        const bool formFails = target == QLatin1String("@formfails");
        if (formFails) {
            target = reportPath(QStringLiteral("no form.pvtr"));
            // Every grid write fails, so the report's form cannot be made.
            GridFileWriter::setWriteFunction([](QIODevice &, const char *, qint64) { return qint64(-1); });
        }

        prompter().answerFile(target);
        List report;
        makeTransactionReport(report);
        if (balance)
            m_actions->saveBalanceReport(SomeBalance);
        else
            m_actions->saveListReport(report, QStringLiteral("TRANSACTION REPORT"));
        // Both hooks are reset right after the call and before any check can fail, so later tests
        // use the real functions.
        SafeFile::setSyncFunction(nullptr);
        GridFileWriter::setWriteFunction(nullptr);

        // A folder as the target is asked about first, as any existing name.
        QCOMPARE(prompter().messages.size(), target == ReportFile::folder() ? 2 : 1);
        const Prompter::Message &m = prompter().last();
        QCOMPARE(m.icon, Prompter::Icon::Critical);
        // Saved under the kind's extension.
        const QString saved =
            FileExtension::ensure(target, ReportFile::extension(balance ? ReportFile::Kind::Balance
                                                                        : ReportFile::Kind::Transaction));
        // A non-zero reason expects the write-failed text with that system error. Zero expects the
        // kind's refusal text for balance or list reports.
        QCOMPARE(m.text, reason    ? ReportFileActions::writeFailedMessage(saved, reason)
                         : balance ? ReportFileActions::balanceDeviceMessage()
                                   : ReportFileActions::listDeviceMessage());
        if (link)
            QVERIFY2(m.text.contains(target + QStringLiteral(" (a link to /no/such/folder/x.pvtr)\n")),
                     qPrintable(m.text));
        QCOMPARE(m.title, balance ? QStringLiteral("Balance Report was not saved!")
                                  : QStringLiteral("Report was not saved!"));
        // A failed sync or a failed form leaves no file behind that could pass for the report.
        if (syncFails || formFails) QVERIFY(!QFile::exists(target));
        // The data file and the backups folder are exactly as they were before the save.
        QCOMPARE(readAll(ProgramFolder::dataFile()), dataBefore);
        QCOMPARE(readAll(backup), QByteArray("backup"));
        QCOMPARE(QDir(QFileInfo(backup).absolutePath()).entryList(QDir::Files),
                 QStringList{QStringLiteral("March.pvbk")});
    }
};

// Makes the application and runs every private slot of TestReportFile in order.
QTEST_MAIN(TestReportFile)
#include "test_report_file.moc"
