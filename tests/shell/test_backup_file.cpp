#include "grid/List.h"
#include "shell/BackupFile.h"
#include "shell/RestoreCheck.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sodium.h>

namespace {
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString hashOf(const QString &password)
{
    char hash[crypto_pwhash_STRBYTES];
    const QByteArray utf8 = password.toUtf8();
    if (sodium_init() < 0 || crypto_pwhash_str(hash, utf8.constData(), quint64(utf8.size()),
                                               crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

// A data file as the program writes it: the fourteen columns, the settings rows, a transaction.
bool writeDataFile(const QString &path, const QString &storedPassword, const QString &balance)
{
    List grid;
    const char *const captions[] = {"Property Name", "Value",   "Income",  "Note", "Current",
                                    "Expense",       "Note",    "Current", "Date", "Transaction",
                                    "Income",        "Expense", "Balance", "Note"};
    for (int c = 0; c < 14; ++c)
        grid.AddColumn(c + 1, c == 0 ? 100 : 60, QString::fromLatin1(captions[c]));
    grid.RemoveColumn(15);
    grid.AddMoreThanOneRow(6);
    const char *const names[] = {"Password:", "Total Balance:", "Total Income:", "Total Expense:",
                                 "Version:",  "Font Name:",     "Font Size:"};
    for (int r = 0; r < 7; ++r)
        grid.ChangeItem(r + 1, 1, QString::fromLatin1(names[r]));
    grid.ChangeItem(1, 2, storedPassword);
    grid.ChangeItem(2, 2, balance);
    grid.ChangeItem(3, 2, balance);
    grid.ChangeItem(4, 2, QStringLiteral("0"));
    grid.ChangeItem(1, 3, QStringLiteral("Salary"));
    grid.ChangeItem(1, 9, QStringLiteral("3/14/2026"));
    grid.ChangeItem(1, 11, balance);
    return grid.SaveFile(path, true);
}
} // namespace

class TestBackupFile : public QObject
{
    Q_OBJECT

private:
    QString m_home;
    QString m_dataFile;
    QString m_backups;
    QByteArray m_dataBytes;

private slots:
    void init()
    {
        m_home = testhome::fresh();
        m_backups = m_home + QStringLiteral("/System/Vok/Backups");
        QVERIFY(QDir().mkpath(m_backups));
        m_dataFile = m_home + QStringLiteral("/System/Vok/0.pnvr");
        QVERIFY(writeDataFile(m_dataFile, hashOf(QStringLiteral("Secret 1")), QStringLiteral("1250.5")));
        m_dataBytes = readFile(m_dataFile);
        QVERIFY(!m_dataBytes.isEmpty());
    }

    void backupAndRestoreRoundTrip()
    {
        // The backup is the data file byte for byte, under exactly the name given.
        const QString backup = m_backups + QStringLiteral("/March");
        QCOMPARE(BackupFile::save(m_dataFile, backup), BackupFile::Result::Saved);
        QCOMPARE(readFile(backup), m_dataBytes);
        QVERIFY(!QFile::exists(backup + QStringLiteral(".pvbk")));

        // The data moves on; the restore brings the backed-up state back.
        QVERIFY(writeDataFile(m_dataFile, hashOf(QStringLiteral("Other")), QStringLiteral("7")));
        RestoreCheck restore;
        QVERIFY(restore.load(backup));
        QCOMPARE(restore.grid().GetItem(2, 2), QStringLiteral("1250.5"));
        QVERIFY(!restore.passwordMatches(QStringLiteral("Other")));
        QVERIFY(restore.passwordMatches(QStringLiteral("Secret 1")));
        QVERIFY(restore.copyOverDataFile(m_dataFile));
        QCOMPARE(readFile(m_dataFile), m_dataBytes);

        List reloaded;
        QCOMPARE(reloaded.OpenFile(m_dataFile), ListLoadResult::Loaded);
        QCOMPARE(reloaded.GetItem(1, 3), QStringLiteral("Salary"));
    }

    void savingOverAnEarlierBackupReplacesItWhole()
    {
        const QString backup = m_backups + QStringLiteral("/Backup File.pvbk");
        QVERIFY(writeFile(backup, QByteArray(100000, 'o')));
        QCOMPARE(BackupFile::save(m_dataFile, backup), BackupFile::Result::Saved);
        QCOMPARE(readFile(backup), m_dataBytes);
    }

    void backupOntoTheDataFileIsRefused_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("same name") << "/System/Vok/0.pnvr";
        QTest::newRow("through ..") << "/System/Vok/Backups/../0.pnvr";
        QTest::newRow("through a link") << "/link.pvbk";
    }

    void backupOntoTheDataFileIsRefused()
    {
        QFETCH(QString, relative);
        QVERIFY(QFile::link(m_dataFile, m_home + QStringLiteral("/link.pvbk")));
        QCOMPARE(BackupFile::save(m_dataFile, m_home + relative), BackupFile::Result::SameAsDataFile);
        QCOMPARE(readFile(m_dataFile), m_dataBytes);
    }

    void failedBackupKeepsTheEarlierFile()
    {
        // A folder where the file should be: nothing can be written, nothing is lost.
        const QString blocked = m_backups + QStringLiteral("/blocked.pvbk");
        QVERIFY(QDir().mkpath(blocked));
        QCOMPARE(BackupFile::save(m_dataFile, blocked), BackupFile::Result::WriteFailed);
        QVERIFY(QFileInfo(blocked).isDir());
        QCOMPARE(BackupFile::save(m_dataFile, m_home + QStringLiteral("/no/such/folder/b.pvbk")),
                 BackupFile::Result::WriteFailed);
        QCOMPARE(BackupFile::save(m_home + QStringLiteral("/missing.pnvr"), m_backups + QStringLiteral("/x")),
                 BackupFile::Result::SourceUnreadable);
        QVERIFY(!QFile::exists(m_backups + QStringLiteral("/x")));
        QCOMPARE(readFile(m_dataFile), m_dataBytes);
    }

    void notADataFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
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
        const QString backup = m_backups + QStringLiteral("/bad.pvbk");
        if (exists) QVERIFY(writeFile(backup, content));
        RestoreCheck restore;
        QVERIFY(!restore.load(backup));
        QVERIFY(!restore.isLoaded());
        QVERIFY(!restore.passwordMatches(QString()));
        QVERIFY(!restore.copyOverDataFile(m_dataFile));
        QCOMPARE(readFile(m_dataFile), m_dataBytes);
    }

    void passwordIsCheckedExactly_data()
    {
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
        const QString backup = m_backups + QStringLiteral("/pw.pvbk");
        QVERIFY(writeDataFile(backup, stored.isEmpty() ? QString() : hashOf(stored), QStringLiteral("1")));
        RestoreCheck restore;
        QVERIFY(restore.load(backup));
        QCOMPARE(restore.passwordMatches(typed), accepted);
        QCOMPARE(readFile(m_dataFile), m_dataBytes);
    }

    void storedClearTextIsNotAPassword()
    {
        // A value that is no hash (an old clear-text password) never matches, also not itself.
        QVERIFY(!RestoreCheck::passwordMatchesHash(QStringLiteral("Secret 1"), QStringLiteral("Secret 1")));
    }

    void failedCopyLeavesTheDataFile()
    {
        const QString backup = m_backups + QStringLiteral("/ok.pvbk");
        QCOMPARE(BackupFile::save(m_dataFile, backup), BackupFile::Result::Saved);
        RestoreCheck restore;
        QVERIFY(restore.load(backup));
        const QString blocked = m_home + QStringLiteral("/System/Vok/blocked");
        QVERIFY(QDir().mkpath(blocked));
        QVERIFY(!restore.copyOverDataFile(blocked));
        QVERIFY(!restore.copyOverDataFile(m_home + QStringLiteral("/gone/0.pnvr")));
        QCOMPARE(readFile(m_dataFile), m_dataBytes);
    }
};

QTEST_GUILESS_MAIN(TestBackupFile)
#include "test_backup_file.moc"
