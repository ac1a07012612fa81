#include "app/PenvaraProgram.h"
#include "lock/ProgramLock.h"
#include "platform/UserIdentity.h"
#include "shell/ProgramFolder.h"
#include "shell/SpreadsheetProbe.h"
#include "support/DataFileMaker.h"
#include "support/RecordingPrompter.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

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
} // namespace

class TestPenvaraProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Root's start on a folder in another user's hands becomes that user for good, which
        // this process must not: that start is shown in a process of its own elsewhere.
        if (::geteuid() == 0 && UserIdentity::folderUser(ProgramFolder::path()) != 0)
            QSKIP("the test folder lies in another user's hands, where a start as root becomes him");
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
