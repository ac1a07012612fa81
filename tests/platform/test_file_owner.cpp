#include "platform/FileOwner.h"
#include "platform/FolderPath.h"
#include "platform/LockFile.h"
#include "platform/SafeFile.h"
#include "support/StandInUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Whose a file is: the user's (the stand-in's where the tests run as root) or root's.
enum class Who
{
    User,
    Root
};

struct Owner
{
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
};

std::optional<Owner> ownerOf(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return Owner{status.st_uid, status.st_gid, mode_t(status.st_mode & 07777)};
}

bool give(const QString &path, Who who)
{
    if (who == Who::Root) return true;
    return OrdinaryUser::own({path});
}

uid_t uidOf(Who who)
{
    return who == Who::Root ? 0 : uid_t(OrdinaryUser::uid());
}
} // namespace

Q_DECLARE_METATYPE(Who)
Q_DECLARE_METATYPE(SafeFile::Link)

// A copy started as root (under sudo) on an ordinary user's program folder keeps that user the
// owner of what it writes there; an ordinary user's own writes need no such care, as he owns
// what he makes.
class TestFileOwner : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;

    // A folder of `who`'s, below a folder that the stand-in user can reach.
    QString folderOf(Who who)
    {
        const QString folder =
            m_tmp->path() + (who == Who::Root ? QStringLiteral("/roots") : QStringLiteral("/users"));
        if (!QFileInfo(folder).isDir() && (!QDir().mkdir(folder) || !give(folder, who))) return QString();
        return folder;
    }

    static QString rootOnly()
    {
        if (!OrdinaryUser::standsIn())
            return QStringLiteral("only root writes in a folder of another user's, and these tests do not "
                                  "run as root here");
        return OrdinaryUser::missing();
    }

