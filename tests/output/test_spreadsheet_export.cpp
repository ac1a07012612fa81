/*
 * Tests exporting a report grid to an .xlsx workbook in the program's System/Temp folder, opening
 * it with the desktop opener, and importing workbooks back into a grid. A fake xdg-open is placed
 * first on PATH so the export finds an opener, and ProgramStarter's hook records each start
 * instead of running it. readSheet checks the workbook the way another program would, through the
 * external unzip and QXmlStreamReader. One RecordsProgram, SpreadsheetExport and progress bar,
 * built in initTestCase, serve every test, and init resets the spreadsheet flag, the recorded
 * starts, System/Temp and the prompter before each one. Failure tests use a file-size limit, an
 * oversize cell, a file blocking the temp folder and an empty PATH, then check that nothing is
 * left in System/Temp or held open. ExportedWorkbooks::removeEarlier is tested to remove only what
 * earlier exports left, and only while a workbook still holds the exported bytes.
 */
#include "grid/List.h"
#include "output/ExportedWorkbooks.h"
#include "output/WorkbookReader.h"
#include "output/WorkbookWriter.h"
#include "output/ui/SpreadsheetExport.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramStarter.h"
#include "shell/SpreadsheetProbe.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/frmSettings.h"
#include "support/RecordsProgram.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <xlsxwriter.h>

#include <filesystem>
#include <memory>
#include <optional>

#include <csignal>
#include <sys/resource.h>

namespace {
// One cell as read from the sheet XML: its text, and its t attribute, such as "s" for a shared
// string or "inlineStr". The defaulted == lets QCOMPARE check cells directly.
struct SheetCell
{
    QString text;
    QString type;
    bool operator==(const SheetCell &) const = default;
};

// The cells of the first sheet as another program sees them: unzipped and read from the XML.
struct Sheet
{
    QMap<QString, SheetCell> cells; // "B3" -> text and cell type
    QList<int> rows;                // the row numbers the sheet holds
    // Set when any <f> element appears. Formula-looking text must be written as text, so this must
    // stay false.
    bool formulas = false;
};

// unzip -p writes the named member to standard output. A timeout, or a missing unzip, gives an
// empty array, and readSheet then returns an empty sheet that fails the tests' comparisons.
QByteArray unzipPart(const QString &workbook, const QString &part)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, part});
    if (!unzip.waitForFinished(30000)) return {};
    return unzip.readAllStandardOutput();
}

Sheet readSheet(const QString &workbook)
{
    Sheet sheet;
    QStringList shared;
    // Shared strings are collected in file order, so the index held in an "s" cell's <v> picks its
    // text. A workbook without the part gives an empty list.
    QXmlStreamReader strings(unzipPart(workbook, QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("t"))
            shared << strings.readElementText();
    QXmlStreamReader xml(unzipPart(workbook, QStringLiteral("xl/worksheets/sheet1.xml")));
    // ref and type keep the attributes of the latest <c>, for the <t> or <v> children read after
    // it.
    QString ref;
    QString type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("row")) {
            sheet.rows << xml.attributes().value(QStringLiteral("r")).toInt();
        } else if (xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QStringLiteral("r")).toString();
            type = xml.attributes().value(QStringLiteral("t")).toString();
        } else if (xml.name() == QLatin1String("f")) {
            sheet.formulas = true;
        } else if (xml.name() == QLatin1String("t")) {
            // A <t> inside a cell holds an inline string's text directly.
            sheet.cells[ref] = {xml.readElementText(), type};
        } else if (xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            // For "s" cells the value is an index into shared. QList::value gives an empty string
            // for an index out of range rather than failing.
            sheet.cells[ref] = {type == QLatin1String("s") ? shared.value(v.toInt()) : v, type};
        }
    }
    return sheet;
}

