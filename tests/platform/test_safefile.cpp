#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {
int failingSync(int)
{
    errno = EIO;
    return -1;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr QFileDevice::Permissions UserOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadUser | QFileDevice::WriteUser;
} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("0.pnvr")); }

private slots:
    void cleanup()
    {
        SafeFile::setSyncFunction(nullptr);
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void writesTheWholeContentForTheUserOnly_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("over a file readable by all") << true;
    }

    void writesTheWholeContentForTheUserOnly()
    {
        QFETCH(bool, existing);
        if (existing) {
            QVERIFY(writeFileWhole(path(), "old"));
            QVERIFY(QFile::setPermissions(path(), UserOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        QVERIFY(writeFileWhole(path(), "new\r\n"));
        QCOMPARE(readAll(path()), QByteArray("new\r\n"));
        QCOMPARE(QFile::permissions(path()), UserOnly);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("0.pnvr")});
    }

    void streamedWritesArriveOnlyAtCommit()
    {
        QVERIFY(writeFileWhole(path(), "old"));
        {
            SafeFile file(path());
            QVERIFY(file.open());
            QVERIFY(file.write("part one, "));
            QCOMPARE(readAll(path()), QByteArray("old"));
            QVERIFY(file.write("part two"));
            QVERIFY(file.commit());
        }
        QCOMPARE(readAll(path()), QByteArray("part one, part two"));

        {
            SafeFile abandoned(path());
            QVERIFY(abandoned.open());
            QVERIFY(abandoned.write("never kept"));
        }
        QCOMPARE(readAll(path()), QByteArray("part one, part two"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("0.pnvr")});
    }

    void aFailedSyncIsAFailedWrite()
    {
        QVERIFY(writeFileWhole(path(), "kept"));
        SafeFile::setSyncFunction(failingSync);
        QVERIFY(!writeFileWhole(path(), "not on the disk"));
        QCOMPARE(readAll(path()), QByteArray("kept"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("0.pnvr")});
        QVERIFY(!writeFileWhole(m_dir.filePath(QStringLiteral("new.pvbk")), "x"));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("new.pvbk"))));
    }

    void anUnwritablePlaceFails()
    {
        QVERIFY(!writeFileWhole(m_dir.filePath(QStringLiteral("no/such/folder/x")), "x"));
        QVERIFY(QDir().mkpath(path()));
        QVERIFY(!writeFileWhole(path(), "x"));
        QVERIFY(QFileInfo(path()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safefile.moc"
