#include "app/PenvaraProgram.h"
#include "grid/List.h"
#include "lock/ProgramLock.h"
#include "output/ReportFile.h"
#include "output/ui/ReportFileActions.h"
#include "platform/FileOwner.h"
#include "platform/FolderHands.h"
#include "shell/AppFolders.h"
#include "shell/BackupFile.h"
#include "shell/DataFileWriter.h"
#include "shell/DataGridLayout.h"
#include "shell/ProgramFolder.h"
#include "shell/SpreadsheetProbe.h"
#include "shell/UsableFolders.h"
#include "shell/ui/frmBackup.h"
#include "shell/ui/frmPassword.h"
#include "support/DataFileMaker.h"
#include "support/EverydayLinks.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchDisk.h"
#include "support/StandInUser.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <grp.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace dfm = datafilemaker;

namespace {
// Every file and folder below `folder`: its path, with its size, time and content for a file.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString entry = info.filePath();
        if (info.isFile()) {
            QFile file(info.filePath());
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            entry += QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ') +
                     info.lastModified().toString(Qt::ISODateWithMs) + QLatin1Char(' ') +
                     QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        }
        entries << entry;
    }
    entries.sort();
    return entries;
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs the program on $PENVARA_HOME; a start that goes on to wait in the event loop is ended
// there with 99.
int runEnded(Prompter *prompter)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    return PenvaraProgram::run(prompter);
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

struct Look
{
    uid_t uid = 0;
    mode_t mode = 0;
    QByteArray digest;
    bool operator==(const Look &) const = default;
};

// Every file and folder in `folder`, and itself, as it stands: its owner, mode and, for a file,
// its content. Links met on the way are not followed.
QMap<QString, Look> looksIn(const QString &folder)
{
    QMap<QString, Look> looks;
    QStringList paths{folder};
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        paths << it.next();
    for (const QString &path : paths) {
        struct stat status;
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) continue;
        Look look{status.st_uid, mode_t(status.st_mode & 07777), {}};
        QFile file(path);
        if (S_ISREG(status.st_mode) && file.open(QIODevice::ReadOnly))
            look.digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        looks[path] = look;
    }
    return looks;
}

// Runs `command` through the shell as the ordinary user, or where `asRoot`, as the tests' own
// user; gives its exit code and what it printed.
std::pair<int, QString> shell(const QString &command, bool asRoot = false)
{
    QProcess sh;
    sh.setWorkingDirectory(QStringLiteral("/"));
    if (OrdinaryUser::standsIn() && !asRoot) {
        const uid_t uid = uid_t(OrdinaryUser::uid());
        const gid_t gid = gid_t(OrdinaryUser::gid());
        sh.setChildProcessModifier([uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(127);
        });
    }
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!sh.waitForFinished(30000)) return {-1, QString()};
    return {sh.exitCode(), QString::fromLocal8Bit(sh.readAllStandardOutput() + sh.readAllStandardError())};
}

// The commands a message asks the user to type: the lines of the block after its "run".
QStringList commandsIn(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1String(" run\n\n"));
    if (at < 0) return {};
    return text.mid(at + 6).section(QStringLiteral("\n\n"), 0, 0).split(QLatin1Char('\n'));
}
} // namespace

class TestPenvaraProgram : public QObject
{
    Q_OBJECT

public:
    // Before the application and its threads: the small disks are mounted in namespaces of
    // this program's own.
    static void initMain() { ScratchDisk::enterOwnNamespace(); }

private slots:
    void initTestCase()
    {
        // Root's start on a folder in another user's hands becomes that user for good, which
        // this process must not: that start is shown in a process of its own elsewhere.
        if (::geteuid() == 0 && !FolderHands::judge(ProgramFolder::path(), {}, {}, false).rootsAlone())
            QSKIP("the test folder lies in another's hands, where a start as root becomes him or refuses");
    }

