/*
 * Tests BackupFile::save and RestoreCheck against a fresh home made by BackupHome before every
 * test. save copies the data file to a backup path, and RestoreCheck reads a backup in three
 * steps: load it, check a typed password against the backup's own stored password, then copy it
 * over the data file. Many tests end by comparing the data file with m_files.dataBytes. That check
 * shows that no refused or failed step ever wrote to the data file.
 */
#include "grid/List.h"
#include "platform/SafeFile.h"
#include "shell/BackupFile.h"
#include "shell/RestoreCheck.h"
#include "support/BackupHome.h"
#include "support/DataFileMaker.h"
#include "support/PipeWatchdog.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace dfm = datafilemaker;

class TestBackupFile : public QObject
{
    Q_OBJECT

private:
    BackupHome m_files;

private slots:
    // Qt Test calls init before each test function and each data row. So every case starts from a
    // new data file with password "Secret 1" and the value "1250.5".
    void init() { QVERIFY(m_files.make(QStringLiteral("Secret 1"), QStringLiteral("1250.5"))); }

    void backupAndRestoreRoundTrip()
    {
        // The backup is the data file byte for byte, under exactly the name given.
        const QString backup = m_files.backups + QStringLiteral("/March");
        // At this level save adds no extension, so the backup lies under the exact path given.
        QCOMPARE(BackupFile::save(m_files.dataFile, backup), BackupFile::Result::Saved);
        QCOMPARE(dfm::read(backup), m_files.dataBytes);
        QVERIFY(!QFile::exists(backup + QStringLiteral(".pvbk")));

        // The data moves on; the restore brings the backed-up state back.
        QVERIFY(
            dfm::write(m_files.dataFile, dfm::passwordHash(QStringLiteral("Other")), QStringLiteral("7")));
        RestoreCheck restore;
        QVERIFY(restore.load(backup));
        // The value passed to make comes back from cell (2, 2) of the loaded backup's grid.
        QCOMPARE(restore.grid().GetItem(2, 2), QStringLiteral("1250.5"));
        // The password is checked against the one stored in the backup. The data file's current
        // password "Other" is refused.
        QVERIFY(!restore.passwordMatches(QStringLiteral("Other")));
        QVERIFY(restore.passwordMatches(QStringLiteral("Secret 1")));
        // Copying puts back the exact bytes the backup was saved from.
        QVERIFY(restore.copyOverDataFile(m_files.dataFile));
        QCOMPARE(dfm::read(m_files.dataFile), m_files.dataBytes);

        // The restored file must also open through List as a normal data grid, not just match byte
        // for byte.
        List reloaded;
        QCOMPARE(reloaded.OpenFile(m_files.dataFile), ListLoadResult::Loaded);
        QCOMPARE(reloaded.GetItem(1, 3), QStringLiteral("Salary"));
    }

    void savingOverAnEarlierBackupReplacesItWhole()
    {
        const QString backup = m_files.backups + QStringLiteral("/Backup File.pvbk");
        // The old file is 100000 bytes, far longer than the data file. If the save wrote over the
        // start without truncating, a tail of 'o' bytes would remain and the comparison would
        // fail.
        QVERIFY(dfm::writeBytes(backup, QByteArray(100000, 'o')));
        QCOMPARE(BackupFile::save(m_files.dataFile, backup), BackupFile::Result::Saved);
        QCOMPARE(dfm::read(backup), m_files.dataBytes);
    }

    void backupOntoTheDataFileIsRefused_data()
    {
        QTest::addColumn<QString>("relative");
        // Three spellings that all reach the data file: its own path, a path climbing out of
        // Backups with "..", and a symbolic link made in the test.
        QTest::newRow("same name") << "/System/Vok/0.pnvr";
        QTest::newRow("through ..") << "/System/Vok/Backups/../0.pnvr";
        QTest::newRow("through a link") << "/link.pvbk";
    }

    void backupOntoTheDataFileIsRefused()
    {
        QFETCH(QString, relative);
        // The link is made for every row, but only the "through a link" row points save at it.
        QVERIFY(QFile::link(m_files.dataFile, m_files.home + QStringLiteral("/link.pvbk")));
        QCOMPARE(BackupFile::save(m_files.dataFile, m_files.home + relative),
                 BackupFile::Result::SameAsDataFile);
        QCOMPARE(dfm::read(m_files.dataFile), m_files.dataBytes);
    }

