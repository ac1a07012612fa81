#include "lock/LockFile.h"
#include "lock/LockHolder.h"
#include "lock/LockTestHooks.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class TestLockFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_path = m_folder->filePath(QStringLiteral("0.pnvr.lock"));
    }
    // A lock file is held from the moment it is made, and goes with its holder's letting go: no
    // one finds it unheld in between, here or in another process.
    void heldWhileItIsThere()
    {
        const QString &path = m_path;
        LockFile lock(path);
        QCOMPARE(lock.make("1\n"), LockFile::Outcome::Made);
        QVERIFY(lock.held());
        QCOMPARE(LockHolder().of(path), LockHolder::Verdict::Someone);
        LockFile second(path);
        QCOMPARE(second.make("2\n"), LockFile::Outcome::Exists);
        lock.release();
        QVERIFY(!lock.held());
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(second.make("2\n"), LockFile::Outcome::Made);
    }

    // Another start that took this lock for a killed copy's may have removed it and made its own
    // in its place: letting go leaves that one where it is.
    void lettingGoLeavesAnothersInItsPlace()
    {
        const QString &path = m_path;
        LockFile lock(path);
        QCOMPARE(lock.make("1\n"), LockFile::Outcome::Made);
        QVERIFY(QFile::remove(path));
        LockFile another(path);
        QCOMPARE(another.make("2\n"), LockFile::Outcome::Made);
        lock.release();
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(LockHolder().of(path), LockHolder::Verdict::Someone);
    }

    // Between a lock's making and its locking another start may take it for a killed copy's
    // and remove it, or anyone may hold it locked: the maker neither counts a removed file as its
    // lock, which would let two copies run, nor waits for ever.
    void whatComesBeforeTheLocking_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("removed by another start") << true;
        QTest::newRow("held by someone who does not let go") << false;
    }
    void whatComesBeforeTheLocking()
    {
        QFETCH(bool, removed);
        static int holder = -1;
        const auto cleanup = qScopeGuard([] {
            LockTestHooks::setBeforeLocking(nullptr);
            if (holder >= 0) ::close(holder);
            holder = -1;
        });
        LockTestHooks::setBeforeLocking(
            removed ? +[](const QString &path) { QFile::remove(path); } : +[](const QString &path) {
                holder = ::open(QFile::encodeName(path).constData(), O_RDONLY);
                (void)::flock(holder, LOCK_EX);
            });
        LockFile lock(m_path);
        QCOMPARE(lock.make("1\n"), LockFile::Outcome::Exists);
        QVERIFY(!lock.held());
        QVERIFY(!QFileInfo::exists(m_path));
        LockTestHooks::setBeforeLocking(nullptr);
        QCOMPARE(lock.make("1\n"), LockFile::Outcome::Made);
    }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestLockFile)
#include "test_lock_file.moc"