// Six columns in four rows, with row 2 left empty. The cells test a formula-looking text, markup
// characters, a decimal and a leading-zero number that must all stay text. ClearEntireList lets
// the function be applied to a grid used before.
void makeReport(List &grid)
{
    grid.ClearEntireList();
    grid.SetColumnHeader(1, QStringLiteral("Date"));
    for (const char *caption : {"Transaction", "Income", "Expense", "Balance", "Note"})
        grid.AddColumn(0, 60, QString::fromLatin1(caption));
    grid.AddMoreThanOneRow(3);
    grid.ChangeItem(1, 1, QStringLiteral("3/1/2026"));
    grid.ChangeItem(1, 2, QStringLiteral("Salary"));
    grid.ChangeItem(1, 3, QStringLiteral("1200.50"));
    // Row 2 stays empty.
    grid.ChangeItem(3, 2, QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"));
    grid.ChangeItem(3, 6, QStringLiteral("Café <&>"));
    grid.ChangeItem(4, 4, QStringLiteral("007"));
}

// Every file write past `bytes` fails, as on a disk that has filled up.
class FileSizeLimit
{
public:
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the test
    // process. Only the soft limit is lowered, and the old limits are kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    rlimit m_before{};
};

// The files below `folder` that this process still holds open, removed ones included. The
// kernel names them with every link resolved.
QStringList heldBelow(const QString &folder)
{
    // The list of links in /proc/self/fd that resolve below the folder.
    QStringList held;
    // The folder is resolved the same way the kernel resolves fd targets, so the prefix check also
    // works when the folder is reached through a link.
    const QString real = QFileInfo(folder).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // fd entries are links to files, sockets and pipes, so System is needed to list them. A
    // removed file's target still begins with its old path, so removed files are counted too.
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();
        if (target.startsWith(real + QLatin1Char('/'))) held << target;
    }
    return held;
}

// The program folder reached through a symbolic link while it lives.
class LinkedProgramFolder
{
public:
    // The home variable is saved, a link named "home" is created in a temporary folder pointing at
    // the absolute home, and the variable is pointed at the link. m_links is declared after m_home
    // and so is already built when the body uses it.
    LinkedProgramFolder() : m_home(qgetenv("PENVARA_HOME"))
    {
        const QString link = m_links.filePath(QStringLiteral("home"));
        m_made = QFile::link(QFileInfo(QString::fromLocal8Bit(m_home)).absoluteFilePath(), link);
        qputenv("PENVARA_HOME", QFile::encodeName(link));
    }
    // Only the variable is restored. The link goes when m_links removes its folder.
    ~LinkedProgramFolder() { qputenv("PENVARA_HOME", m_home); }
    // True only when the link was created and ProgramFolder::path() now resolves to a symbolic
    // link.
    bool made() const { return m_made && QFileInfo(ProgramFolder::path()).isSymLink(); }

private:
    QByteArray m_home;
    QTemporaryDir m_links;
    bool m_made = false;
};

// Everything in System/Temp.
QStringList tempEntries()
{
    return QDir(ProgramFolder::tempFolder())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The cells makeReport fills, under their sheet references. Row 2 has none.
const QMap<QString, QString> ReportCells = {
    {"A1", "3/1/2026"}, {"B1", "Salary"}, {"C1", "1200.50"}, {"B3", "=HYPERLINK(\"http://x\",\"y\")"},
    {"F3", "Café <&>"}, {"D4", "007"},
};
} // namespace

