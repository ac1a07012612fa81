#include "platform/SafeFile.h"
#include "support/EverydayLinks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::atomic<int> g_dataSyncs{0};

template <int Error> int syncFailingWith(int)
{
    errno = Error;
    return -1;
}
constexpr auto failingSync = syncFailingWith<EIO>;

// The targets the unsynced notice heard of.
QStringList g_unsynced;
void recordUnsynced(const QString &target)
{
    g_unsynced << target;
}

// The names each rename of this process took a file from, while recorded.
bool g_recordRenames = false;
QStringList g_renamedFrom;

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

extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to) noexcept
{
    if (g_recordRenames)
        g_renamedFrom << QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fromFolder)) +
                             QLatin1Char('/') + QFile::decodeName(from);
    static const auto next =
        reinterpret_cast<int (*)(int, const char *, int, const char *)>(::dlsym(RTLD_NEXT, "renameat"));
    return next(fromFolder, from, toFolder, to);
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
        SafeFile::setUnsyncedNotice(nullptr);
        g_unsynced.clear();
        g_recordRenames = false;
        g_renamedFrom.clear();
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

    void aFailedDataSyncIsAFailedWrite()
    {
        QVERIFY(writeFileWhole(path(), "kept"));
        SafeFile::setSyncFunction(failingSync);
        QVERIFY(!writeFileWhole(path(), "not on the disk"));
        QCOMPARE(readAll(path()), QByteArray("kept"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("0.pnvr")});
        QVERIFY(!writeFileWhole(m_dir.filePath(QStringLiteral("new.pvbk")), "x"));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("new.pvbk"))));
    }

    // The last word before the rename comes once the new file is synced, with the target still
    // as it was; a no leaves it so, and nothing behind.
    void aLastLookBeforeTheRename_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("refused") << false;
    }
    void aLastLookBeforeTheRename()
    {
        QFETCH(bool, allowed);
        QVERIFY(writeFileWhole(path(), "old"));
        int asked = 0;
        int syncsWhenAsked = 0;
        QByteArray targetWhenAsked;
        g_dataSyncs = 0;
        {
            SafeFile file(path());
            QVERIFY(file.open());
            QVERIFY(file.write("new"));
            QCOMPARE(file.commit([&] {
                ++asked;
                syncsWhenAsked = g_dataSyncs;
                targetWhenAsked = readAll(path());
                return allowed;
            }),
                     allowed);
        }
        QCOMPARE(asked, 1);
        QCOMPARE(syncsWhenAsked, 1);
        QCOMPARE(targetWhenAsked, QByteArray("old"));
        QCOMPARE(readAll(path()), allowed ? QByteArray("new") : QByteArray("old"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("0.pnvr")});
    }

    // Once renamed the new file is the truth: a folder the disk did not sync leaves the write
    // done, and only one that could have been synced is told to the notice.
    void theRenamedFileIsTheTruthWhateverTheFolderSync_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("told");
        QTest::newRow("disk error") << EIO << true;
        QTest::newRow("folders cannot be synced") << EINVAL << false;
        QTest::newRow("folder sync not supported") << ENOTSUP << false;
    }
    void theRenamedFileIsTheTruthWhateverTheFolderSync()
    {
        QFETCH(int, error);
        QFETCH(bool, told);
        QVERIFY(writeFileWhole(path(), "old"));
        SafeFile::setUnsyncedNotice(recordUnsynced);
        SafeFile::setFolderSyncFunction(error == EIO      ? syncFailingWith<EIO>
                                        : error == EINVAL ? syncFailingWith<EINVAL>
                                                          : syncFailingWith<ENOTSUP>);
        QVERIFY(writeFileWhole(path(), "new"));
        QCOMPARE(readAll(path()), QByteArray("new"));
        QCOMPARE(g_unsynced, told ? QStringList{QFileInfo(path()).absoluteFilePath()} : QStringList());
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("0.pnvr")});
    }

    // The temporary file takes a name of the one form that the start-up removes, and that no
    // name the user gives his copies has.
    void theTemporaryNameIsHiddenAndMarked()
    {
        g_recordRenames = true;
        QVERIFY(writeFileWhole(path(), "new"));
        g_recordRenames = false;
        QCOMPARE(g_renamedFrom.size(), 1);
        const QFileInfo temporary(g_renamedFrom.first());
        QCOMPARE(temporary.absolutePath(), QFileInfo(QFileInfo(path()).absolutePath()).canonicalFilePath());
        QVERIFY2(temporary.fileName().startsWith(QStringLiteral(".0.pnvr.penvara-save-")),
                 qPrintable(temporary.fileName()));
        QVERIFY(SafeFile::isTemporaryName(temporary.fileName(), QStringLiteral("0.pnvr")));
    }

    // A target whose name is as long as a name can be gets a temporary name cut to fit, whole
    // characters at a time: a character cut in half would leave a name no file system keeps.
    void longNamesAreCutAtWholeCharacters_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("stem");
        const QString grin = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("four-byte characters")
            << grin.repeated(61) + QStringLiteral("abcdef.pvbr") << grin.repeated(58);
        QTest::newRow("three-byte characters")
            << QStringLiteral("\u20AC").repeated(82) + QStringLiteral("abcd.pvbr")
            << QStringLiteral("\u20AC").repeated(78);
    }
    void longNamesAreCutAtWholeCharacters()
    {
        QFETCH(QString, target);
        QFETCH(QString, stem);
        QCOMPARE(QFile::encodeName(target).size(), 255);
        const QString full = m_dir.filePath(target);
        g_recordRenames = true;
        QVERIFY(writeFileWhole(full, "new"));
        g_recordRenames = false;
        QCOMPARE(readAll(full), QByteArray("new"));
        QCOMPARE(g_renamedFrom.size(), 1);
        const QString temporary = QFileInfo(g_renamedFrom.first()).fileName();
        QVERIFY(QFile::encodeName(temporary).size() <= 255);
        QCOMPARE(temporary.left(temporary.size() - 6),
                 QLatin1Char('.') + stem + QStringLiteral(".penvara-save-"));
        QVERIFY(SafeFile::isTemporaryName(temporary, target));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList(target));
    }

    void temporaryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("temporary");
        QTest::newRow("the save's") << ".0.pnvr.penvara-save-aB3dE9" << true;
        QTest::newRow("a user's copy") << "0.pnvr.backup" << false;
        QTest::newRow("six letters, not hidden") << "0.pnvr.before" << false;
        QTest::newRow("an earlier form") << "0.pnvr.aB3dE9" << false;
        QTest::newRow("not hidden") << "0.pnvr.penvara-save-aB3dE9" << false;
        QTest::newRow("five") << ".0.pnvr.penvara-save-aB3dE" << false;
        QTest::newRow("seven") << ".0.pnvr.penvara-save-aB3dE9x" << false;
        QTest::newRow("not a letter") << ".0.pnvr.penvara-save-aB3-E9" << false;
        QTest::newRow("not a plain letter") << ".0.pnvr.penvara-save-aB3éE9" << false;
        QTest::newRow("another file's") << ".1.pnvr.penvara-save-aB3dE9" << false;
    }
    void temporaryNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, temporary);
        QCOMPARE(SafeFile::isTemporaryName(name, QStringLiteral("0.pnvr")), temporary);
    }

    // A data file kept elsewhere through a link is written there, and the link stays, wherever the
    // links users make lead. Nothing is made where the link stands.
    void writesThroughALink_data() { everydaylinks::addRows(); }
    void writesThroughALink()
    {
        QFETCH(QString, link);
        QFETCH(QString, real);
        const QString home = m_dir.path();
        QVERIFY(everydaylinks::make(home, link));
        QVERIFY(writeFileWhole(home + real, "old"));
        const QString data = home + QStringLiteral("/System/Vok/0.pnvr");

        QVERIFY(writeFileWhole(data, "new"));
        QVERIFY(QFileInfo(data).isSymLink());
        QCOMPARE(readAll(home + real), QByteArray("new"));
        QCOMPARE(QFile::permissions(home + real), UserOnly);
        QCOMPARE(SafeFile::replacedFile(data).absoluteFilePath(), everydaylinks::really(home + real));
        QCOMPARE(
            QDir(home + QStringLiteral("/System/Vok")).entryList(QDir::Files | QDir::Hidden | QDir::System),
            everydaylinks::besideData(real));
    }

    // A ".." after a link in a link's target goes up from where that link leads, as the system
    // walks it: the write lands there, or fails where the way is not there, and nothing at the
    // cleaned text's place is touched.
    void writesWhereTheSystemWalksALink_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("lands"); // below the test folder; empty: the write fails
        QTest::addColumn<int>("error");     // the system's reason where it fails
        QTest::newRow("up from where a link leads")
            << QByteArray("sub/ln/../data.pnvr") << "other/a/data.pnvr" << 0;
        QTest::newRow("up from a folder not there")
            << QByteArray("sub/ln/../missing/../data.pnvr") << QString() << ENOENT;
        QTest::newRow("a name with a slash after it, which names a folder")
            << QByteArray("sub/ln/../data.pnvr/") << QString() << ENOENT;
        QTest::newRow("a file with a slash after it") << QByteArray("sub/file/") << QString() << ENOTDIR;
        QTest::newRow("up from a file") << QByteArray("sub/file/../data.pnvr") << QString() << ENOTDIR;
        QTest::newRow("up from a folder he may not search")
            << QByteArray("sub/locked/../data.pnvr") << QString() << EACCES;
    }
    void writesWhereTheSystemWalksALink()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, lands);
        QFETCH(int, error);
        if (error == EACCES && ::geteuid() == 0) QSKIP("root searches every folder");
        const QString deep = m_dir.filePath(QStringLiteral("other/a/b"));
        QVERIFY(QDir().mkpath(deep) && QDir().mkpath(m_dir.filePath(QStringLiteral("sub"))));
        QVERIFY(QFile::link(deep, m_dir.filePath(QStringLiteral("sub/ln"))));
        QVERIFY(writeFileWhole(m_dir.filePath(QStringLiteral("sub/file")), "a file"));
        const QString locked = m_dir.filePath(QStringLiteral("sub/locked"));
        QVERIFY(QDir().mkpath(locked) && ::chmod(QFile::encodeName(locked).constData(), 0600) == 0);
        QVERIFY(::symlink(target.constData(), QFile::encodeName(path()).constData()) == 0);

        int failed = 0;
        QCOMPARE(writeFileWhole(path(), "new", SafeFile::Link::Follow, &failed), !lands.isEmpty());
        QCOMPARE(failed, error);
        ::chmod(QFile::encodeName(locked).constData(), 0700);
        if (!lands.isEmpty()) {
            QCOMPARE(SafeFile::replacedFile(path()).absoluteFilePath(),
                     QFileInfo(m_dir.filePath(lands)).canonicalFilePath());
            QCOMPARE(readAll(m_dir.filePath(lands)), QByteArray("new"));
        }
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("sub/data.pnvr"))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("data.pnvr"))));
        QVERIFY(QFileInfo(path()).isSymLink());
    }

    // A ".." in the written path itself, after a link, goes up from where the link leads too.
    void aPathUpFromALinkGoesWhereTheSystemGoes()
    {
        const QString deep = m_dir.filePath(QStringLiteral("other/a/b"));
        QVERIFY(QDir().mkpath(deep) && QDir().mkpath(m_dir.filePath(QStringLiteral("sub"))));
        QVERIFY(QFile::link(deep, m_dir.filePath(QStringLiteral("sub/ln"))));
        const QString path = m_dir.filePath(QStringLiteral("sub/ln/../up.pnvr"));
        QVERIFY(writeFileWhole(path, "new"));
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("other/a/up.pnvr"))), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("sub/up.pnvr"))));
        QVERIFY(writeFileWhole(path, "again", SafeFile::Link::Replace));
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("other/a/up.pnvr"))), QByteArray("again"));
    }

    void replacesALink_data()
    {
        QTest::addColumn<QString>("leadsTo");
        QTest::newRow("a file") << "file";
        QTest::newRow("a read-only file") << "read-only file";
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("a folder") << "folder";
    }

    // A name the program keeps for itself takes the new file in the link's place, and what the
    // link led to stays as it was.
    void replacesALink()
    {
        QFETCH(QString, leadsTo);
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
        if (leadsTo.endsWith(QLatin1String("file"))) QVERIFY(writeFileWhole(elsewhere, "old"));
        if (leadsTo == QLatin1String("read-only file"))
            QVERIFY(QFile::setPermissions(elsewhere, QFileDevice::ReadOwner));
        if (leadsTo == QLatin1String("folder")) QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, path()));

        QVERIFY(writeFileWhole(path(), "new", SafeFile::Link::Replace));
        QVERIFY(!QFileInfo(path()).isSymLink());
        QCOMPARE(readAll(path()), QByteArray("new"));
        QCOMPARE(QFile::permissions(path()), UserOnly);
        if (leadsTo.endsWith(QLatin1String("file"))) QCOMPARE(readAll(elsewhere), QByteArray("old"));
        QCOMPARE(QFileInfo::exists(elsewhere), leadsTo != QLatin1String("nothing"));
        if (leadsTo == QLatin1String("folder")) QVERIFY(QDir(elsewhere).isEmpty());
    }

    // A failed write keeps the system's reason for the user; a refusal at the last look is none.
    void aFailedWriteKeepsTheReason_data()
    {
        QTest::addColumn<QString>("target"); // below the test's folder
        QTest::addColumn<bool>("syncFails");
        QTest::addColumn<bool>("allowed"); // at the last look before the rename
        QTest::addColumn<int>("error");
        QTest::newRow("no such folder") << "/no/such/folder/x" << false << true << ENOENT;
        QTest::newRow("a folder in the target's place") << "/folder" << false << true << EISDIR;
        QTest::newRow("a failed data sync") << "/0.pnvr" << true << true << EIO;
        QTest::newRow("refused at the last look") << "/0.pnvr" << false << false << 0;
    }
    void aFailedWriteKeepsTheReason()
    {
        QFETCH(QString, target);
        QFETCH(bool, syncFails);
        QFETCH(bool, allowed);
        QFETCH(int, error);
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("folder"))));
        if (syncFails) SafeFile::setSyncFunction(failingSync);
        SafeFile file(m_dir.path() + target);
        QVERIFY(!(file.open() && file.write("x") && file.commit([&] { return allowed; })));
        QCOMPARE(file.error(), error);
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
