#include "app/PenvaraProgram.h"
#include "lock/ProgramLock.h"
#include "platform/FolderHands.h"
#include "shell/AppFolders.h"
#include "shell/ProgramFolder.h"
#include "shell/SpreadsheetProbe.h"
#include "support/DataFileMaker.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchDisk.h"
#include "support/StandInUser.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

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
            QVERIFY(prompter.last().text.contains(
                home + QStringLiteral("/Money:\na file stands there, not a folder.")));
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

    // A program folder where the data file cannot be kept is named at once, with the folder or
    // file that stops it, where a link leads it, the system's first reason and what mends it:
    // one message, before the lock, a welcome or a password window, and the start ends. What is
    // the user's own he is told to open to himself; what lies in another's folder, nothing.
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
                   "To mend it, run\n\nchmod u+rwx {out}/shut\n\nand start Penvara again.";
        QTest::newRow("the data file a link into a read-only folder of his")
            << "data link"
            << cannot +
                   "data file\n\n{home}/System/Vok/0.pnvr (a link to {out}/shut/money.pnvr)\n\ncould not "
                   "be made. " +
                   denied + "To mend it, run\n\nchmod u+rwx {out}/shut\n\nand start Penvara again.";
        QTest::newRow("the data file a link into a folder of root's")
            << "data link, root's"
            << cannot +
                   "data file\n\n{home}/System/Vok/0.pnvr (a link to {roots}/money.pnvr)\n\ncould "
                   "not be made. " +
                   denied + "Once you may write there, start Penvara again.";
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
            if (made.startsWith(QLatin1String("data link"))) {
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