class TestSpreadsheetExport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RecordsProgram> m_program;
    std::unique_ptr<SpreadsheetExport> m_export;
    QTemporaryDir m_bin;
    // The path of the fake opener placed on PATH.
    QString m_opener;
    // Each start of a program: the program, then its arguments.
    QList<QStringList> m_started;
    // Owned here and deleted in cleanupTestCase. The bar is its child and goes with it.
    QWidget *m_pleaseWait = nullptr;
    QProgressBar *m_bar = nullptr;

    RecordingPrompter &prompter() { return m_program->prompter; }
    frmSettings *settings() { return m_program->app().settings(); }

    // What xdg-open was started with; empty when nothing was started.
    QStringList openedWith()
    {
        // mid(1) drops the program, leaving only the arguments of the latest start.
        if (m_started.isEmpty()) return {};
        return m_started.last().mid(1);
    }

    // A report of `rows` full rows.
    static void makeLongReport(List &grid, int rows)
    {
        for (int c = 2; c <= 6; ++c)
            grid.AddColumn(0, 60);
        grid.AddMoreThanOneRow(rows - 1);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= 6; ++c)
                grid.ChangeItem(r, c, QStringLiteral("row %1 column %2").arg(r).arg(c));
    }

    // The export was refused with its failure message and left nothing behind.
    void verifyFailedLeavingNothing()
    {
        // The failure message carries no details, nothing was opened, and no file or open handle
        // remains in System/Temp.
        QCOMPARE(prompter().texts(),
                 QStringList{QStringLiteral("Penvara failed to initialize Microsoft Excel when started ")});
        QCOMPARE(prompter().last().icon, Prompter::Icon::Critical);
        QVERIFY(m_started.isEmpty());
        QCOMPARE(tempEntries(), QStringList());
        QCOMPARE(heldBelow(ProgramFolder::tempFolder()), QStringList());
    }

