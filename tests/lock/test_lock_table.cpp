#include "lock/LockHolder.h"
#include "lock/LockTestHooks.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// A line of the table as the kernel writes it: `pid` holds a lock on the file `inode` of `device`.
QByteArray tableLine(int number, qint64 pid, quint64 device, quint64 inode)
{
    return QByteArray::number(number) + ": FLOCK  ADVISORY  WRITE " + QByteArray::number(pid) + ' ' +
           QByteArray::number(major(device), 16) + ':' + QByteArray::number(minor(device), 16) + ':' +
           QByteArray::number(inode) + " 0 EOF\n";
}
} // namespace

class TestLockTable : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { LockTestHooks::setTablePath(QString()); }

    // The kernel's lines as it writes them: only a lock that a process holds names a file.
    void readsALine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("holds");
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<uint>("major");
        QTest::addColumn<uint>("minor");
        QTest::addColumn<quint64>("inode");

        QTest::newRow("flock") << QByteArray("1: FLOCK  ADVISORY  WRITE 1234 fe:00:10952975 0 EOF\n") << true
                               << qint64(1234) << 0xfeu << 0u << quint64(10952975);
        QTest::newRow("posix") << QByteArray("2: POSIX  ADVISORY  WRITE 99 08:01:42 0 EOF\n") << true
                               << qint64(99) << 8u << 1u << quint64(42);
        QTest::newRow("open file description") << QByteArray("3: OFDLCK ADVISORY  READ  -1 00:2e:7 0 EOF\n")
                                               << true << qint64(-1) << 0u << 0x2eu << quint64(7);
        QTest::newRow("lease") << QByteArray("4: LEASE  ACTIVE    READ  5 fd:03:12 0 EOF\n") << true
                               << qint64(5) << 0xfdu << 3u << quint64(12);
        QTest::newRow("major of three digits") << QByteArray("5: FLOCK  ADVISORY  WRITE 7 103:02:55 0 EOF\n")
                                               << true << qint64(7) << 0x103u << 2u << quint64(55);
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
        QCOMPARE(read->device, quint64(makedev(major, minor)));
        QCOMPARE(read->inode, inode);
    }

    // A file is held while a process locks it, whoever may open it; where the table cannot be
    // read, or either file is missing, nothing is known.
    void tellsWhetherAFileIsHeld()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("0.pnvr.lock"));
        const QString own = folder.filePath(QStringLiteral("0.pnvr.lock.rmlock"));
        QFile file(path);
        QFile ownFile(own);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(ownFile.open(QIODevice::WriteOnly));
        QCOMPARE(::flock(ownFile.handle(), LOCK_EX | LOCK_NB), 0);
        const auto held = [&](const QString &asked) -> std::optional<bool> {
            const std::optional<LockTable::Look> seen = LockTable::look(asked, own, 2);
            if (!seen) return std::nullopt;
            return seen->held;
        };
        QCOMPARE(held(path), std::optional(false));
        QCOMPARE(::flock(file.handle(), LOCK_EX | LOCK_NB), 0);
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QCOMPARE(held(path), std::optional(true));

        LockTestHooks::setTablePath(folder.filePath(QStringLiteral("no table")));
        QCOMPARE(held(path), std::optional<bool>());
        QCOMPARE(held(folder.filePath(QStringLiteral("nothing"))), std::optional<bool>());
    }

    // btrfs gives each subvolume a device number of its own, and the table names the files of
    // them all by one, the file system's; inode numbers repeat across subvolumes. A file is looked
    // for under the device that the table gives this process's own lock beside it; where the
    // table shows no such lock, under stat()'s device. One reading tells a file held beside this
    // process's own lock; anything else takes two, as a line may slip past one reading.
    void namesAFoldersFilesAsTheTableDoes_data()
    {
        QTest::addColumn<bool>("ownListed");         // the table lists this process's lock beside the file
        QTest::addColumn<bool>("underTablesDevice"); // the lock file is listed under the table's device
        QTest::addColumn<bool>("held");
        QTest::newRow("the folder's table device") << true << true << true;
        QTest::newRow("stat's device, another subvolume's twin") << true << false << false;
        QTest::newRow("no own lock beside it, its twin") << false << true << false;
        QTest::newRow("no own lock beside it, stat's device") << false << false << true;
    }

    void namesAFoldersFilesAsTheTableDoes()
    {
        QFETCH(bool, ownListed);
        QFETCH(bool, underTablesDevice);
        QFETCH(bool, held);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("0.pnvr.lock"));
        const QString own = folder.filePath(QStringLiteral("0.pnvr.lock.rmlock"));
        for (const QString &made : {path, own}) {
            QFile file(made);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        struct stat ownStatus;
        struct stat fileStatus;
        QCOMPARE(::stat(QFile::encodeName(own).constData(), &ownStatus), 0);
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &fileStatus), 0);
        // A device that no file system here has: the file system's own, where btrfs differs.
        const quint64 tableDevice = makedev(0xfff, 0x99);
        QVERIFY(tableDevice != quint64(fileStatus.st_dev));
        // Another process's lock on a file of the same number, as a twin has, tells nothing of
        // this folder.
        const qint64 ownHolder = ownListed ? qint64(::getpid()) : 4243;
        const QByteArray table =
            tableLine(1, 4242, underTablesDevice ? tableDevice : quint64(fileStatus.st_dev),
                      fileStatus.st_ino) +
            tableLine(2, ownHolder, tableDevice, ownStatus.st_ino);
        const QString tablePath = folder.filePath(QStringLiteral("table"));
        QFile stand(tablePath);
        QVERIFY(stand.open(QIODevice::WriteOnly));
        QCOMPARE(stand.write(table), table.size());
        stand.close();
        LockTestHooks::setTablePath(tablePath);

        const int before = LockTable::readings();
        const std::optional<LockTable::Look> seen = LockTable::look(path, own, 2);
        QVERIFY(seen);
        QCOMPARE(seen->held, held);
        QCOMPARE(seen->ownShown, ownListed);
        QCOMPARE(LockTable::readings() - before, held && ownListed ? 1 : 2);
    }
};

QTEST_GUILESS_MAIN(TestLockTable)
#include "test_lock_table.moc"