    // A second start on a program folder where a copy runs says so and ends: it removes none of
    // the running copy's files (its save's temporary file, the workbook the spreadsheet
    // application reads) and reads, makes and writes nothing.
    void secondStartTouchesNothing()
    {
        const QString home = testhome::fresh();
        SpreadsheetProbe::setCheck([] { return false; });
        for (const char *folder : {"System/Temp", "System/Vok/Reports", "System/Vok/Backups", "System/UVEN"})
            QVERIFY(QDir(home).mkpath(QLatin1String(folder)));
        QVERIFY(dfm::write(ProgramFolder::dataFile(), dfm::passwordHash(QStringLiteral("pw")),
                           QStringLiteral("10")));
        put(home + QStringLiteral("/System/Vok/.0.pnvr.penvara-save-aB3dE9"), "being saved");
        put(home + QStringLiteral("/System/Temp/Penvara Report Xy12Zq.xlsx"), "being read");
        put(home + QStringLiteral("/System/Temp/1000.tmp"), "scratch");

        ProgramLock running(home);
        QCOMPARE(running.take(), ProgramLock::Result::Taken);
        const QStringList before = snapshot(home);

        RecordingPrompter prompter;
        // A start that went on would wait in the event loop for the password: this ends it.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        const int code = PenvaraProgram::run(&prompter);
        guard.stop();

        QCOMPARE(code, 1);
        QCOMPARE(prompter.texts(), QStringList(QStringLiteral("Penvara is already running.")));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Information);
        QVERIFY(prompter.last().title.isEmpty()); // the program title
        QCOMPARE(snapshot(home), before);
        QVERIFY(running.held());
        SpreadsheetProbe::setCheck({});
    }

    // A start that finds its data file in another copy's hands ends before its start-up clears
    // anything away: a copy on another program folder whose data file is a link to the same
    // file, and a copy on another computer that the user leaves its lock to.
    void startLeftToAnotherCopyTouchesNothing_data()
    {
        QTest::addColumn<bool>("otherComputer");
        QTest::addColumn<QString>("told");

        QTest::newRow("program folder sharing the data file")
            << false << QStringLiteral("Penvara is already running.");
        QTest::newRow("other computer, left to it")
            << true << QStringLiteral("Take it over and start Penvara here?");
    }

    void startLeftToAnotherCopyTouchesNothing()
    {
        QFETCH(bool, otherComputer);
        QFETCH(QString, told);
        const QString home = testhome::fresh();
        SpreadsheetProbe::setCheck([] { return false; });
        QTemporaryDir kept;
        QTemporaryDir otherFolder;
        const QString shared = kept.path() + QStringLiteral("/Money.pnvr");
        QVERIFY(dfm::write(shared, dfm::passwordHash(QStringLiteral("pw")), QStringLiteral("10")));
        for (const QString &folder : {home, otherFolder.path()}) {
            for (const char *sub : {"System/Temp", "System/Vok/Reports", "System/Vok/Backups", "System/UVEN"})
                QVERIFY(QDir(folder).mkpath(QLatin1String(sub)));
            QVERIFY(QFile::link(shared, folder + QStringLiteral("/System/Vok/0.pnvr")));
        }
        // The running copy's save in progress, beside the file it replaces, and its workbook.
        put(kept.path() + QStringLiteral("/.Money.pnvr.penvara-save-aB3dE9"), "being saved");
        put(home + QStringLiteral("/System/Temp/Penvara Report Xy12Zq.xlsx"), "being read");

        ProgramLock running(otherFolder.path());
        if (otherComputer) {
            put(shared + QStringLiteral(".lock"), "4242\nPenvara\nlaptop-upstairs\n0123456789abcdef\n\n");
        } else {
            QCOMPARE(running.take(), ProgramLock::Result::Taken);
        }
        const QStringList before = snapshot(home) + snapshot(kept.path());

        RecordingPrompter prompter;
        prompter.answer(Prompter::Answer::No);
        const int code = runEnded(&prompter);

        QCOMPARE(code, 1);
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.last().text.endsWith(told), qPrintable(prompter.last().text));
        QCOMPARE(snapshot(home) + snapshot(kept.path()), before);
        SpreadsheetProbe::setCheck({});
    }

    // A PENVARA_HOME not made yet is made, folders above it too, and the first run goes on in
    // it; one that cannot be made is named, with why, before anything is asked.
    void startOnAProgramFolderNotMadeYet_data()
    {
        QTest::addColumn<bool>("blocked"); // a file where a folder above it would be
        QTest::newRow("made") << false;
        QTest::newRow("cannot be made") << true;
    }

    void startOnAProgramFolderNotMadeYet()
    {
        QFETCH(bool, blocked);
        const QString home = testhome::fresh();
        SpreadsheetProbe::setCheck([] { return false; });
        if (blocked) put(home + QStringLiteral("/Money"), "the user's");
        const QString given = home + QStringLiteral("/Money/Penvara");
        qputenv("PENVARA_HOME", given.toUtf8());

        RecordingPrompter prompter;
        const int code = runEnded(&prompter);
        qputenv("PENVARA_HOME", home.toUtf8());
        SpreadsheetProbe::setCheck({});

        QVERIFY(!prompter.messages.isEmpty());
        if (blocked) {
            QCOMPARE(code, 1);
            QCOMPARE(prompter.messages.size(), 1);
            QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
            QVERIFY2(prompter.last().text.contains(given + QLatin1Char('\n')),
                     qPrintable(prompter.last().text));
            QVERIFY2(prompter.last().text.contains(testhome::stopNamed(home + QStringLiteral("/Money")) +
                                                   QStringLiteral(":\na file stands there, not a folder.")),
                     qPrintable(prompter.last().text));
            // Nothing is made.
            QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList(QStringLiteral("Money")));
            QVERIFY(QFileInfo(home + QStringLiteral("/Money")).isFile());
        } else {
            QCOMPARE(code, 99);
            QVERIFY2(prompter.messages.first().text.startsWith(QStringLiteral("Welcome to Penvara")),
                     qPrintable(prompter.messages.first().text));
            QCOMPARE(prompter.messages.size(), 1);
            QVERIFY(QFileInfo(given + QStringLiteral("/System/Vok/0.pnvr")).isFile());
            QVERIFY(QFileInfo(given + QStringLiteral("/System/Vok/Backups")).isDir());
        }
    }

    // A data file that is a link, as users make them, is the data Penvara starts on and saves to:
    // the start goes on, its lock lies beside the file the link leads to, and a change lands there.
    void startsOnTheDataFileItsLinkLeadsTo_data() { everydaylinks::addRows(); }
    void startsOnTheDataFileItsLinkLeadsTo()
    {
        QFETCH(QString, link);
        QFETCH(QString, real);
        const QString home = testhome::fresh();
        QVERIFY(everydaylinks::make(home, link));
        QVERIFY(dfm::write(home + real, dfm::passwordHash(QStringLiteral("pw")), QStringLiteral("10")));
        const QString linked = QFileInfo(ProgramFolder::dataFile()).symLinkTarget();

        QCOMPARE(UsableFolders::refusal(), QString());
        ProgramLock lock(home);
        QCOMPARE(lock.take(), ProgramLock::Result::Taken);
        QCOMPARE(lock.heldFile(), everydaylinks::really(home + real + QStringLiteral(".lock")));
        {
            RecordingPrompter prompter;
            PenvaraProgram program(nullptr, [](int) {});
            program.start();
            QVERIFY(program.passwordWindow()->isVisible());
            program.passwordWindow()->Text1->setText(QStringLiteral("pw"));
            program.passwordWindow()->lblSaveSetup_Click();
            List &grid = program.dataGrid();
            grid.ChangeItem(DataGridLayout::TotalIncomeRow, DataGridLayout::ValueColumn,
                            QStringLiteral("1200"));
            QVERIFY(DataFileWriter::save(grid));
            QCOMPARE(prompter.texts(), QStringList());
        }
        List saved;
        QCOMPARE(saved.OpenFile(home + real), ListLoadResult::Loaded);
        QCOMPARE(saved.GetItem(DataGridLayout::TotalIncomeRow, DataGridLayout::ValueColumn),
                 QStringLiteral("1200"));
        QCOMPARE(QFileInfo(ProgramFolder::dataFile()).symLinkTarget(), linked);
        // Nothing is made where the link stands, nor anywhere but beside the file it leads to.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/real.pnvr.lock")));
        QCOMPARE(
            QDir(home + QStringLiteral("/System/Vok")).entryList(QDir::Files | QDir::Hidden | QDir::System),
            everydaylinks::besideData(real, {QStringLiteral("real.pnvr.lock")}));
    }

    // A program folder where the data file cannot be kept is named at once, with the folder or
    // file that stops it, where a link leads it, the system's first reason and what mends it:
    // one message, before the lock, a welcome or a password window, and the start ends. What is
    // the user's own in his program folder he is told to open to himself; a link out of it, to
    // put aside.
    void unusableProgramFolderIsNamedAtOnce_data()
    {
        QTest::addColumn<QString>("made");
        // {home}: the program folder, {out}: a folder of the user's beside it, {roots}: a folder of
        // root's that only root may write
        QTest::addColumn<QString>("said");
        const QString cannot = QStringLiteral("Penvara cannot keep your data: the ");
        const QString denied = QStringLiteral("The system says: Permission denied. ");
        QTest::newRow("his program folder, 0555")
            << "home 0555"
            << cannot + "folder\n\n{home}/System\n\ncould not be made. " + denied +
                   "To mend it, run\n\nchmod u+rwx {home}\n\nand start Penvara again.";
        QTest::newRow("his folders, all made read-only")
            << "all a-w"
            << cannot + "folder\n\n{home}/System/Vok\n\ncannot be written. " + denied +
                   "To mend it, run\n\nchmod -R u+rwX {home}/System\n\nand start Penvara again.";
        QTest::newRow("System/Vok a link to a read-only folder of his")
            << "Vok link"
            << cannot + "folder\n\n{home}/System/Vok (a link to {out}/shut)\n\ncannot be written. " + denied +
                   "{home}/System/Vok is a link that leads out of your program folder, to {out}/shut. To put "
                   "the link aside, run\n\nmv {home}/System/Vok {home}/System/Vok.aside\n\nand start Penvara "
                   "again.";
        QTest::newRow("the data file a link into a read-only folder of his")
            << "data link"
            << cannot +
                   "data file\n\n{home}/System/Vok/0.pnvr (a link to {out}/shut/money.pnvr)\n\ncould not "
                   "be made. " +
                   denied +
                   "{home}/System/Vok/0.pnvr is a link that leads out of your program folder, to "
                   "{out}/shut/money.pnvr, which is not there. To put the link aside, run\n\nmv "
                   "{home}/System/Vok/0.pnvr {home}/System/Vok/0.pnvr.aside\n\nand start Penvara again.";
        QTest::newRow("the data file a link into a folder of root's")
            << "data link, root's"
            << cannot +
                   "data file\n\n{home}/System/Vok/0.pnvr (a link to {roots}/money.pnvr)\n\ncould "
                   "not be made. " +
                   denied +
                   "{home}/System/Vok/0.pnvr is a link that leads out of your program folder, to "
                   "{roots}/money.pnvr, which is not there. To put the link aside, run\n\nmv "
                   "{home}/System/Vok/0.pnvr {home}/System/Vok/0.pnvr.aside\n\nand start Penvara again.";
        // The system stops at the file on the link's way: nothing is made beside the link instead.
        QTest::newRow("the data file a link up from a file")
            << "data link through a file"
            << cannot +
                   "data file\n\n{home}/System/Vok/0.pnvr (a link to {home}/System/Vok/f)\n\ncannot be "
                   "reached. The system says: Not a directory. Once the folder it belongs in is there, start "
                   "Penvara again.";
        // The system stops at the folder it may not search, not at the name beyond it.
        QTest::newRow("the data file a link up from a folder he may not search")
            << "data link through a closed folder"
            << cannot +
                   "data file\n\n{home}/System/Vok/0.pnvr (a link to {home}/System/Vok/closed)\n\ncannot "
                   "be reached. " +
                   denied + "To mend it, run\n\nchmod -R u+rwX {home}/System\n\nand start Penvara again.";
        QTest::newRow("a read-only file system")
            << "read-only disk"
            << cannot +
                   "folder\n\n{home}/System\n\ncould not be made. The system says: Read-only file system. "
                   "Make that disk writable and start Penvara again.";
    }

    void unusableProgramFolderIsNamedAtOnce()
    {
        QFETCH(QString, made);
        QFETCH(QString, said);
        const bool roots = made.endsWith(QLatin1String("root's"));
        const bool readOnlyDisk = made == QLatin1String("read-only disk");
        if (const QString why = UsersHome::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        if (roots && !OrdinaryUser::standsIn()) QSKIP("only root can make a folder of another user's here");
        std::optional<ScratchDisk> disk;
        if (readOnlyDisk && !disk.emplace().missing().isEmpty()) QSKIP(qPrintable(disk->missing()));
        SpreadsheetProbe::setCheck([] { return false; });
        // On the disk the start runs as the tests do, in a folder of their own: root's start on
        // another user's folder would become him for good.
        const UsersHome base;
        QVERIFY(base.ready());
        const QString home = (disk ? disk->path() : base.path()) + QStringLiteral("/Penvara");
        const QString out = base.path() + QStringLiteral("/out");
        if (disk) QVERIFY(QDir().mkpath(home));
        qputenv("PENVARA_HOME", QFile::encodeName(home));
        QTemporaryDir rootsFolder(openTemporaryBase() + QStringLiteral("/penvara-roots-XXXXXX"));
        QVERIFY(rootsFolder.isValid() && setMode(rootsFolder.path(), 0755));
        {
            const OrdinaryUser asUser;
            QVERIFY(asUser.ready());
            if (!disk) QVERIFY(QDir().mkpath(home));
            QVERIFY(QDir().mkpath(out + QStringLiteral("/shut")));
            QVERIFY(setMode(out + QStringLiteral("/shut"), 0555));
            if (made == QLatin1String("home 0555")) QVERIFY(setMode(home, 0555));
            if (made == QLatin1String("all a-w")) {
                for (const QString &folder : AppFolders::folders())
                    QVERIFY(QDir().mkpath(home + folder));
                QVERIFY(dfm::write(ProgramFolder::dataFile(), dfm::passwordHash(QStringLiteral("pw")),
                                   QStringLiteral("10")));
                QVERIFY(setMode(ProgramFolder::dataFile(), 0444));
                for (auto folder = AppFolders::folders().crbegin(); folder != AppFolders::folders().crend();
                     ++folder)
                    QVERIFY(setMode(home + *folder, 0555));
                QVERIFY(setMode(home, 0555));
            }
            if (made == QLatin1String("Vok link")) {
                QVERIFY(QDir().mkpath(home + QStringLiteral("/System")));
                QVERIFY(QFile::link(out + QStringLiteral("/shut"), home + QStringLiteral("/System/Vok")));
            }
            if (made == QLatin1String("data link through a file")) {
                QVERIFY(QDir().mkpath(home + QStringLiteral("/System/Vok")));
                QVERIFY(dfm::write(home + QStringLiteral("/System/Vok/f"), QString(), QStringLiteral("1")));
                QVERIFY(QFile::link(QStringLiteral("f/../real.pnvr"), ProgramFolder::dataFile()));
            } else if (made == QLatin1String("data link through a closed folder")) {
                QVERIFY(QDir().mkpath(home + QStringLiteral("/System/Vok/closed")));
                QVERIFY(setMode(home + QStringLiteral("/System/Vok/closed"), 0600));
                QVERIFY(QFile::link(QStringLiteral("closed/../real.pnvr"), ProgramFolder::dataFile()));
            } else if (made.startsWith(QLatin1String("data link"))) {
                QVERIFY(QDir().mkpath(home + QStringLiteral("/System/Vok")));
                QVERIFY(QFile::link((roots ? rootsFolder.path() : out + QStringLiteral("/shut")) +
                                        QStringLiteral("/money.pnvr"),
                                    ProgramFolder::dataFile()));
            }
        }
        if (disk) QVERIFY(disk->makeReadOnly());

        RecordingPrompter prompter;
        int code = 0;
        {
            std::optional<OrdinaryUser> asUser;
            // Root is stopped by a disk that may only be read as much as anyone.
            if (!readOnlyDisk) QVERIFY(asUser.emplace().ready());
            code = runEnded(&prompter);
        }
        SpreadsheetProbe::setCheck({});

        QCOMPARE(code, 1);
        QCOMPARE(prompter.texts(), QStringList(said.replace(QLatin1String("{home}"), home)
                                                   .replace(QLatin1String("{out}"), out)
                                                   .replace(QLatin1String("{roots}"), rootsFolder.path())));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
        QVERIFY(QDir(rootsFolder.path())
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QCOMPARE(QDir(home + QStringLiteral("/System/Vok")).entryList({QStringLiteral("real.pnvr*")}),
                 QStringList());
    }

    // What a link or another name the user's program folder holds leads to is named, and nothing
    // a message tells him to type reaches it: each refusal at the start, a backup and a report
    // names his path, where a link leads and the system's reason, and every command it gives,
    // typed as given, leaves root's files elsewhere with their owner, mode and bytes, after which
    // the start goes on and the write succeeds.
    void everyCommandGivenStaysInHisFolder_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("what");
        for (const char *where : {"data file", "backup", "report"})
            for (const char *what : {"link to root's", "link to nothing", "hard link to root's",
                                     "link to his own", "root's folder"})
                QTest::addRow("%s, %s", where, what)
                    << QString::fromLatin1(where) << QString::fromLatin1(what);
    }

    void everyCommandGivenStaysInHisFolder()
    {
        QFETCH(QString, where);
        QFETCH(QString, what);
        if (const QString why = UsersHome::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        if (what != QLatin1String("link to his own") && !OrdinaryUser::standsIn())
            QSKIP("only root can make the files of another user's that the user's folder leads to");
        SpreadsheetProbe::setCheck([] { return false; });
        const UsersHome home;
        QVERIFY(home.ready());
        QTemporaryDir roots(openTemporaryBase() + QStringLiteral("/penvara-roots-XXXXXX"));
        QTemporaryDir users(openTemporaryBase() + QStringLiteral("/penvara-users-XXXXXX"));
        QVERIFY(roots.isValid() && setMode(roots.path(), 0755) && users.isValid() &&
                setMode(users.path(), 0755));
        QVERIFY(OrdinaryUser::own({users.path()}));
        const QString shadow = roots.filePath(QStringLiteral("shadow"));
        const QString passwd = roots.filePath(QStringLiteral("passwd"));
        put(shadow, "root:*:19000:0:99999:7:::\n");
        put(passwd, "root:x:0:0:root:/root:/bin/bash\n");
        QVERIFY(setMode(shadow, 0600));
        const QString place = ProgramFolder::file(
            where == QLatin1String("data file") ? QStringLiteral("/System/Vok/0.pnvr")
            : where == QLatin1String("backup")  ? QStringLiteral("/System/Vok/Backups/Monday.pvbk")
                                                : QStringLiteral("/System/Vok/Reports/balance.bal"));
        const QString folder = QFileInfo(place).path();
        const QString mine = users.filePath(QStringLiteral("money.pnvr"));
        {
            const OrdinaryUser asUser;
            QVERIFY(asUser.ready());
            for (const QString &relative : AppFolders::folders())
                QVERIFY(QDir().mkpath(home.path() + relative));
            QVERIFY(dfm::write(ProgramFolder::dataFile(), dfm::passwordHash(QStringLiteral("pw")),
                               QStringLiteral("10")));
            QVERIFY(dfm::write(mine, dfm::passwordHash(QStringLiteral("pw")), QStringLiteral("20")));
            QVERIFY(setMode(mine, 0444));
            if (where == QLatin1String("data file")) QVERIFY(QFile::remove(place));
            if (what == QLatin1String("link to root's")) QVERIFY(QFile::link(shadow, place));
            if (what == QLatin1String("link to nothing"))
                QVERIFY(QFile::link(roots.filePath(QStringLiteral("none.pnvr")), place));
            if (what == QLatin1String("link to his own")) QVERIFY(QFile::link(mine, place));
        }
        if (what == QLatin1String("hard link to root's"))
            QVERIFY(::link(QFile::encodeName(shadow).constData(), QFile::encodeName(place).constData()) == 0);
        // Left root's by a start as root of old, with root's data file in it where it is the
        // data's folder, and in it another name of a file of root's and a link to his folder.
        QString target;
        if (what == QLatin1String("root's folder")) {
            if (where == QLatin1String("data file")) {
                QVERIFY(dfm::write(place, dfm::passwordHash(QStringLiteral("pw")), QStringLiteral("30")));
                QVERIFY(::chown(QFile::encodeName(place).constData(), 0, 0) == 0 && setMode(place, 0600));
            }
            QVERIFY(::link(QFile::encodeName(passwd).constData(),
                           QFile::encodeName(folder + QStringLiteral("/old.pnvr")).constData()) == 0);
            QVERIFY(QFile::link(roots.path(), folder + QStringLiteral("/etc")));
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 0, 0) == 0 && setMode(folder, 0755));
        } else if (what != QLatin1String("hard link to root's")) {
            target = QFileInfo(place).symLinkTarget();
        }
        const QMap<QString, Look> before = looksIn(roots.path());
        const QMap<QString, Look> his = looksIn(users.path());

        // The refusal, and what it says.
        QString said;
        std::optional<int> code;
        QString user;
        {
            const OrdinaryUser asUser;
            QVERIFY(asUser.ready());
            user = FileOwner::processUser() + QLatin1Char(':') + FileOwner::processGroup();
            int error = 0;
            if (where == QLatin1String("data file")) {
                RecordingPrompter prompter;
                code = runEnded(&prompter);
                QCOMPARE(prompter.messages.size(), 1);
                said = prompter.last().text;
            } else if (where == QLatin1String("backup")) {
                QCOMPARE(BackupFile::save(ProgramFolder::dataFile(), place, &error),
                         BackupFile::Result::WriteFailed);
                said = frmBackup::deviceMessage(place, error);
            } else {
                QCOMPARE(ReportFile::write(place, ReportFile::balancePlainForm({"1/2/2026", "1", "2", "-1"}),
                                           &error),
                         ReportFile::WriteResult::Failed);
                said = ReportFileActions::writeFailedMessage(place, error);
            }
        }
        // A data file his start may read goes on beside the warning; any other ends it.
        if (code) QCOMPARE(*code == 99, what == QLatin1String("link to his own"));
        QVERIFY2(said.contains(place), qPrintable(said));
        if (!target.isEmpty())
            QVERIFY2(said.contains(place + QStringLiteral(" (a link to ") + target + QLatin1Char(')')),
                     qPrintable(said));
        // The system's reason, or, at the start's warning of what it may not use, that.
        QVERIFY2(said.contains(qt_error_string(EACCES)) ||
                     said.startsWith(QLatin1String("Penvara may not use these of its folders and files:")),
                 qPrintable(said));
        // The link out, or the file of several names, is named as such.
        if (what != QLatin1String("root's folder"))
            QVERIFY2(
                said.contains(
                    place +
                    (target.isEmpty()
                         ? QStringLiteral(" has 2 names")
                         : QStringLiteral(" is a link that leads out of your program folder, to ") + target)),
                qPrintable(said));

        // Every command, as the user would type it: sudo only to take back by name what lies in
        // his folder, is no link and has no other name.
        const QStringList commands = commandsIn(said);
        QVERIFY2(!commands.isEmpty(), qPrintable(said));
        const QString ownHome = QFileInfo(home.path()).canonicalFilePath();
        for (const QString &command : commands) {
            const QString sudo = QStringLiteral("sudo chown -h --from=root ") + user + QLatin1Char(' ');
            const bool asRoot = command.startsWith(QLatin1String("sudo "));
            if (asRoot) {
                QVERIFY2(command.startsWith(sudo), qPrintable(command));
                const auto [printed, words] =
                    shell(QStringLiteral("printf '%s\\n' ") + command.mid(sudo.size()));
                QCOMPARE(printed, 0);
                for (const QString &word : words.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                    struct stat status;
                    QVERIFY2(::lstat(QFile::encodeName(word).constData(), &status) == 0, qPrintable(word));
                    QVERIFY2(!S_ISLNK(status.st_mode) && (S_ISDIR(status.st_mode) || status.st_nlink == 1),
                             qPrintable(word));
                    QVERIFY2(QFileInfo(word).canonicalFilePath().startsWith(ownHome + QLatin1Char('/')),
                             qPrintable(word));
                }
            }
            const auto [exit, printed] = shell(asRoot ? command.mid(5) : command, asRoot);
            QVERIFY2(exit == 0, qPrintable(command + QLatin1Char('\n') + printed));
        }
        QCOMPARE(looksIn(roots.path()), before);
        QCOMPARE(looksIn(users.path()), his);

        // And the start goes on, the write succeeds.
        {
            const OrdinaryUser asUser;
            QVERIFY(asUser.ready());
            if (where == QLatin1String("data file")) {
                RecordingPrompter prompter;
                QCOMPARE(runEnded(&prompter), 99);
                for (const Prompter::Message &message : prompter.messages)
                    QVERIFY2(message.icon != Prompter::Icon::Critical &&
                                 message.icon != Prompter::Icon::Exclamation,
                             qPrintable(message.text));
            } else if (where == QLatin1String("backup")) {
                QCOMPARE(BackupFile::save(ProgramFolder::dataFile(), place), BackupFile::Result::Saved);
            } else {
                QCOMPARE(ReportFile::write(place, ReportFile::balancePlainForm({"1/2/2026", "1", "2", "-1"})),
                         ReportFile::WriteResult::Written);
            }
        }
        QCOMPARE(looksIn(roots.path()), before);
        QCOMPARE(looksIn(users.path()), his);
        SpreadsheetProbe::setCheck({});
    }

    // What stands in the lock's place and is no lock is named, and kept; the program then runs
    // without a lock rather than never again.
    void startGoesOnBesideAFolderInTheLocksPlace()
    {
        const QString home = testhome::fresh();
        SpreadsheetProbe::setCheck([] { return false; });
        QVERIFY(QDir(home).mkpath(QStringLiteral("System/Vok")));
        QVERIFY(dfm::write(ProgramFolder::dataFile(), dfm::passwordHash(QStringLiteral("pw")),
                           QStringLiteral("10")));
        const QString lock = ProgramFolder::dataFile() + QStringLiteral(".lock");
        QVERIFY(QDir().mkpath(lock));
        put(lock + QStringLiteral("/mine.txt"), "the user's");

        RecordingPrompter prompter;
        const int code = runEnded(&prompter);

        QCOMPARE(code, 99);
        QVERIFY(!prompter.messages.isEmpty());
        QVERIFY2(prompter.messages.first().text.contains(QStringLiteral("there is a folder.\n")),
                 qPrintable(prompter.messages.first().text));
        QVERIFY(prompter.messages.first().text.contains(lock + QLatin1Char('\n')));
        QCOMPARE(prompter.messages.first().icon, Prompter::Icon::Exclamation);
        QVERIFY(QFileInfo(lock).isDir());
        QVERIFY(QFileInfo::exists(lock + QStringLiteral("/mine.txt")));
        SpreadsheetProbe::setCheck({});
    }
};

QTEST_MAIN(TestPenvaraProgram)
#include "test_penvara_program.moc"