private slots:
    void initTestCase()
    {
        // The spreadsheet probe's check is replaced with one that always reports success.
        SpreadsheetProbe::setCheck([] { return true; });
        m_program = std::make_unique<RecordsProgram>();
        m_export = std::make_unique<SpreadsheetExport>(m_program->app());
        m_pleaseWait = new QWidget;
        m_bar = new QProgressBar(m_pleaseWait);
        m_export->setProgressBar(m_bar);

        // The desktop's opener is found on the PATH; its start is recorded, never made.
        m_opener = m_bin.filePath(QStringLiteral("xdg-open"));
        // An empty file with the owner's execute bit is enough, since the starter hook never runs
        // it. The export only has to find it on PATH.
        QFile script(m_opener);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.close();
        QFile::setPermissions(m_opener,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Prepended to PATH so it is found before any real opener.
        qputenv("PATH", m_bin.path().toUtf8() + ":" + qgetenv("PATH"));
        ProgramStarter::setStarter(
            [this](const QString &program, const QStringList &arguments, const QString &) {
                m_started << (QStringList{program} + arguments);
                return true;
            });
    }

    void init()
    {
        settings()->setSpreadsheetAvailable(true);
        m_started.clear();
        // Earlier tests leave workbooks and notes behind, and several tests expect System/Temp to
        // start empty.
        QDir(ProgramFolder::tempFolder()).removeRecursively();
        prompter().reset();
    }

    void cleanupTestCase()
    {
        // The hook captures this, so it is cleared before anything it refers to is destroyed. The
        // export goes before the program because it was built from the program's app().
        ProgramStarter::setStarter({});
        delete m_pleaseWait;
        m_export.reset();
        m_program.reset();
    }

    // Base-26 letters: 27 is 26 + 1, giving AA, and 32 is 26 + 6, giving AF.
    void columnLetters_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letters");
        QTest::newRow("1") << 1 << "A";
        QTest::newRow("26") << 26 << "Z";
        QTest::newRow("27") << 27 << "AA";
        QTest::newRow("32") << 32 << "AF";
    }

    void columnLetters()
    {
        QFETCH(int, column);
        QFETCH(QString, letters);
        QCOMPARE(WorkbookWriter::columnLetters(column), letters);
    }

    // Grid row i is sheet row i, every cell a text value; empty rows stay empty in the sheet.
    void exportOpensTheWorkbook()
    {
        List grid;
        makeReport(grid);
        grid.setExportHooks(m_export.get());
        QList<int> values;
        QList<bool> frameShown;
        // Each progress value is recorded together with whether the please-wait widget was visible
        // at that moment.
        QObject::connect(m_bar, &QProgressBar::valueChanged, m_bar, [&](int v) {
            values << v;
            frameShown << m_pleaseWait->isVisible();
        });
        m_export->exportReport(grid, m_pleaseWait);
        // The lambda captures these locals by reference, so it must not outlive this test.
        QObject::disconnect(m_bar, &QProgressBar::valueChanged, m_bar, nullptr);

        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("Export Data into Microsoft Excel file?")});
        QCOMPARE(prompter().last().buttons, Prompter::Buttons::YesNo);
        QCOMPARE(prompter().last().icon, Prompter::Icon::None);
        // Four rows give a maximum of five.
        QCOMPARE(m_bar->maximum(), grid.ListCount + 1);
        // The values seen are 1, 3 and 4, the same numbers as the rows that hold cells and the
        // rows the sheet lists below.
        QCOMPARE(values, (QList<int>{1, 3, 4}));
        // Every step happened while please-wait was shown, and it is hidden again afterwards.
        QVERIFY(!frameShown.contains(false));
        QVERIFY(!m_pleaseWait->isVisible());

        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_started.first().first(), m_opener);
        const QStringList args = openedWith();
        QCOMPARE(args.size(), 1);
        const QString workbook = args.first();
        // lastWorkbook names the same file that was handed to the opener.
        QCOMPARE(workbook, m_export->lastWorkbook());
        QVERIFY(workbook.endsWith(QLatin1String(".xlsx")));
        QCOMPARE(QFileInfo(workbook).absolutePath(), ProgramFolder::tempFolder());
        // The library's working files are gone; only the workbook stays for the user.
        QCOMPARE(QDir(ProgramFolder::tempFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(workbook).fileName()});
        namespace fs = std::filesystem;
        // Owner read and write only, with nothing for group or others.
        QCOMPARE(fs::status(workbook.toStdString()).permissions(),
                 fs::perms::owner_read | fs::perms::owner_write);

        const Sheet sheet = readSheet(workbook);
        QCOMPARE(sheet.rows, (QList<int>{1, 3, 4}));
        // The HYPERLINK text was written as a string, not as a formula.
        QVERIFY(!sheet.formulas);
        QCOMPARE(sheet.cells.size(), ReportCells.size());
        for (auto it = ReportCells.cbegin(); it != ReportCells.cend(); ++it) {
            QCOMPARE(sheet.cells.value(it.key()).text, it.value());
            const QString type = sheet.cells.value(it.key()).type;
            // Every cell is a string, so "007" keeps its leading zeros and "1200.50" its trailing
            // zero.
            QVERIFY2(type == QLatin1String("inlineStr") || type == QLatin1String("s"), qPrintable(it.key()));
        }
    }

    void answeringNoExportsNothing()
    {
        List grid;
        makeReport(grid);
        grid.setExportHooks(m_export.get());
        // No ends the export after the single question: nothing is shown, started or written.
        prompter().answer(Prompter::Answer::No);
        m_export->exportReport(grid, m_pleaseWait);
        QCOMPARE(prompter().messages.size(), 1);
        QVERIFY(!m_pleaseWait->isVisible());
        QVERIFY(m_started.isEmpty());
        QVERIFY(QDir(ProgramFolder::tempFolder()).entryList({QStringLiteral("*.xlsx")}).isEmpty());
    }

    // The export reads the settings window's flag, never the caption that shows it.
    void noSpreadsheetApplication()
    {
        settings()->setSpreadsheetAvailable(false);
        // Clearing the flag sets the caption to NERADI. It is then overwritten with RADI so that
        // the two disagree.
        QCOMPARE(settings()->lblEXCELSTATUS->text(), QStringLiteral("NERADI"));
        settings()->lblEXCELSTATUS->setText(QStringLiteral("RADI"));
        List grid;
        makeReport(grid);
        grid.setExportHooks(m_export.get());
        // The export still refuses, which shows it reads the flag and not the caption.
        m_export->exportReport(grid, m_pleaseWait);
        QCOMPARE(prompter().texts(),
                 QStringList{QStringLiteral("Penvara failed to initialize Microsoft Excel\r\n"
                                            "No application on this computer opens .xlsx "
                                            "workbooks.")});
        QCOMPARE(prompter().last().icon, Prompter::Icon::Critical);
        QCOMPARE(prompter().last().title, QStringLiteral("Orvanta      Excel Error"));

        prompter().reset();
        // The grid's own entry point gives the "when started" form of the message, with a
        // different line break.
        grid.exporttoexcel();
        QCOMPARE(prompter().texts(),
                 QStringList{QStringLiteral("Penvara failed to initialize Microsoft Excel when started \r\n"
                                            "No application on this computer opens .xlsx workbooks.")});
        QCOMPARE(prompter().last().title, QStringLiteral("Orvanta      Excel Error"));
        QVERIFY(m_started.isEmpty());

        settings()->setSpreadsheetAvailable(true);
        // After the flag is set back, the caption reads RADI again.
        QCOMPARE(settings()->lblEXCELSTATUS->text(), QStringLiteral("RADI"));
    }

    void rowLimit_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("exported");
        // 65500 rows are exported and 65501 are refused.
        QTest::newRow("65500") << 65500 << true;
        QTest::newRow("65501") << 65501 << false;
    }

    void rowLimit()
    {
        QFETCH(int, rows);
        QFETCH(bool, exported);
        List grid;
        // A new List has one row, so adding rows - 1 gives exactly rows, and the last one holds
        // the marker text.
        grid.AddMoreThanOneRow(rows - 1);
        grid.ChangeItem(rows, 1, QStringLiteral("last"));
        grid.setExportHooks(m_export.get());
        m_export->exportReport(grid, m_pleaseWait);
        QVERIFY(!m_pleaseWait->isVisible());
        if (exported) {
            QCOMPARE(prompter().messages.size(), 1);
            QCOMPARE(openedWith().size(), 1);
            // The marker reaches the sheet's last row, A65500.
            QCOMPARE(readSheet(openedWith().first()).cells.value(QStringLiteral("A65500")).text,
                     QStringLiteral("last"));
        } else {
            // The size refusal comes only after the user has said Yes to the export.
            QCOMPARE(prompter().texts(),
                     (QStringList{
                         QStringLiteral("Export Data into Microsoft Excel file?"),
                         QStringLiteral(" This report is larger than what Microsoft Excel can receive...use "
                                        "the built-in Vok spreadsheet to backup large spreadsheets.")}));
            QCOMPARE(prompter().last().icon, Prompter::Icon::Critical);
            QCOMPARE(prompter().last().title, QStringLiteral("Orvanta      Excel Error"));
            QVERIFY(m_started.isEmpty());
        }
    }

    // A workbook that cannot be written is said so, and nothing is opened.
    void unwritableTemporaryFolder()
    {
        QDir(ProgramFolder::tempFolder()).removeRecursively();
        // A plain file takes the temp folder's path, so the folder cannot be created there.
        QFile blocker(ProgramFolder::tempFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        List grid;
        makeReport(grid);
        grid.setExportHooks(m_export.get());
        grid.exporttoexcel();
        // The blocker is removed before the checks, so a failed check does not leave it for later
        // tests.
        QFile::remove(ProgramFolder::tempFolder());
        QCOMPARE(prompter().texts(),
                 QStringList{QStringLiteral("Penvara failed to initialize Microsoft Excel when started ")});
        QVERIFY(m_started.isEmpty());
    }

    // A text longer than a sheet cell takes (32,767 characters) would be left out of the sheet.
    void cellThatCannotTakeItsText()
    {
        List grid;
        makeReport(grid);
        // 32768 is one character over the cell limit, placed in the otherwise empty row 2.
        grid.ChangeItem(2, 6, QString(32768, QLatin1Char('n')));
        grid.setExportHooks(m_export.get());
        grid.exporttoexcel();
        verifyFailedLeavingNothing();
    }

    void fullDisk_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("throughLink");
        // The workbook's parts do not fit: the library gives up with its files still open.
        QTest::newRow("no room for the parts") << 500 << false;
        // The sheet's rows do not all fit, but the packed workbook does.
        QTest::newRow("no room for every row") << 20000 << false;
        // The same failure with the program folder reached through a link, where the leftovers
        // must still be found and removed.
        QTest::newRow("program folder through a link") << 500 << true;
    }

    // A disk that fills up fails the export, and gives back all the room the export took.
    void fullDisk()
    {
        QFETCH(int, bytes);
        QFETCH(bool, throughLink);
        // The link exists only in the third row, and it lasts through both the export and the
        // checks.
        std::optional<LinkedProgramFolder> linked;
        if (throughLink) {
            linked.emplace();
            QVERIFY(linked->made());
        }
        List grid;
        // 3000 full rows make a sheet much larger than the 20000-byte limit.
        makeLongReport(grid, 3000);
        grid.setExportHooks(m_export.get());
        {
            // The limit covers the export alone. It is lifted before the checks and the later
            // tests write anything.
            FileSizeLimit limit(bytes);
            grid.exporttoexcel();
        }
        verifyFailedLeavingNothing();
    }

    // Without an opener nobody would see the workbook: it is said so, and the file goes.
    void noOpener()
    {
        // PATH is swapped for an empty folder, so no opener is found, and it is restored before
        // the checks so that a failure does not leave PATH broken.
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toUtf8());
        List grid;
        makeReport(grid);
        grid.setExportHooks(m_export.get());
        grid.exporttoexcel();
        qputenv("PATH", path);
        QCOMPARE(prompter().texts(),
                 QStringList{QStringLiteral("Penvara failed to initialize Microsoft Excel when started ")});
        // The unopened workbook is removed, not left in System/Temp.
        QVERIFY(QDir(ProgramFolder::tempFolder())
                    .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    void earlierWorkbooks_data()
    {
        // A name alone is a file, a trailing "/" an empty folder, "/name" a file in a folder,
        // and a trailing "@" a link to a file outside.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("removed");
        // A workbook without its note may hold anything the user saved there.
        QTest::newRow("workbook without a note") << "Penvara Report a1B2c3.xlsx" << false;
        // A note without its workbook is removed.
        QTest::newRow("note without a workbook") << ".Penvara Report a1B2c3.xlsx.stamp" << true;
        // A working folder holding only report.xlsx is removed, and so is an empty one, while a
        // folder with any other file stays.
        QTest::newRow("working folder") << "workbook-a1B2c3/report.xlsx" << true;
        QTest::newRow("empty working folder") << "workbook-Zz09yY/" << true;
        QTest::newRow("working folder with more") << "workbook-a1B2c3/notes.txt" << false;
        // These names differ from the export's pattern, whether by a four-character suffix, an
        // extra extension or lower case, so they stay.
        QTest::newRow("name of a year") << "Penvara Report 2026.xlsx" << false;
        QTest::newRow("longer name") << "Penvara Report a1B2c3.xlsx.bak" << false;
        QTest::newRow("other case") << "penvara report a1B2c3.xlsx" << false;
        // The probe's own marker file is not touched.
        QTest::newRow("the probe's marker") << "excel.tmp" << false;
        // A folder or a link bearing a workbook's name stays, and so does a link bearing a working
        // folder's name.
        QTest::newRow("a folder by that name") << "Penvara Report a1B2c3.xlsx/" << false;
        QTest::newRow("a link by that name") << "Penvara Report a1B2c3.xlsx@" << false;
        QTest::newRow("a link to a folder") << "workbook-a1B2c3@" << false;
    }

    // At start-up what earlier exports left goes, and nothing else in System/Temp.
    void earlierWorkbooks()
    {
        QFETCH(QString, entry);
        QFETCH(bool, removed);
        const QDir temp(ProgramFolder::tempFolder());
        QVERIFY(temp.mkpath(QStringLiteral(".")));
        QTemporaryDir outside;
        // The entry is named by its first path component with any "@" removed.
        const QString name = entry.section(QLatin1Char('/'), 0, 0).remove(QLatin1Char('@'));
        const QString path = temp.filePath(name);
        if (entry.endsWith(QLatin1Char('@'))) {
            // The link points at a file "kept" outside System/Temp. For a working-folder name it
            // points at a folder "keptd" instead.
            const QString target = outside.filePath(QStringLiteral("kept"));
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            if (name.startsWith(QLatin1String("workbook-")))
                QVERIFY(QDir().mkpath(target + QStringLiteral("d")));
            QVERIFY(QFile::link(
                name.startsWith(QLatin1String("workbook-")) ? target + QStringLiteral("d") : target, path));
        } else if (entry.contains(QLatin1Char('/'))) {
            // A folder, with a file inside it when the entry names one.
            QVERIFY(temp.mkpath(name));
            const QString inner = entry.section(QLatin1Char('/'), 1);
            if (!inner.isEmpty()) {
                QFile f(path + QLatin1Char('/') + inner);
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        // removeEarlier returns how many entries it removed, here 1 or 0.
        QCOMPARE(ExportedWorkbooks::removeEarlier(), removed ? 1 : 0);
        QCOMPARE(tempEntries().contains(name), !removed);
        // In link rows, whatever the link points to must survive, so removal never follows a link.
        QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("kept"))) ||
                !entry.endsWith(QLatin1Char('@')));
    }

    // The name the export gives a workbook is one the start-up recognises.
    void exportedWorkbookIsRemovedLater()
    {
        List grid;
        makeReport(grid);
        grid.setExportHooks(m_export.get());
        grid.exporttoexcel();
        QCOMPARE(openedWith().size(), 1);
        QVERIFY(QFileInfo::exists(openedWith().first()));
        // The workbook and its note.
        QCOMPARE(ExportedWorkbooks::removeEarlier(), 2);
        // tempEntries lists hidden entries too, so the note is gone as well.
        QCOMPARE(tempEntries(), QStringList());
    }

    void workbookSavedOver_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<bool>("kept");
        QTest::newRow("in place, same size") << "in place" << true;
        QTest::newRow("in place, longer") << "longer" << true;
        QTest::newRow("a new file renamed over it") << "renamed" << true;
        // Only the last row removes the workbook. A new file with the same bytes counts as the
        // export's, while any change in the bytes makes it the user's.
        QTest::newRow("the same bytes renamed over it") << "same bytes" << false;
    }

    // The spreadsheet application saves where it found the workbook: a workbook that holds
    // anything but what the export wrote is the user's work, and stays from then on.
    void workbookSavedOver()
    {
        QFETCH(QString, save);
        QFETCH(bool, kept);
        List grid;
        makeReport(grid);
        grid.setExportHooks(m_export.get());
        grid.exporttoexcel();
        const QString workbook = m_export->lastWorkbook();
        QVERIFY(QFileInfo::exists(workbook));
        QFile file(workbook);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        if (save == QLatin1String("in place")) {
            // The lowest bit of the middle byte is flipped, keeping the size the same.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(bytes), bytes.size());
        } else if (save == QLatin1String("longer")) {
            // After readAll the position is at the end, so the write appends four bytes.
            QVERIFY(file.write("more") == 4);
        } else {
            if (save == QLatin1String("renamed")) bytes.append("more");
            const QString saved = workbook + QStringLiteral(".saving");
            QFile other(saved);
            QVERIFY(other.open(QIODevice::WriteOnly));
            QCOMPARE(other.write(bytes), bytes.size());
            other.close();
            std::error_code error;
            // The new file replaces the workbook by rename, the way saving through a temporary
            // file does.
            std::filesystem::rename(saved.toStdString(), workbook.toStdString(), error);
            QVERIFY(!error);
        }
        file.close();

        // The count from this first call is not checked. Only what remains afterwards is.
        ExportedWorkbooks::removeEarlier();
        // Since hidden entries are listed, a kept workbook is left without its note.
        QCOMPARE(tempEntries(), kept ? QStringList{QFileInfo(workbook).fileName()} : QStringList());
        // A second call finds nothing to remove, so a kept workbook stays from then on.
        QCOMPARE(ExportedWorkbooks::removeEarlier(), 0);
        QCOMPARE(QFileInfo::exists(workbook), kept);
    }

    void importReadsTheExport()
    {
        List source;
        makeReport(source);
        source.setExportHooks(m_export.get());
        source.exporttoexcel();
        QCOMPARE(openedWith().size(), 1);

        List grid;
        makeReport(grid);
        grid.ClearEntireList();
        for (int c = 2; c <= 6; ++c)
            grid.AddColumn(0, 60);
        // Five rows by six columns, with B2 set, a cell the export leaves empty.
        grid.AddMoreThanOneRow(4);
        grid.ChangeItem(2, 2, QStringLiteral("kept"));
        // Undo history is cleared so that the count below reflects the import alone.
        grid.ClearUndoRedo();
        grid.setExportHooks(m_export.get());
        // The second argument is how many sheet rows to read.
        grid.importexcel(openedWith().first(), 4);
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 6; ++c) {
                const QString ref = WorkbookWriter::columnLetters(c) + QString::number(r);
                // Every cell matches the exported report, except B2, which keeps the grid's own
                // text because that sheet cell is empty.
                QCOMPARE(grid.GetItem(r, c),
                         r == 2 && c == 2 ? QStringLiteral("kept") : ReportCells.value(ref));
            }
        // The import leaves no undo entries.
        QCOMPARE(grid.UndoLogCount(), 0);
    }

    // A workbook of another program: shared strings, numbers, truth values, a second sheet.
    void importReadsAnotherWorkbook()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("other.xlsx")));
        // libxlsxwriter writes strings as shared strings, unlike the export's inline ones.
        lxw_workbook *workbook = workbook_new(path.constData());
        lxw_worksheet *first = workbook_add_worksheet(workbook, "Data");
        lxw_worksheet *second = workbook_add_worksheet(workbook, "Other");
        worksheet_write_string(first, 0, 0, "Rent", nullptr);
        worksheet_write_number(first, 0, 1, 700.25, nullptr);
        worksheet_write_boolean(first, 1, 2, 1, nullptr);
        // The zero-based columns 31 and 32 are AF and AG, that is grid columns 32 and 33.
        worksheet_write_string(first, 1, 31, "AF cell", nullptr);
        worksheet_write_string(first, 1, 32, "AG cell", nullptr);
        worksheet_write_string(first, 3, 0, "row 4", nullptr);
        // The second sheet has its own A1, which must not overwrite the first sheet's "Rent".
        worksheet_write_string(second, 0, 0, "not this sheet", nullptr);
        // workbook_close writes the file and frees the workbook.
        QCOMPARE(workbook_close(workbook), LXW_NO_ERROR);

        List grid;
        // One column plus 32 added gives 33, so the grid does have a column for AG.
        for (int c = 2; c <= 33; ++c)
            grid.AddColumn(0, 40);
        grid.AddMoreThanOneRow(5);
        grid.setExportHooks(m_export.get());
        grid.importexcel(QFile::decodeName(path), 3);
        QCOMPARE(grid.GetItem(1, 1), QStringLiteral("Rent"));
        // The number reads back as "700.25" and the true value as "TRUE".
        QCOMPARE(grid.GetItem(1, 2), QStringLiteral("700.25"));
        QCOMPARE(grid.GetItem(2, 3), QStringLiteral("TRUE"));
        QCOMPARE(grid.cellAt(2, 32).Text, QStringLiteral("AF cell"));
        // Even though the grid has the column, AG stays empty: the import stops at AF.
        QCOMPARE(grid.cellAt(2, 33).Text, QString());
        // Row 4 is beyond the rows asked for.
        QCOMPARE(grid.GetItem(4, 1), QString());
    }

    void importPassesOverWhatIsNoWorkbook_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Plain text and an empty file, each named as an .xlsx.
        QTest::newRow("text") << QByteArray("not a workbook");
        QTest::newRow("empty") << QByteArray();
    }

    void importPassesOverWhatIsNoWorkbook()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.xlsx"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        List grid;
        grid.ChangeItem(1, 1, QStringLiteral("kept"));
        grid.setExportHooks(m_export.get());
        grid.importexcel(path, 10);
        // A path with no file behind it is treated the same way.
        grid.importexcel(dir.filePath(QStringLiteral("missing.xlsx")), 10);
        QCOMPARE(grid.GetItem(1, 1), QStringLiteral("kept"));
        // None of these change the grid or show a message.
        QVERIFY(prompter().messages.isEmpty());
    }
};

// QTEST_MAIN builds the application that the settings window and widgets need.
QTEST_MAIN(TestSpreadsheetExport)
#include "test_spreadsheet_export.moc"
