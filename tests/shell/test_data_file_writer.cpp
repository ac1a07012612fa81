#include "grid/List.h"
#include "grid/ListPasswordGate.h"
#include "platform/FileStamp.h"
#include "platform/SafeFile.h"
#include "shell/DataFileWriter.h"
#include "shell/ProgramFolder.h"
#include "support/DataFileMaker.h"
#include "support/ScratchDisk.h"
#include "support/StandInUser.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dfm = datafilemaker;

namespace {
constexpr int BalanceRow = 2;
constexpr int ValueColumn = 2;

QString balanceOnDisk()
{
    List grid;
    if (grid.OpenFile(ProgramFolder::dataFile()) != ListLoadResult::Loaded) return QString();
    return grid.GetItem(BalanceRow, ValueColumn);
}

struct stat status(const QString &path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

struct timespec changeTime(const QString &path)
{
    return status(path).st_ctim;
}

// As touch -d and touch -r set it, to the nanosecond.
bool setModificationTime(const QString &path, const struct timespec &time)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, time};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// The file times come from a clock that moves in steps of some milliseconds: a change made in the
// same step as the load would leave even the change time as it was. Waits for the next step.
void waitForFileClock(const QString &path)
{
    const struct timespec before = changeTime(path);
    const QString probe = path + QStringLiteral(".clock");
    for (int i = 0; i < 1000; ++i) {
        QFile(probe).open(QIODevice::WriteOnly);
        const struct timespec now = changeTime(probe);
        QFile::remove(probe);
        if (now.tv_sec != before.tv_sec || now.tv_nsec != before.tv_nsec) return;
        QThread::msleep(1);
    }
}

// The set-password window, during which `write` stands for another program at work.
class WritingGate : public ListPasswordGate
{
public:
    bool acceptFilePassword(const QString &) override { return true; }
    bool askNewPassword(QString *password) override
    {
        ++asked;
        password->clear();
        if (write) write();
        return true;
    }
    std::function<void()> write;
    int asked = 0;
};
} // namespace

class TestDataFileWriter : public QObject
{
    Q_OBJECT

public:
    // Before the application and its threads: the small disks are mounted in namespaces of
    // this program's own.
    static void initMain() { ScratchDisk::enterOwnNamespace(); }

private slots:
    void init()
    {
        QVERIFY(QDir(testhome::fresh()).mkpath(QStringLiteral("System/Vok")));
        QVERIFY(dfm::write(ProgramFolder::dataFile(), QString(), QStringLiteral("10")));
    }
    void cleanup()
    {
        FileStamp::setTransform(nullptr);
        SafeFile::setSyncFunction(nullptr);
    }

