#include "platform/LockFile.h"
#include "platform/LockHolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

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

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestLockFile)
#include "test_lock_file.moc"
