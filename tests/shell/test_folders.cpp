#include "shell/AppFolders.h"
#include "shell/DataFileRescue.h"
#include "shell/ProgramFolder.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Everything in `folder`, hidden names too.
QStringList sortedEntries(const QDir &folder)
{
    return sorted(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}
} // namespace

class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    void init() { testhome::fresh(); }

    void createsTheTreeAndAnEmptyDataFileOnce()
    {
        QVERIFY(AppFolders::CreateAppFolders().isEmpty());
        for (const QString &folder : AppFolders::folders())
            QVERIFY2(AppFolders::FolderExists(ProgramFolder::file(folder)), qPrintable(folder));
        QFileInfo data(ProgramFolder::dataFile());
        QVERIFY(data.isFile());
        QCOMPARE(data.size(), 0);
        QCOMPARE(data.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadUser | QFileDevice::WriteUser);

        // A second call keeps what is there.
        QFile f(ProgramFolder::dataFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept");
        f.close();
        AppFolders::CreateAppFolders();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("kept"));
    }

    void existenceTests()
    {
        const QString home = ProgramFolder::path();
        QVERIFY(AppFolders::FolderExists(home));
        QVERIFY(AppFolders::FolderExists(home + QLatin1Char('/')));
        QVERIFY(AppFolders::FileExists(home)); // a folder counts as found
        QVERIFY(!AppFolders::FolderExists(home + QStringLiteral("/nothing")));
        QVERIFY(!AppFolders::FileExists(home + QStringLiteral("/nothing")));
        QVERIFY(!AppFolders::FileExists(QString()));
    }

    void missingParentIsPassedOver()
    {
        // "System" is a file: nothing below it can be made, and nothing is reported.
        QFile blocker(ProgramFolder::file(QStringLiteral("/System")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AppFolders::CreateAppFolders();
        QVERIFY(!QFileInfo::exists(ProgramFolder::dataFile()));
    }

    void rescueKeepsTheFileUnderAStampedName()
    {
        AppFolders::CreateAppFolders();
        const QString data = ProgramFolder::dataFile();
        const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
        QVERIFY(DataFileRescue::keepInvalid(data, at).isEmpty()); // empty: nothing to keep
        for (int i = 0; i < 2; ++i) {
            QFile f(data);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("junk");
            f.close();
            const QString kept = DataFileRescue::keepInvalid(data, at);
            const QString expected =
                data + QStringLiteral(".invalid-20260102030405") + (i ? QStringLiteral("-2") : QString());
            QCOMPARE(kept, expected);
            QVERIFY(QFileInfo::exists(kept));
            QVERIFY(!QFileInfo::exists(data));
        }
    }

    void damagedFileIsCopiedWhole()
    {
        AppFolders::CreateAppFolders();
        const QString data = ProgramFolder::dataFile();
        const QByteArray bytes("\\\\1|#||A|50\r\n\\\\12\r\nkeep#0#000#1#1\r\nlast#0#000#1#1");
        QFile f(data);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
        const QString copy = DataFileRescue::keepDamaged(data, at);
        QCOMPARE(copy, data + QStringLiteral(".damaged-20260102030405"));
        QCOMPARE(DataFileRescue::keepDamaged(data, at), copy + QStringLiteral("-2"));
        for (const QString &path : {data, copy}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        }
        QCOMPARE(QFile::permissions(copy), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser);
        QVERIFY(DataFileRescue::keepDamaged(data + QStringLiteral(".gone"), at).isEmpty());
    }

    // A save killed between writing its temporary file and renaming it leaves a full copy
    // behind under the save's hidden, marked name; only such leftovers of the data file go,
    // never the kept copies, the user's own copies or other files.
    void saveLeftoversAreRemoved()
    {
        AppFolders::CreateAppFolders();
        const QString data = ProgramFolder::dataFile();
        const QDir vok = QFileInfo(data).absoluteDir();
        const QStringList leftovers = {QStringLiteral(".0.pnvr.penvara-save-aBcDeF"),
                                       QStringLiteral(".0.pnvr.penvara-save-Xy1234")};
        const QStringList kept = {QStringLiteral("0.pnvr"),
                                  QStringLiteral("0.pnvr.invalid-20260102030405"),
                                  QStringLiteral("0.pnvr.damaged-20260102030405"),
                                  QStringLiteral("0.pnvr.backup"),
                                  QStringLiteral("0.pnvr.before"),
                                  QStringLiteral("0.pnvr.aBcDeF"), // an earlier form of the name
                                  QStringLiteral("0.pnvr.penvara-save-abcdef"),
                                  QStringLiteral(".0.pnvr.penvara-save-abcde"),
                                  QStringLiteral(".0.pnvr.penvara-save-abcdefg"),
                                  QStringLiteral(".0.pnvr.penvara-save-ab-def"),
                                  QStringLiteral(".1.pnvr.penvara-save-abcdef"),
                                  QStringLiteral("Backups"),
                                  QStringLiteral("Reports")};
        for (const QString &name : leftovers + kept) {
            if (QFileInfo::exists(vok.filePath(name))) continue; // the folders and the data file
            QFile f(vok.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("copy");
        }
        QVERIFY(QDir().mkpath(vok.filePath(QStringLiteral("Backups/.0.pnvr.penvara-save-abcdef"))));
        QCOMPARE(DataFileRescue::removeSaveLeftovers(data), 2);
        QCOMPARE(sortedEntries(vok), sorted(kept));
        QVERIFY(QFileInfo(vok.filePath(QStringLiteral("Backups/.0.pnvr.penvara-save-abcdef"))).isDir());
    }

    // A data file that is a link is saved beside the file it links to, under that file's name:
    // a save killed there leaves its copy there, and only that form is removed.
    void saveLeftoversBesideTheLinkedFileAreRemoved()
    {
        AppFolders::CreateAppFolders();
        const QString data = ProgramFolder::dataFile();
        const QString elsewhere = ProgramFolder::file(QStringLiteral("/elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QDir target(elsewhere);
        QVERIFY(QFile::remove(data));
        QVERIFY(QFile::link(target.filePath(QStringLiteral("money.pnvr")), data));
        const QStringList leftovers = {QStringLiteral(".money.pnvr.penvara-save-aBcDeF"),
                                       QStringLiteral(".money.pnvr.penvara-save-Xy1234")};
        const QStringList kept = {QStringLiteral("money.pnvr"), QStringLiteral("other.txt"),
                                  QStringLiteral(".money.pnvr.penvara-save-abcdefg"),
                                  QStringLiteral(".other.pnvr.penvara-save-abcdef"),
                                  QStringLiteral(".0.pnvr.penvara-save-abcdef")};
        for (const QString &name : leftovers + kept) {
            QFile f(target.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("copy");
        }
        QCOMPARE(DataFileRescue::removeSaveLeftovers(data), 2);
        QCOMPARE(sortedEntries(target), sorted(kept));
        QVERIFY(QFileInfo(data).isSymLink());
    }

    // The restore starts the program again, and the upgrade its updater, in the program folder:
    // a folder given by a relative name must still lead there, not to an empty folder below it.
    // The program folder named by PENVARA_HOME is made with the folders above it; where it cannot
    // be, the user is told which folder stands in the way and why.
    void programFolderIsMadeWhereItCan_data()
    {
        QTest::addColumn<QString>("given");   // below the test's folder
        QTest::addColumn<QString>("blocker"); // a file put there first; empty: none
        QTest::addColumn<QString>("culprit"); // empty: the folder is made

        QTest::newRow("there already") << QString() << QString() << QString();
        QTest::newRow("not made yet, nor the folders above it")
            << QStringLiteral("/not/made/yet") << QString() << QString();
        QTest::newRow("a file above it")
            << QStringLiteral("/notes/made/yet") << QStringLiteral("/notes") << QStringLiteral("/notes");
        QTest::newRow("a file in its place")
            << QStringLiteral("/not/yet") << QStringLiteral("/not/yet") << QStringLiteral("/not/yet");
    }

    void programFolderIsMadeWhereItCan()
    {
        QFETCH(QString, given);
        QFETCH(QString, blocker);
        QFETCH(QString, culprit);
        const QString home = testhome::fresh();
        if (!blocker.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(home + blocker).path()));
            QFile file(home + blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        qputenv("PENVARA_HOME", (home + given).toUtf8());
        const QString told = ProgramFolder::make();
        const bool made = QFileInfo(home + given).isDir();
        qputenv("PENVARA_HOME", home.toUtf8());

        if (culprit.isEmpty()) {
            QCOMPARE(told, QString());
            QVERIFY(made);
        } else {
            QVERIFY(!made);
            const QString expected = QStringLiteral("Penvara keeps its files in the folder\n") + home +
                                     given +
                                     QStringLiteral("\nwhich is not there yet. Making it stopped at\n") +
                                     testhome::stopNamed(home + culprit) +
                                     QStringLiteral(":\na file stands there, not a folder.\n\n");
            QVERIFY2(told.startsWith(expected), qPrintable(told));
            QVERIFY(told.contains(QStringLiteral("PENVARA_HOME")));
        }
    }

    // main() settles it once; the getters only read, so that no thread ever reads the
    // environment while it is written.
    void relativeHomeNamesOneFolderWherever()
    {
        const QString home = testhome::fresh();
        const QString before = QDir::currentPath();
        QVERIFY(QDir(home).mkpath(QStringLiteral("rel")));
        QVERIFY(QDir::setCurrent(home));
        // The working folder as the system gives it: with every link on the way to it resolved.
        const QString here = QDir::currentPath();
        qputenv("PENVARA_HOME", "rel");
        const QString read = QFileInfo(ProgramFolder::dataFile()).absoluteFilePath();
        const QByteArray afterRead = qgetenv("PENVARA_HOME");
        ProgramFolder::settle();
        const QString first = QFileInfo(ProgramFolder::dataFile()).absoluteFilePath();
        const bool moved = QDir::setCurrent(ProgramFolder::path());
        const QString second = QFileInfo(ProgramFolder::dataFile()).absoluteFilePath();
        QDir::setCurrent(before);
        qputenv("PENVARA_HOME", home.toUtf8());
        QCOMPARE(afterRead, QByteArray("rel"));
        QCOMPARE(read, here + QStringLiteral("/rel/System/Vok/0.pnvr"));
        QVERIFY(moved);
        QCOMPARE(second, first);
        QCOMPARE(first, read);
    }
};

QTEST_GUILESS_MAIN(TestFolders)
#include "test_folders.moc"