    void failedBackupKeepsTheEarlierFile()
    {
        // A folder where the file should be: nothing can be written, nothing is lost.
        const QString blocked = m_files.backups + QStringLiteral("/blocked.pvbk");
        // A folder at the target path makes every write fail. The folder is still there
        // afterwards, so a failed save does not remove what was at the target.
        QVERIFY(QDir().mkpath(blocked));
        QCOMPARE(BackupFile::save(m_files.dataFile, blocked), BackupFile::Result::WriteFailed);
        QVERIFY(QFileInfo(blocked).isDir());
        // A target whose parent folder does not exist is also a write failure, not a crash.
        QCOMPARE(BackupFile::save(m_files.dataFile, m_files.home + QStringLiteral("/no/such/folder/b.pvbk")),
                 BackupFile::Result::WriteFailed);
        // A missing source is reported as SourceUnreadable. No backup file is created for it, as
        // the check after shows.
        QCOMPARE(BackupFile::save(m_files.home + QStringLiteral("/missing.pnvr"),
                                  m_files.backups + QStringLiteral("/x")),
                 BackupFile::Result::SourceUnreadable);
        QVERIFY(!QFile::exists(m_files.backups + QStringLiteral("/x")));
        // A pipe in the data file's place would hold the save until a writer came.
        const PipeWatchdog pipe(m_files.home + QStringLiteral("/pipe.pnvr"));
        QVERIFY(pipe.made());
        QCOMPARE(BackupFile::save(m_files.home + QStringLiteral("/pipe.pnvr"),
                                  m_files.backups + QStringLiteral("/x")),
                 BackupFile::Result::SourceUnreadable);
        // The watchdog has not fired, so save returned by itself instead of waiting on the pipe.
        QVERIFY(!pipe.fired());
        QVERIFY(!QFile::exists(m_files.backups + QStringLiteral("/x")));
        QCOMPARE(dfm::read(m_files.dataFile), m_files.dataBytes);
    }

