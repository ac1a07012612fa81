#include "lock/LockTable.h"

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
        QCOMPARE(::flock(file.handle(), LOCK_EX | LOCK_NB), 0);
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QCOMPARE(LockTable::holds(path), std::optional(true));

        LockTable::setPath(folder.filePath(QStringLiteral("no table")));
        QCOMPARE(LockTable::holds(path), std::optional<bool>());
        QVERIFY(!LockTable::showsEveryHolder(path));
        QCOMPARE(LockTable::holds(folder.filePath(QStringLiteral("nothing"))), std::optional<bool>());
    }

    // btrfs gives each subvolume a device number of its own, and the table names the files of
    // them all by one, the file system's; inode numbers repeat across subvolumes. A folder's files
    // are looked for under the device that the table gives this process's own lock on the folder,
    // learnt once for the folder; where the table shows no such lock, under stat()'s device.
    void namesAFoldersFilesAsTheTableDoes_data()
    {
        QTest::addColumn<bool>("ownFolderLock");     // the table lists this process's lock on the folder
        QTest::addColumn<bool>("underTablesDevice"); // the lock file is listed under the table's device
        QTest::addColumn<bool>("held");
        QTest::newRow("the folder's table device") << true << true << true;
        QTest::newRow("stat's device, another subvolume's twin") << true << false << false;
        QTest::newRow("no own lock on the folder, its twin") << false << true << false;
        QTest::newRow("no own lock on the folder, stat's device") << false << false << true;
    }

    void namesAFoldersFilesAsTheTableDoes()
    {
        QFETCH(bool, ownFolderLock);
        QFETCH(bool, underTablesDevice);
        QFETCH(bool, held);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("0.pnvr.lock"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        struct stat folderStatus;
        struct stat fileStatus;
        QCOMPARE(::stat(QFile::encodeName(folder.path()).constData(), &folderStatus), 0);
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &fileStatus), 0);
        // A device that no file system here has: the file system's own, where btrfs differs.
        const quint64 tableDevice = makedev(0xfff, 0x99);
        QVERIFY(tableDevice != quint64(fileStatus.st_dev));
        // Another process's lock on a folder of the same number, as a twin folder has, tells
        // nothing of this one.
        const qint64 folderHolder = ownFolderLock ? qint64(::getpid()) : 4243;
        const QByteArray table =
            tableLine(1, 4242, underTablesDevice ? tableDevice : quint64(fileStatus.st_dev),
                      fileStatus.st_ino) +
            tableLine(2, folderHolder, tableDevice, folderStatus.st_ino);
        const QString tablePath = folder.filePath(QStringLiteral("table"));
        QFile stand(tablePath);
        QVERIFY(stand.open(QIODevice::WriteOnly));
        QCOMPARE(stand.write(table), table.size());
        stand.close();
        LockTable::setPath(tablePath);

        QCOMPARE(LockTable::holds(path), std::optional(held));
        // Learnt once: a second look at the folder reads the table for the file alone, once
        // where the file is listed, and twice where not (a line may slip past one reading).
        const int before = LockTable::readings();
        QCOMPARE(LockTable::holds(path), std::optional(held));
        QCOMPARE(LockTable::readings() - before, held ? 1 : 2);
    }
};

QTEST_GUILESS_MAIN(TestLockTable)
#include "test_lock_table.moc"
