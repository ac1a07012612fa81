/*
 * Tests LockTable's parsing of the kernel's lock lines into pid, device and inode, and its verdict
 * on whether a file is held. readsALine runs each data row through LockTable::parse and compares
 * the fields. tellsWhetherAFileIsHeld takes a real flock on a temporary file, then points the
 * table at a path that does not exist. cleanup resets that path after each test function so the
 * redirect cannot reach a later one.
 */
#include "platform/LockTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

class TestLockTable : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function: an empty path undoes the missing table that
    // tellsWhetherAFileIsHeld sets.
    void cleanup() { LockTable::setPath(QString()); }

    // The kernel's lines as it writes them: only a lock that a process holds names a file.
    void readsALine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("holds");
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        QTest::addColumn<quint64>("inode");

        // The device field is hex major:minor, so "fe:00" must read as major 0xfe, minor 0.
        QTest::newRow("flock") << QByteArray("1: FLOCK  ADVISORY  WRITE 1234 fe:00:10952975 0 EOF\n") << true
                               << qint64(1234) << 0xfeu << 0u << quint64(10952975);
        QTest::newRow("posix") << QByteArray("2: POSIX  ADVISORY  WRITE 99 08:01:42 0 EOF\n") << true
                               << qint64(99) << 8u << 1u << quint64(42);
        QTest::newRow("open file description") << QByteArray("3: OFDLCK ADVISORY  READ  -1 00:2e:7 0 EOF\n")
                                               << true << qint64(-1) << 0u << 0x2eu << quint64(7);
        QTest::newRow("lease") << QByteArray("4: LEASE  ACTIVE    READ  5 fd:03:12 0 EOF\n") << true
                               << qint64(5) << 0xfdu << 3u << quint64(12);
        // "103" is hex as well, giving major 0x103, not decimal 103.
        QTest::newRow("major of three digits") << QByteArray("5: FLOCK  ADVISORY  WRITE 7 103:02:55 0 EOF\n")
                                               << true << qint64(7) << 0x103u << 2u << quint64(55);
        // A "->" line is a process waiting for the lock, not holding it, so parse yields nothing
        // even though the line names a file.
        QTest::newRow("waiting") << QByteArray("1: -> FLOCK  ADVISORY  WRITE 1235 fe:00:10952975 0 EOF\n")
                                 << false << qint64(0) << 0u << 0u << quint64(0);
        QTest::newRow("waiting behind a waiter")
            << QByteArray("1:  -> FLOCK  ADVISORY  WRITE 1236 fe:00:10952975 0 EOF\n") << false << qint64(0)
            << 0u << 0u << quint64(0);
        QTest::newRow("no file") << QByteArray("6: FLOCK  ADVISORY  WRITE 8 <none>:0 0 EOF\n") << false
                                 << qint64(0) << 0u << 0u << quint64(0);
        QTest::newRow("cut short") << QByteArray("7: FLOCK  ADVISORY  WRITE 9 fe:00:") << false << qint64(0)
                                   << 0u << 0u << quint64(0);
        QTest::newRow("empty") << QByteArray("\n") << false << qint64(0) << 0u << 0u << quint64(0);
    }

    void readsALine()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, holds);
        QFETCH(qint64, pid);
        QFETCH(uint, major);
        QFETCH(uint, minor);
        QFETCH(quint64, inode);
        const std::optional<LockTable::Line> read = LockTable::parse(line.constData());
        QCOMPARE(read.has_value(), holds);
        if (!read) return;
        QCOMPARE(read->pid, pid);
        // parse must combine major and minor exactly as makedev does, since holds compares against
        // a stat of the file.
        QCOMPARE(read->file.device, quint64(makedev(major, minor)));
        QCOMPARE(read->file.inode, inode);
    }

    // A file is held while a process locks it, whoever may open it; where the table cannot be
    // read, nothing is known.
    void tellsWhetherAFileIsHeld()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("0.pnvr.lock"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(LockTable::holds(path), std::optional(false));
        // A non-blocking exclusive flock returns 0 once it is taken, so the file really is held
        // from here on.
        QCOMPARE(::flock(file.handle(), LOCK_EX | LOCK_NB), 0);
        // With every permission bit cleared, holds must still report the lock.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QCOMPARE(LockTable::holds(path), std::optional(true));

        // A table that cannot be read gives no verdict at all, rather than false.
        LockTable::setPath(folder.filePath(QStringLiteral("no table")));
        QCOMPARE(LockTable::holds(path), std::optional<bool>());
        QVERIFY(!LockTable::showsEveryHolder(path));
        // A file that does not exist also yields no verdict.
        QCOMPARE(LockTable::holds(folder.filePath(QStringLiteral("nothing"))), std::optional<bool>());
    }
};

QTEST_GUILESS_MAIN(TestLockTable)
#include "test_lock_table.moc"
