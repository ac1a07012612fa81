#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {
std::atomic<int> g_dataSyncs{0};

int failingSync(int)
{
    errno = EIO;
    return -1;
}

// What the target held when its folder was synced.
QString g_target;
QByteArray g_targetAtFolderSync;
int recordingFolderSync(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode)) return failingSync(fd);
    QFile file(g_target);
    g_targetAtFolderSync = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    return ::fsync(fd);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr QFileDevice::Permissions UserOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
} // namespace

// Every fdatasync of this process, the Qt library's own included, is counted on its way to the C
// library.
extern "C" int fdatasync(int fd)
{
    ++g_dataSyncs;
    static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    return next(fd);
}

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
        SafeFile::setFolderSyncFunction(nullptr);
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
            QVERIFY(
                QFile::setPermissions(path(), UserOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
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

    // The data is synced once; the folder after the rename, so that the new name is on the disk
    // before the save counts as done.
    void syncsTheDataOnceAndTheFolderAfterTheRename()
    {
        QVERIFY(writeFileWhole(path(), "old"));
        g_target = path();
        g_targetAtFolderSync.clear();
        SafeFile::setFolderSyncFunction(recordingFolderSync);
        g_dataSyncs = 0;
        QVERIFY(writeFileWhole(path(), "new"));
        QCOMPARE(g_dataSyncs.load(), 1);
        QCOMPARE(g_targetAtFolderSync, QByteArray("new"));
    }

    void aFailedSyncIsAFailedWrite_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("data") << false;
        QTest::newRow("folder") << true;
    }
    void aFailedSyncIsAFailedWrite()
    {
        QFETCH(bool, folder);
        QVERIFY(writeFileWhole(path(), "kept"));
        if (folder)
            SafeFile::setFolderSyncFunction(failingSync);
        else
            SafeFile::setSyncFunction(failingSync);
        QVERIFY(!writeFileWhole(path(), "not on the disk"));
        // Past the rename the new name may or may not have reached the disk: either file is whole.
        if (!folder) QCOMPARE(readAll(path()), QByteArray("kept"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("0.pnvr")});
        QVERIFY(!writeFileWhole(m_dir.filePath(QStringLiteral("new.pvbk")), "x"));
        if (!folder) QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("new.pvbk"))));
    }

    // A data file kept elsewhere through a link is written there, and the link stays.
    void writesThroughALink()
    {
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere.pnvr"));
        QVERIFY(writeFileWhole(elsewhere, "old"));
        QVERIFY(QFile::link(elsewhere, path()));
        QVERIFY(writeFileWhole(path(), "new"));
        QVERIFY(QFileInfo(path()).isSymLink());
        QCOMPARE(readAll(elsewhere), QByteArray("new"));
        QCOMPARE(QFile::permissions(elsewhere), UserOnly);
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
