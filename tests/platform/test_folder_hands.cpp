#include "platform/FolderHands.h"
#include "support/StandInUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
// A user whom the system knows by number only, as one more owner beside the user.
constexpr uid_t OtherUser = 4242;

bool setOwner(const QString &path, uid_t uid, gid_t gid, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::lchown(name.constData(), uid, gid) == 0 && (mode == 0 || ::chmod(name.constData(), mode) == 0);
}

// Whose entry of an access list lets him write.
enum class Listed
{
    User,
    Group,
    OwningGroup
};

// Lets `id` (a user or a group, or the folder's own group) write the folder by its access list,
// as far as the list's `mask` lets anyone named in it; everyone else as root's 0755 lets them.
bool grantWriting(const QString &folder, Listed who, uint32_t id, unsigned mask)
{
    QByteArray list;
    const auto word16 = [&list](unsigned value) { list.append(char(value & 0xff)).append(char(value >> 8)); };
    const auto word32 = [&](uint32_t value) {
        word16(value & 0xffff);
        word16(value >> 16);
    };
    const auto entry = [&](unsigned tag, unsigned permissions, uint32_t id) {
        word16(tag);
        word16(permissions);
        word32(id);
    };
    // In the order of their tags, as the system takes them.
    word32(2);
    entry(0x01, 07, 0xffffffff);                                   // the owner
    if (who == Listed::User) entry(0x02, 07, id);                  // the user named
    entry(0x04, who == Listed::OwningGroup ? 07 : 05, 0xffffffff); // the owning group
    if (who == Listed::Group) entry(0x08, 07, id);                 // the group named
    entry(0x10, mask, 0xffffffff);                                 // the mask
    entry(0x20, 05, 0xffffffff);                                   // everyone else
    return ::setxattr(QFile::encodeName(folder).constData(), "system.posix_acl_access", list.constData(),
                      size_t(list.size()), 0) == 0;
}

// The rows' own files are root's 0644 whatever the umask the tests run under, as their folders
// are 0755: only the modes a row gives them say who else may write.
bool makeFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool given = ::fchmod(fd, 0644) == 0;
    return ::close(fd) == 0 && given;
}

// The umask of the process for as long as it lives, where one is given.
class Umask
{
public:
    explicit Umask(int mask) : m_kept(mask < 0 ? std::nullopt : std::optional(::umask(mode_t(mask)))) {}
    ~Umask()
    {
        if (m_kept) ::umask(*m_kept);
    }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    std::optional<mode_t> m_kept;
};

bool link(const QString &target, const QString &at, uid_t owner)
{
    return QFile::link(target, at) && ::lchown(QFile::encodeName(at).constData(), owner, owner) == 0;
}
} // namespace

Q_DECLARE_METATYPE(Listed)

// Whose hands a folder is in, for a start as root: its owner's, its links' owners', and those of
// every user or group that may change a folder on the way or what stands at the program's own
// names; a folder with the sticky bit only its entries' owners'. Where root's hands alone hold
// it, what is missing of it is made as root's, writable by root alone.
class TestFolderHands : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;