    void notADataFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        // Rows: no file at all, an empty file, random bytes, and well-formed grid text that is not
        // a data grid. That last row shows that parsing as a grid is not enough.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a grid \xff") << true;
        QTest::newRow("report grid") << QByteArray(
                                            "Date|60|Transaction|60\r\n1\r\n1|1|3/14/2026\r\n1|2|Salary\r\n")
                                     << true;
    }

    void notADataFileIsRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        const QString backup = m_files.backups + QStringLiteral("/bad.pvbk");
        // The "missing" row writes nothing, so load finds no file.
        if (exists) QVERIFY(dfm::writeBytes(backup, content));
        RestoreCheck restore;
        // After a failed load every later call refuses. Even the empty password does not match,
        // and nothing is copied.
        QVERIFY(!restore.load(backup));
        QVERIFY(!restore.isLoaded());
        QVERIFY(!restore.passwordMatches(QString()));
        QVERIFY(!restore.copyOverDataFile(m_files.dataFile));
        QCOMPARE(dfm::read(m_files.dataFile), m_files.dataBytes);
    }

    // A backup cut short, or one that is no regular file or far too large to be ours, is refused
    // before it is read whole; the data file stays as it was.
    void hostileBackupsAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        // The rows cover a truncated data file, a sparse 4 GiB file, an endless device, a named
        // pipe and a folder.
        QTest::newRow("cut at 60 %") << "cut60";
        QTest::newRow("last line end cut") << "cut1";
        QTest::newRow("4 GiB, sparse") << "huge";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("folder") << "folder";
    }

    void hostileBackupsAreRefused()
    {
        QFETCH(QString, kind);
        const QString backup = m_files.backups + QStringLiteral("/hostile.pvbk");
        if (kind.startsWith(QLatin1String("cut"))) {
            // Long enough that a cut at 60 % keeps the signature rows whole.
            QVERIFY(dfm::write(backup, dfm::passwordHash(QStringLiteral("pw")), QStringLiteral("1"), 200));
            const QByteArray whole = dfm::read(backup);
            // For example, a 10000-byte file keeps 6000 bytes when cut at 60 %. "cut1" drops only
            // the last byte, which ends the last line.
            const qsizetype keep = kind == QLatin1String("cut60") ? whole.size() * 6 / 10 : whole.size() - 1;
            QVERIFY(dfm::writeBytes(backup, whole.left(keep)));
        } else if (kind == QLatin1String("huge")) {
            QFile file(backup);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(m_files.dataBytes) == m_files.dataBytes.size());
            // qint64(4) << 30 is 4294967296 bytes. The file starts with real data-file bytes, so
            // only its size gives it away.
            QVERIFY(file.resize(qint64(4) << 30));
        } else if (kind == QLatin1String("zero")) {
            // A link to /dev/zero reads as an endless stream of zero bytes.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), backup));
        } else if (kind == QLatin1String("fifo")) {
            // Mode 0600 lets only the owner read and write the pipe.
            QCOMPARE(::mkfifo(QFile::encodeName(backup).constData(), 0600), 0);
        } else {
            QVERIFY(QDir().mkpath(backup));
        }
        RestoreCheck restore;
        QVERIFY(!restore.load(backup));
        QVERIFY(!restore.isLoaded());
        QVERIFY(!restore.copyOverDataFile(m_files.dataFile));
        QCOMPARE(dfm::read(m_files.dataFile), m_files.dataBytes);
        // Both removals run because the entry may be a file, link, pipe or folder.
        QFile::remove(backup);
        QDir(backup).removeRecursively();
    }

    void failedSyncIsAFailedBackup()
    {
        const QString backup = m_files.backups + QStringLiteral("/unsynced.pvbk");
        // Every sync call now fails. The hook is reset straight after save, so the real sync is
        // back before any check can stop the test.
        SafeFile::setSyncFunction([](int) { return -1; });
        const BackupFile::Result result = BackupFile::save(m_files.dataFile, backup);
        SafeFile::setSyncFunction(nullptr);
        // A failed sync fails the whole backup and leaves no file under the target name.
        QCOMPARE(result, BackupFile::Result::WriteFailed);
        QVERIFY(!QFile::exists(backup));

        QCOMPARE(BackupFile::save(m_files.dataFile, backup), BackupFile::Result::Saved);
        // The normal save gives the backup owner-only read and write permissions, which is mode
        // 0600.
        QCOMPARE(QFile::permissions(backup), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser);
    }

    // A plain grid file with the data grid's rows is no backup: the program never writes its data
    // file plain, and restoring one would leave a grid that no save could write.
    void plainDataGridIsRefused()
    {
        // This file has the same rows as the data file, but SaveFileAs with false writes it out as
        // a plain grid.
        List grid;
        QCOMPARE(grid.OpenFile(m_files.dataFile), ListLoadResult::Loaded);
        const QString backup = m_files.backups + QStringLiteral("/plain.pvbk");
        QVERIFY(grid.SaveFileAs(backup, false));
        RestoreCheck restore;
        QVERIFY(!restore.load(backup));
        QVERIFY(!restore.copyOverDataFile(m_files.dataFile));
        QCOMPARE(dfm::read(m_files.dataFile), m_files.dataBytes);
    }

    void passwordIsCheckedExactly_data()
    {
        // Rows cover an exact match, case and trailing-blank differences, an empty entry, a backup
        // with no password, and non-ASCII text.
        QTest::addColumn<QString>("stored"); // clear text, hashed before storing; "" stays empty
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << "Secret 1"
                               << "Secret 1" << true;
        QTest::newRow("case differs") << "Secret 1"
                                      << "secret 1" << false;
        QTest::newRow("trailing blank") << "Secret 1"
                                        << "Secret 1 " << false;
        QTest::newRow("empty typed") << "Secret 1"
                                     << "" << false;
        QTest::newRow("no password, empty box") << ""
                                                << "" << true;
        QTest::newRow("no password, text typed") << ""
                                                 << "x" << false;
        QTest::newRow("non-ASCII") << "Šifra ђ"
                                   << "Šifra ђ" << true;
    }

    void passwordIsCheckedExactly()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        const QString backup = m_files.backups + QStringLiteral("/pw.pvbk");
        // An empty stored value becomes a null string, so the backup carries no password at all.
        QVERIFY(dfm::write(backup, stored.isEmpty() ? QString() : dfm::passwordHash(stored),
                           QStringLiteral("1")));
        RestoreCheck restore;
        QVERIFY(restore.load(backup));
        QCOMPARE(restore.passwordMatches(typed), accepted);
        // Checking a password never touches the data file.
        QCOMPARE(dfm::read(m_files.dataFile), m_files.dataBytes);
    }

    void storedClearTextIsComparedExactly()
    {
        // A backup from before passwords were hashed holds the password itself.
        QVERIFY(RestoreCheck::passwordMatchesHash(QStringLiteral("Secret 1"), QStringLiteral("Secret 1")));
        QVERIFY(!RestoreCheck::passwordMatchesHash(QStringLiteral("Secret 1"), QStringLiteral("secret 1")));
    }

    void failedCopyLeavesTheDataFile()
    {
        const QString backup = m_files.backups + QStringLiteral("/ok.pvbk");
        QCOMPARE(BackupFile::save(m_files.dataFile, backup), BackupFile::Result::Saved);
        RestoreCheck restore;
        QVERIFY(restore.load(backup));
        // A folder standing at the target path, and a target under a folder that does not exist,
        // both make the copy fail.
        const QString blocked = m_files.home + QStringLiteral("/System/Vok/blocked");
        QVERIFY(QDir().mkpath(blocked));
        QVERIFY(!restore.copyOverDataFile(blocked));
        QVERIFY(!restore.copyOverDataFile(m_files.home + QStringLiteral("/gone/0.pnvr")));
        QCOMPARE(dfm::read(m_files.dataFile), m_files.dataBytes);
    }
};

// The backup classes run without a GUI application object.
QTEST_GUILESS_MAIN(TestBackupFile)
#include "test_backup_file.moc"