private slots:
    void init()
    {
        const QString base = openTemporaryBase();
        m_tmp = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : base) +
                                                QStringLiteral("/penvara-owner-XXXXXX"));
        QVERIFY(m_tmp->isValid());
        // The stand-in user passes through it to his own folder.
        QVERIFY(::chmod(QFile::encodeName(m_tmp->path()).constData(), 0755) == 0);
    }

    void whatRootWritesStaysTheFolderOwners_data()
    {
        QTest::addColumn<Who>("folder");
        QTest::addColumn<int>("replacedMode"); // 0: there is no file yet
        QTest::addColumn<Who>("replaced");
        QTest::addColumn<Who>("owner");
        QTest::addColumn<int>("mode");
        QTest::newRow("new file in the user's folder") << Who::User << 0 << Who::User << Who::User << 0600;
        QTest::newRow("user's file replaced, its mode kept")
            << Who::User << 0640 << Who::User << Who::User << 0640;
        // Left so by a copy started as root before: the user has it back.
        QTest::newRow("root's file in the user's folder")
            << Who::User << 0600 << Who::Root << Who::User << 0600;
        QTest::newRow("new file in root's folder") << Who::Root << 0 << Who::Root << Who::Root << 0600;
        QTest::newRow("user's file in root's folder") << Who::Root << 0644 << Who::User << Who::User << 0644;
    }
    void whatRootWritesStaysTheFolderOwners()
    {
        if (const QString why = rootOnly(); !why.isEmpty()) QSKIP(qPrintable(why));
        QFETCH(Who, folder);
        QFETCH(int, replacedMode);
        QFETCH(Who, replaced);
        QFETCH(Who, owner);
        QFETCH(int, mode);
        const QString target = folderOf(folder) + QStringLiteral("/0.pnvr");
        if (replacedMode != 0) {
            QVERIFY(writeFileWhole(target, "old"));
            QVERIFY(give(target, replaced));
            QVERIFY(::chmod(QFile::encodeName(target).constData(), mode_t(replacedMode)) == 0);
        }
        QVERIFY(writeFileWhole(target, "new"));
        const std::optional<Owner> now = ownerOf(target);
        QVERIFY(now);
        QCOMPARE(now->uid, uidOf(owner));
        QCOMPARE(int(now->mode), mode);
        if (owner == Who::User) QCOMPARE(now->gid, gid_t(OrdinaryUser::gid()));
    }

    // Every folder that root makes on the way belongs to the owner of the folder above it.
    void foldersRootMakesAreTheUsers()
    {
        if (const QString why = rootOnly(); !why.isEmpty()) QSKIP(qPrintable(why));
        const QString users = folderOf(Who::User);
        QVERIFY(!FolderPath::make(users + QStringLiteral("/System/Vok/Backups")));
        for (const QString &made : {QStringLiteral("/System"), QStringLiteral("/System/Vok"),
                                    QStringLiteral("/System/Vok/Backups")})
            QCOMPARE(ownerOf(users + made)->uid, uidOf(Who::User));
        const QString roots = folderOf(Who::Root);
        QVERIFY(!FolderPath::make(roots + QStringLiteral("/System")));
        QCOMPARE(ownerOf(roots + QStringLiteral("/System"))->uid, uid_t(0));
    }

    // The lock of a copy started as root in the user's folder is the user's, so that his own
    // start judges it by locking it, also once that copy was killed.
    void aLockRootMakesIsTheUsers()
    {
        if (const QString why = rootOnly(); !why.isEmpty()) QSKIP(qPrintable(why));
        LockFile lock(folderOf(Who::User) + QStringLiteral("/0.pnvr.lock"));
        QCOMPARE(lock.make("1\n"), LockFile::Outcome::Made);
        QCOMPARE(ownerOf(lock.path())->uid, uidOf(Who::User));
    }

    // A folder that a copy started as root left as root's goes back to the user, but nothing that
    // a link there leads to is touched.
    void rootsFolderGoesBackButNoLinkIsFollowed()
    {
        if (const QString why = rootOnly(); !why.isEmpty()) QSKIP(qPrintable(why));
        const QString users = folderOf(Who::User);
        const QString roots = folderOf(Who::Root);
        const QString left = users + QStringLiteral("/Backups");
        QVERIFY(QDir().mkdir(left));
        QVERIFY(::chmod(QFile::encodeName(left).constData(), 0700) == 0);
        FileOwner::adoptFolder(left);
        QCOMPARE(ownerOf(left)->uid, uidOf(Who::User));
        QCOMPARE(int(ownerOf(left)->mode), 0700);

        const QString link = users + QStringLiteral("/Reports");
        QVERIFY(QFile::link(roots, link));
        FileOwner::adoptFolder(link);
        QCOMPARE(ownerOf(link)->uid, uid_t(0));
        QCOMPARE(ownerOf(roots)->uid, uid_t(0));
    }

    // An ordinary user's writes are his and for him alone, whatever the mode of the file he
    // replaces: only root keeps another user's owner and mode.
    void anOrdinaryUsersWritesAreHis()
    {
        if (const QString why = OrdinaryUser::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        const QString users = folderOf(Who::User);
        const QString target = users + QStringLiteral("/report.pnvrr");
        QVERIFY(writeFileWhole(target, "old"));
        QVERIFY(give(target, Who::User));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
        {
            const OrdinaryUser user;
            QVERIFY(user.ready());
            QVERIFY(writeFileWhole(target, "new"));
            QVERIFY(!FolderPath::make(users + QStringLiteral("/a/b")));
        }
        QCOMPARE(ownerOf(target)->uid, uidOf(Who::User));
        QCOMPARE(int(ownerOf(target)->mode), 0600);
        QCOMPARE(ownerOf(users + QStringLiteral("/a/b"))->uid, uidOf(Who::User));
    }

    // A name of the program's own takes the new file whoever owns the old one there, as what a
    // copy started as root left must not fail that name for ever; the user's data file, which he
    // may have made read-only, keeps its content.
    void onlyTheProgramsOwnNamesReplaceAFileTheUserMayNotWrite_data()
    {
        QTest::addColumn<SafeFile::Link>("link");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("the program's own name") << SafeFile::Link::Replace << true;
        QTest::newRow("the user's data file") << SafeFile::Link::Follow << false;
    }
    void onlyTheProgramsOwnNamesReplaceAFileTheUserMayNotWrite()
    {
        QFETCH(SafeFile::Link, link);
        QFETCH(bool, replaced);
        if (const QString why = OrdinaryUser::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        const QString target = folderOf(Who::User) + QStringLiteral("/excel.tmp");
        QVERIFY(writeFileWhole(target, "old"));
        // Root's where root stands in for the user's earlier start, else the user's own read-only one.
        if (OrdinaryUser::standsIn()) QVERIFY(::chown(QFile::encodeName(target).constData(), 0, 0) == 0);
        QVERIFY(::chmod(QFile::encodeName(target).constData(), OrdinaryUser::standsIn() ? 0600 : 0400) == 0);
        {
            const OrdinaryUser user;
            QVERIFY(user.ready());
            QCOMPARE(writeFileWhole(target, "new", link), replaced);
        }
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), replaced ? QByteArray("new") : QByteArray("old"));
        QCOMPARE(ownerOf(target)->uid,
                 replaced ? uidOf(Who::User) : uid_t(OrdinaryUser::standsIn() ? 0 : OrdinaryUser::uid()));
    }

    void shellWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("typed");
        QTest::newRow("plain") << QStringLiteral("/home/ann/pv/0.pnvr")
                               << QStringLiteral("/home/ann/pv/0.pnvr");
        QTest::newRow("space") << QStringLiteral("/home/ann/my pv") << QStringLiteral("'/home/ann/my pv'");
        QTest::newRow("quote") << QStringLiteral("/home/ann/it's") << QStringLiteral("'/home/ann/it'\\''s'");
        QTest::newRow("dollar") << QStringLiteral("/x/$HOME") << QStringLiteral("'/x/$HOME'");
    }
    void shellWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, typed);
        QCOMPARE(FileOwner::shellWord(word), typed);
    }
};

QTEST_GUILESS_MAIN(TestFileOwner)
#include "test_file_owner.moc"