private slots:
    void init()
    {
        if (!OrdinaryUser::standsIn())
            QSKIP("only root judges folders of other users' here, and these tests do not run as root");
        if (const QString why = OrdinaryUser::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        m_tmp = passableTemporaryDir(QStringLiteral("penvara-hands-XXXXXX"));
        QVERIFY(m_tmp->isValid());
    }

    void judge_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("make");
        QTest::addColumn<bool>("user");  // the user's hands
        QTest::addColumn<bool>("other"); // another user's hands: 4242, or the group's one member
        QTest::addColumn<bool>("group"); // a group with no member of its own
        QTest::addColumn<bool>("everyone");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("made"); // what a root's-alone judgement made, root's 0755
        QTest::addColumn<int>("umask");    // the umask it judges under; -1: the one the tests run under
        QTest::newRow("the user's folder")
            << "users/pv" << true << true << false << false << false << 0 << "" << -1;
        QTest::newRow("not there yet, below the user's, made by nobody")
            << "users/new/pv" << true << true << false << false << false << 0 << "" << -1;
        QTest::newRow("root's folder")
            << "roots/pv" << true << false << false << false << false << 0 << "" << -1;
        QTest::newRow("not there yet, below root's, made")
            << "roots/new/pv" << true << false << false << false << false << 0 << "roots/new/pv" << -1;
        QTest::newRow("not there yet, below root's, made under umask 000")
            << "roots/new/pv" << true << false << false << false << false << 0 << "roots/new/pv" << 0;
        QTest::newRow("not there yet, below root's, made under umask 077")
            << "roots/new/pv" << true << false << false << false << false << 0 << "roots/new/pv" << 077;
        QTest::newRow("not there yet, below root's folder that hands down its group, made")
            << "handsDown/new/pv" << true << false << false << false << false << 0 << "handsDown/new/pv"
            << -1;
        QTest::newRow("not there yet, judged only")
            << "roots/new/pv" << false << false << false << false << false << 0 << "" << -1;
        QTest::newRow("the user's link to root's folder")
            << "users/link/pv" << true << true << false << false << false << 0 << "" << -1;
        QTest::newRow("root's link to the user's folder")
            << "roots/link/pv" << true << true << false << false << false << 0 << "" << -1;
        QTest::newRow("root's folder, the user's System in it")
            << "roots/shared" << true << true << false << false << false << 0 << "" << -1;
        QTest::newRow("root's folder, its data file root's link into the user's folder")
            << "roots/linked" << true << true << false << false << false << 0 << "" << -1;
        QTest::newRow("another user's folder in the user's")
            << "users/theirs" << true << true << true << false << false << 0 << "" << -1;
        QTest::newRow("not there yet, in root's sticky folder for all, made")
            << "sticky/pv" << true << false << false << false << false << 0 << "sticky/pv" << -1;
        QTest::newRow("not there yet, in root's sticky folder for all, judged only")
            << "sticky/pv" << false << false << false << false << true << 0 << "" << -1;
        QTest::newRow("root's sticky folder for all itself")
            << "sticky" << true << false << false << false << true << 0 << "" << -1;
        QTest::newRow("root's folder, its data file root's link into a sticky folder for all")
            << "roots/intoSticky" << true << false << false << false << true << 0 << "" << -1;
        QTest::newRow("root's folder, a user's hands on it by its access list")
            << "listed/pv" << true << true << false << false << false << 0 << "" << -1;
        QTest::newRow("root's folder, a file where one folder goes, the data file a link into the user's")
            << "roots/stopped" << true << true << false << false << false << ENOTDIR << "" << -1;
        QTest::newRow("the user's folder in root's sticky folder for all")
            << "sticky/his" << true << true << false << false << false << 0 << "" << -1;
        QTest::newRow("root's folder that anyone may change")
            << "open/pv" << true << false << false << false << true << 0 << "" << -1;
        QTest::newRow("root's folder that a group of one user may change")
            << "grouped/pv" << true << false << true << false << false << 0 << "" << -1;
        QTest::newRow("root's folder that a group with no member may change")
            << "lonely/pv" << true << false << false << true << false << 0 << "" << -1;
        // Links counted as the system counts them: each name's walk on its own.
        QTest::newRow("root's folder, its System at the end of a chain of links")
            << "roots/chained" << true << false << false << false << false << 0 << "" << -1;
        // Made only while the judging goes on to find root's hands alone: a start that runs as
        // the user leaves no folder of root's behind in his way.
        QTest::newRow("root's folder, the user's data folder in it, nothing made")
            << "roots/late" << true << true << false << false << false << 0 << "" << -1;
        QTest::newRow("a loop of links")
            << "roots/loop/pv" << true << false << false << false << false << ELOOP << "" << -1;
        QTest::newRow("a file where a folder goes")
            << "roots/file/pv" << true << false << false << false << false << ENOTDIR << "" << -1;
        // A way that stops leaves nothing made on it: the start does not run.
        QTest::newRow("not there yet, below root's, a name too long further on")
            << "roots/new/" + QString(300, QLatin1Char('n')) + "/pv" << true << false << false << false
            << false << ENAMETOOLONG << "" << -1;
    }
    void judge()
    {
        QFETCH(QString, folder);
        QFETCH(bool, make);
        QFETCH(bool, user);
        QFETCH(bool, other);
        QFETCH(bool, group);
        QFETCH(bool, everyone);
        QFETCH(int, error);
        QFETCH(QString, made);
        QFETCH(int, umask);
        const uid_t uid = uid_t(OrdinaryUser::uid());
        const gid_t gid = gid_t(OrdinaryUser::gid());
        const auto lonely = groupsWithMembers(0);
        const auto ofOne = groupsWithMembers(1);
        if (group && lonely.isEmpty()) QSKIP("every group of this system has a member");
        const bool grouped = folder.startsWith(QLatin1String("grouped"));
        if (grouped && ofOne.isEmpty()) QSKIP("no group of this system has exactly one member");
        const QDir tmp(m_tmp->path());
        for (const char *made :
             {"users/pv", "users/theirs", "roots/pv", "roots/shared/System", "roots/linked/System/Vok",
              "sticky/his", "open/pv", "grouped/pv", "lonely/pv", "roots/intoSticky/System/Vok", "listed/pv",
              "roots/stopped/System/Vok"})
            QVERIFY(makeFolders(tmp.filePath(QLatin1String(made))));
        for (const char *his : {"users", "users/pv", "roots/shared/System", "sticky/his"})
            QVERIFY(setOwner(tmp.filePath(QLatin1String(his)), uid, gid, 0));
        QVERIFY(setOwner(tmp.filePath(QStringLiteral("users/theirs")), OtherUser, OtherUser, 0));
        QVERIFY(setOwner(tmp.filePath(QStringLiteral("sticky")), 0, 0, 01777));
        QVERIFY(setOwner(tmp.filePath(QStringLiteral("open")), 0, 0, 0777));
        QVERIFY(makeFolders(tmp.filePath(QStringLiteral("handsDown"))));
        QVERIFY(setOwner(tmp.filePath(QStringLiteral("handsDown")), 0, 0, 02755));
        if (!ofOne.isEmpty())
            QVERIFY(setOwner(tmp.filePath(QStringLiteral("grouped")), 0, ofOne.first().first, 02775));
        if (!lonely.isEmpty())
            QVERIFY(setOwner(tmp.filePath(QStringLiteral("lonely")), 0, lonely.first().first, 0775));
        QVERIFY(link(tmp.filePath(QStringLiteral("roots")), tmp.filePath(QStringLiteral("users/link")), uid));
        QVERIFY(link(tmp.filePath(QStringLiteral("users")), tmp.filePath(QStringLiteral("roots/link")), 0));
        QVERIFY(link(tmp.filePath(QStringLiteral("users/data.pnvr")),
                     tmp.filePath(QStringLiteral("roots/linked/System/Vok/0.pnvr")), 0));
        QVERIFY(link(QStringLiteral("loop"), tmp.filePath(QStringLiteral("roots/loop")), 0));
        QVERIFY(link(tmp.filePath(QStringLiteral("sticky/0.pnvr")),
                     tmp.filePath(QStringLiteral("roots/intoSticky/System/Vok/0.pnvr")), 0));
        QVERIFY(link(tmp.filePath(QStringLiteral("users/data.pnvr")),
                     tmp.filePath(QStringLiteral("roots/stopped/System/Vok/0.pnvr")), 0));
        QVERIFY(makeFile(tmp.filePath(QStringLiteral("roots/stopped/System/Temp"))));
        if (folder.startsWith(QLatin1String("listed")) &&
            !grantWriting(tmp.filePath(QStringLiteral("listed")), Listed::User, uid, 07))
            QSKIP("this file system keeps no access lists");
        QVERIFY(makeFile(tmp.filePath(QStringLiteral("roots/file"))));
        QVERIFY(makeFolders(tmp.filePath(QStringLiteral("roots/chained/real"))));
        for (int i = 0; i < 12; ++i)
            QVERIFY(link(
                i ? QStringLiteral("l%1").arg(i - 1) : QStringLiteral("real"),
                tmp.filePath(QStringLiteral("roots/chained/%1")
                                 .arg(i == 11 ? QStringLiteral("System") : QStringLiteral("l%1").arg(i))),
                0));
        QVERIFY(makeFolders(tmp.filePath(QStringLiteral("roots/late/System/Vok"))));
        QVERIFY(setOwner(tmp.filePath(QStringLiteral("roots/late/System/Vok")), uid, gid, 0));

        const FolderHands::Verdict verdict = [&] {
            const Umask judgedUnder(umask);
            return FolderHands::judge(
                tmp.filePath(folder),
                {QStringLiteral("/System"), QStringLiteral("/System/Temp"), QStringLiteral("/System/Vok")},
                {QStringLiteral("/System/Vok/0.pnvr")}, make);
        }();

        QList<uid_t> users;
        if (user) users << uid;
        if (other) users << (grouped ? ofOne.first().second.first() : OtherUser);
        QList<uid_t> found = verdict.users;
        std::sort(found.begin(), found.end());
        std::sort(users.begin(), users.end());
        QCOMPARE(found, users);
        QCOMPARE(verdict.groups, group ? QList<gid_t>{lonely.first().first} : QList<gid_t>());
        QCOMPARE(verdict.everyone, everyone);
        QCOMPARE(verdict.error, error);
        if (error)
            QVERIFY2(verdict.stoppedAt.startsWith(m_tmp->path() + QStringLiteral("/roots/")),
                     qPrintable(verdict.stoppedAt));
        // Root makes nothing below what is not in his hands alone, and what he makes is his alone,
        // and readable by all whatever the umask: the program folder, and its own folders in it,
        // in a group that a folder above hands down.
        QCOMPARE(QFileInfo::exists(tmp.filePath(QStringLiteral("users/new"))), false);
        if (!made.isEmpty())
            for (const QString &below :
                 {QString(), QStringLiteral("/System"), QStringLiteral("/System/Vok")}) {
                struct stat status;
                QVERIFY(::lstat(QFile::encodeName(tmp.filePath(made) + below).constData(), &status) == 0);
                QCOMPARE(status.st_uid, uid_t(0));
                QVERIFY(S_ISDIR(status.st_mode));
                QCOMPARE(status.st_mode & 07777,
                         mode_t(made.startsWith(QLatin1String("handsDown")) ? 02755 : 0755));
            }
        if (!make || error) QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("roots/new"))));
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("roots/late/System/Temp"))));
    }

    // Root's own at the program's names where others have their hands on the folder it lies in
    // (theirs, or one they may write), and whatever of root's lies in those: named, nothing else.
    void rootsThingsInOthersHandsAreNamed_data()
    {
        QTest::addColumn<QString>("hands"); // on the program folder: "his", "group" or "root's"
        QTest::addColumn<QStringList>("named");
        QTest::newRow("his folder") << "his" << QStringList{"/System", "/System/Vok"};
        QTest::newRow("root's folder that his group may write")
            << "group" << QStringList{"/System", "/System/Vok"};
        QTest::newRow("root's folder that only root may change") << "root's" << QStringList();
    }
    void rootsThingsInOthersHandsAreNamed()
    {
        QFETCH(QString, hands);
        QFETCH(QStringList, named);
        const auto ofOne = groupsWithMembers(1);
        if (hands == QLatin1String("group") && ofOne.isEmpty())
            QSKIP("no group of this system has exactly one member");
        const QString home = m_tmp->path() + QStringLiteral("/pv");
        QVERIFY(makeFolders(home + QStringLiteral("/System/Vok/Backups")));
        if (hands == QLatin1String("his"))
            QVERIFY(setOwner(home, uid_t(OrdinaryUser::uid()), gid_t(OrdinaryUser::gid()), 0));
        if (hands == QLatin1String("group")) QVERIFY(setOwner(home, 0, ofOne.first().first, 0775));
        // His, in root's: where he has his hands, root's own above it is not the program's doing.
        QVERIFY(setOwner(home + QStringLiteral("/System/Vok/Backups"), uid_t(OrdinaryUser::uid()),
                         gid_t(OrdinaryUser::gid()), 0));

        const FolderHands::Verdict verdict = FolderHands::judge(
            home,
            {QStringLiteral("/System"), QStringLiteral("/System/Vok"), QStringLiteral("/System/Vok/Backups")},
            {}, false);

        QStringList found;
        for (const FolderHands::Thing &thing : verdict.roots)
            found << thing.path;
        QStringList expected;
        for (const QString &name : std::as_const(named))
            expected << QFileInfo(home).canonicalFilePath() + name;
        QCOMPARE(found, expected);
    }

    // An access list's mask bounds what the users and groups it names, and the folder's own group,
    // may do there: an entry that lets them write counts only where the mask lets them too.
    void anAccessListsMaskBoundsItsWriters_data()
    {
        QTest::addColumn<Listed>("who");
        QTest::addColumn<int>("mask");
        QTest::newRow("a user by name, writing by the mask") << Listed::User << 07;
        QTest::newRow("a user by name, no writing by the mask") << Listed::User << 05;
        QTest::newRow("a group by name, writing by the mask") << Listed::Group << 07;
        QTest::newRow("a group by name, no writing by the mask") << Listed::Group << 05;
        QTest::newRow("the folder's own group, writing by the mask") << Listed::OwningGroup << 07;
        QTest::newRow("the folder's own group, no writing by the mask") << Listed::OwningGroup << 05;
    }
    void anAccessListsMaskBoundsItsWriters()
    {
        QFETCH(Listed, who);
        QFETCH(int, mask);
        const uid_t uid = uid_t(OrdinaryUser::uid());
        // A group with no member, so that the verdict names the group itself.
        const auto lonely = groupsWithMembers(0);
        if (who != Listed::User && lonely.isEmpty()) QSKIP("every group of this system has a member");
        const gid_t gid = who == Listed::User ? 0 : lonely.first().first;
        const QString listed = m_tmp->path() + QStringLiteral("/listed");
        QVERIFY(makeFolders(listed + QStringLiteral("/pv")));
        if (who == Listed::OwningGroup) QVERIFY(setOwner(listed, 0, gid, 0));
        if (!grantWriting(listed, who, who == Listed::User ? uid : gid, unsigned(mask)))
            QSKIP("this file system keeps no access lists");

        const FolderHands::Verdict verdict =
            FolderHands::judge(listed + QStringLiteral("/pv"), {QStringLiteral("/System")}, {}, false);

        const bool writes = mask & 02;
        QCOMPARE(verdict.users, writes && who == Listed::User ? QList<uid_t>{uid} : QList<uid_t>());
        QCOMPARE(verdict.groups, writes && who != Listed::User ? QList<gid_t>{gid} : QList<gid_t>());
        QVERIFY(!verdict.everyone);
        QCOMPARE(verdict.error, 0);
        QCOMPARE(verdict.rootsAlone(), !writes);
    }
};

QTEST_GUILESS_MAIN(TestFolderHands)
#include "test_folder_hands.moc"
