#include "shell/AppFolders.h"
#include "shell/DataFileRescue.h"
#include "shell/ProgramFolder.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QtTest>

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
};

QTEST_GUILESS_MAIN(TestFolders)
#include "test_folders.moc"