    // Another program (a second copy of this one among them) that wrote the data file after it
    // was loaded keeps what it wrote: the save is refused as a failed one, the change is taken
    // back and the message says why, also when the modification time was put back. What is gone
    // or empty holds nothing to lose, and a file that only looks different holds the same bytes.
    void dataFileWrittenElsewhere_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("refused");
        QTest::newRow("untouched") << "" << false;
        QTest::newRow("saved by another copy") << "copy" << true;
        QTest::newRow("written in place") << "in place" << true;
        QTest::newRow("same size, other content") << "same size" << true;
        QTest::newRow("same size, modification time put back") << "same size, time back" << true;
        QTest::newRow("removed") << "remove" << false;
        QTest::newRow("emptied") << "empty" << false;
        QTest::newRow("touched") << "touch" << false;
        QTest::newRow("touched after a save of this copy") << "save, touch" << false;
        QTest::newRow("mode changed") << "chmod" << false;
        QTest::newRow("hard link added") << "link" << false;
        QTest::newRow("new inode number") << "inode" << false;
        QTest::newRow("new device number") << "device" << false;
        QTest::newRow("same bytes written again") << "same bytes" << false;
        QTest::newRow("same bytes put in its place") << "same bytes renamed" << false;
    }

    void dataFileWrittenElsewhere()
    {
        QFETCH(QString, other);
        QFETCH(bool, refused);
        const QString data = ProgramFolder::dataFile();
        List grid;
        QCOMPARE(grid.OpenFile(data), ListLoadResult::Loaded);
        if (other.startsWith(QLatin1String("save, "))) {
            other.remove(0, 6);
            QVERIFY(DataFileWriter::save(grid));
        }
        waitForFileClock(data);
        const QByteArray loaded = dfm::read(data);
        const struct timespec modified = status(data).st_mtim;

        if (other == QLatin1String("copy")) {
            List copy;
            QCOMPARE(copy.OpenFile(data), ListLoadResult::Loaded);
            copy.ChangeItem(BalanceRow, ValueColumn, QStringLiteral("777"));
            QVERIFY(copy.SaveFile(data, true));
        } else if (other == QLatin1String("in place")) {
            QFile file(data);
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.write("more") == 4);
        } else if (other == QLatin1String("remove")) {
            QVERIFY(QFile::remove(data));
        } else if (other == QLatin1String("empty")) {
            QVERIFY(QFile::resize(data, 0));
        } else if (other.startsWith(QLatin1String("same size"))) {
            QFile file(data);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(loaded.size() / 2));
            QVERIFY(file.write(QByteArray(1, char(loaded.at(loaded.size() / 2) ^ 1))) == 1);
            file.close();
            if (other.endsWith(QLatin1String("time back"))) QVERIFY(setModificationTime(data, modified));
        } else if (other == QLatin1String("touch")) {
            QVERIFY(setModificationTime(data, {modified.tv_sec + 60, modified.tv_nsec}));
        } else if (other == QLatin1String("chmod")) {
            QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        } else if (other == QLatin1String("link")) {
            QCOMPARE(::link(QFile::encodeName(data).constData(), QFile::encodeName(data + ".2").constData()),
                     0);
        } else if (other == QLatin1String("inode")) {
            FileStamp::setTransform([](FileStamp &stamp) { stamp.inode += 1; });
        } else if (other == QLatin1String("device")) {
            FileStamp::setTransform([](FileStamp &stamp) { stamp.device ^= 0x100; });
        } else if (other == QLatin1String("same bytes")) {
            QVERIFY(dfm::writeBytes(data, loaded));
        } else if (other == QLatin1String("same bytes renamed")) {
            QVERIFY(writeFileWhole(data, loaded));
        }
        const QByteArray onDisk = dfm::read(data);

        const int mark = grid.UndoLogCount();
        grid.ChangeItem(BalanceRow, ValueColumn, QStringLiteral("555"));
        QCOMPARE(DataFileWriter::saveOrTakeBack(grid, data, mark), !refused);
        if (refused) {
            QCOMPARE(dfm::read(data), onDisk);
            QCOMPARE(grid.GetItem(BalanceRow, ValueColumn), QStringLiteral("10"));
            QCOMPARE(DataFileWriter::lastFailure(), DataFileWriter::Failure::ChangedElsewhere);
            QCOMPARE(DataFileWriter::saveFailedText(), DataFileWriter::changedElsewhereText());
            // Nor does any later save write over it.
            QVERIFY(!DataFileWriter::save(grid));
            QCOMPARE(dfm::read(data), onDisk);
            return;
        }
        QCOMPARE(DataFileWriter::lastFailure(), DataFileWriter::Failure::None);
        QCOMPARE(balanceOnDisk(), QStringLiteral("555"));
        // What this copy wrote itself is what its next save expects to find.
        grid.ChangeItem(BalanceRow, ValueColumn, QStringLiteral("556"));
        QVERIFY(DataFileWriter::save(grid));
        QCOMPARE(balanceOnDisk(), QStringLiteral("556"));
    }

    // A save that fails names the data file, and where its link leads, with the system's reason
    // and what the user can do; the change is taken back and the file keeps its bytes. The disks
    // are real where a small one can be mounted; the failing sync stands in for a full one
    // anywhere.
    void failedSaveSaysWhereAndWhy_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("said"); // {data}: the data file, {roots}: a folder of root's
        const QString full = QStringLiteral(
            "\n\nThe system says: No space left on device. Make room on that disk and try again.");
        QTest::newRow("disk full") << "full"
                                   << "{data}" + full;
        QTest::newRow("disk full, its sync standing in") << "sync"
                                                         << "{data}" + full;
        QTest::newRow("read-only file system")
            << "read-only"
            << "{data}\n\nThe system says: Read-only file system. Make that disk writable and try again.";
        QTest::newRow("his read-only folder") << "his folder"
                                              << "{data}\n\nThe system says: Permission denied. To mend it, "
                                                 "run\n\nchmod u+rwx {vok}\n\nand try again.";
        QTest::newRow("a link to a file of root's")
            << "root's"
            << "{data} (a link to {roots}/money.pnvr)\n\nThe system "
               "says: Permission denied. {data} is a link that leads "
               "out of your program folder, to {roots}/money.pnvr. To "
               "put the link aside, run\n\nmv {data} {data}.aside\n\n"
               "and try again.";
    }

    void failedSaveSaysWhereAndWhy()
    {
        QFETCH(QString, cause);
        QFETCH(QString, said);
        const bool onDisk = cause == QLatin1String("full") || cause == QLatin1String("read-only");
        const bool asUser = cause == QLatin1String("his folder") || cause == QLatin1String("root's");
        // The program folder goes after the disk it may lie on, which takes it along.
        std::optional<UsersHome> home;
        std::optional<ScratchDisk> disk;
        if (onDisk && !disk.emplace().missing().isEmpty()) QSKIP(qPrintable(disk->missing()));
        if (const QString why = UsersHome::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        if (cause == QLatin1String("root's") && !OrdinaryUser::standsIn())
            QSKIP("only root can make a file of another user's here");
        QVERIFY(home.emplace(disk ? disk->path() : QString()).ready());
        const QString data = ProgramFolder::dataFile();
        const QString vok = QFileInfo(data).path();
        QTemporaryDir roots(openTemporaryBase() + QStringLiteral("/penvara-roots-XXXXXX"));
        QVERIFY(roots.isValid() &&
                QFile::setPermissions(roots.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther));
        const QString decoy = roots.path() + QStringLiteral("/money.pnvr");
        QVERIFY(dfm::write(decoy, QString(), QStringLiteral("10")));
        {
            const OrdinaryUser user;
            QVERIFY(user.ready());
            QVERIFY(QDir().mkpath(vok));
            if (cause == QLatin1String("root's"))
                QVERIFY(QFile::link(decoy, data));
            else
                QVERIFY(dfm::write(data, QString(), QStringLiteral("10")));
        }
        const QByteArray before = dfm::read(data);
        const QByteArray decoyBefore = dfm::read(decoy);
        List grid;
        QCOMPARE(grid.OpenFile(data), ListLoadResult::Loaded);
        const int mark = grid.UndoLogCount();
        grid.ChangeItem(BalanceRow, ValueColumn, QStringLiteral("555"));
        if (cause == QLatin1String("full")) QVERIFY(disk->fill());
        if (cause == QLatin1String("read-only")) QVERIFY(disk->makeReadOnly());
        if (cause == QLatin1String("sync"))
            SafeFile::setSyncFunction([](int) {
                errno = ENOSPC;
                return -1;
            });
        if (cause == QLatin1String("his folder"))
            QVERIFY(QFile::setPermissions(vok, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther));

        bool saved = true;
        QString text;
        {
            std::optional<OrdinaryUser> user;
            if (asUser) QVERIFY(user.emplace().ready());
            saved = DataFileWriter::saveOrTakeBack(grid, data, mark);
            text = DataFileWriter::saveFailedText();
        }
        QVERIFY(!saved);
        QCOMPARE(text, QStringLiteral(
                           "Your data could not be saved! Your computer cannot write to the data file:\n\n") +
                           said.replace(QLatin1String("{data}"), data)
                               .replace(QLatin1String("{vok}"), vok)
                               .replace(QLatin1String("{roots}"), roots.path()));
        QCOMPARE(grid.GetItem(BalanceRow, ValueColumn), QStringLiteral("10"));
        QCOMPARE(dfm::read(data), before);
        QCOMPARE(dfm::read(decoy), decoyBefore);
        QCOMPARE(QDir(roots.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList(QStringLiteral("money.pnvr")));
    }

    // The first protected save of a grid loaded from a plain file stops for the set-password
    // window. Another program that writes the data file while it is open keeps what it wrote.
    void writtenWhileAskingForPassword_data()
    {
        QTest::addColumn<bool>("written");
        QTest::newRow("nothing written meanwhile") << false;
        QTest::newRow("saved by another copy meanwhile") << true;
    }
    void writtenWhileAskingForPassword()
    {
        QFETCH(bool, written);
        const QString data = ProgramFolder::dataFile();
        {
            List plain;
            QCOMPARE(plain.OpenFile(data), ListLoadResult::Loaded);
            QVERIFY(plain.SaveFileAs(data, false));
        }
        List grid;
        WritingGate gate;
        grid.setPasswordGate(&gate);
        QCOMPARE(grid.OpenFile(data), ListLoadResult::Loaded);
        QVERIFY(!grid.iIsEncrypted);
        QByteArray theirs;
        if (written)
            gate.write = [&] {
                List copy;
                QCOMPARE(copy.OpenFile(data), ListLoadResult::Loaded);
                copy.ChangeItem(BalanceRow, ValueColumn, QStringLiteral("777"));
                QVERIFY(copy.SaveFile(data, true));
                theirs = dfm::read(data);
            };

        const int mark = grid.UndoLogCount();
        grid.ChangeItem(BalanceRow, ValueColumn, QStringLiteral("555"));
        QCOMPARE(DataFileWriter::saveOrTakeBack(grid, data, mark), !written);
        QCOMPARE(gate.asked, 1);
        if (written) {
            QCOMPARE(dfm::read(data), theirs);
            QCOMPARE(grid.GetItem(BalanceRow, ValueColumn), QStringLiteral("10"));
            QCOMPARE(DataFileWriter::lastFailure(), DataFileWriter::Failure::ChangedElsewhere);
            QCOMPARE(DataFileWriter::saveFailedText(), DataFileWriter::changedElsewhereText());
            return;
        }
        QCOMPARE(DataFileWriter::lastFailure(), DataFileWriter::Failure::None);
        QCOMPARE(balanceOnDisk(), QStringLiteral("555"));
    }
};

QTEST_GUILESS_MAIN(TestDataFileWriter)
#include "test_data_file_writer.moc"
