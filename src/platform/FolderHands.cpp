#include "platform/FolderHands.h"

#include "platform/PathWalk.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {
// The kind of file system that a user's own program serves.
constexpr long FuseMagic = 0x65735546;
// The tags of an access list's entries.
constexpr unsigned AclUser = 0x02, AclGroupOwner = 0x04, AclGroup = 0x08, AclMask = 0x10, AclOther = 0x20;

// Who besides the owner may change an entry: by its mode, or by its access list where it has
// one (the mode's group bits are then only the list's mask).
struct Writers
{
    QList<uid_t> users;
    QList<gid_t> groups;
    bool everyone = false;
};

Writers writersOf(int fd, const struct stat &status)
{
    Writers writers;
    // A file system served by a user's own program answers each later look-up as he likes.
    struct statfs system;
    if (::fstatfs(fd, &system) == 0 && system.f_type == FuseMagic) writers.everyone = true;
    unsigned char list[4096];
    const ssize_t size = ::getxattr(QStringLiteral("/proc/self/fd/%1").arg(fd).toLatin1().constData(),
                                    "system.posix_acl_access", list, sizeof list);
    if (size < 0 && errno == ERANGE) {
        writers.everyone = true;
        return writers;
    }
    if (size < 4) {
        if (status.st_mode & S_IWGRP) writers.groups << status.st_gid;
        if (status.st_mode & S_IWOTH) writers.everyone = true;
        return writers;
    }
    // A version word, then entries of a tag, permissions and an id, little-endian.
    const auto word16 = [&list](ssize_t at) { return unsigned(list[at] | list[at + 1] << 8); };
    const auto word32 = [&list](ssize_t at) {
        return uint32_t(list[at]) | uint32_t(list[at + 1]) << 8 | uint32_t(list[at + 2]) << 16 |
               uint32_t(list[at + 3]) << 24;
    };
    unsigned mask = 07;
    for (ssize_t at = 4; at + 8 <= size; at += 8)
        if (word16(at) == AclMask) mask = word16(at + 2);
    for (ssize_t at = 4; at + 8 <= size; at += 8) {
        const unsigned tag = word16(at);
        const unsigned writes = word16(at + 2) & 02;
        if (!writes) continue;
        if (tag == AclOther) writers.everyone = true;
        if (!(mask & 02)) continue;
        if (tag == AclUser) writers.users << uid_t(word32(at + 4));
        if (tag == AclGroup) writers.groups << gid_t(word32(at + 4));
        if (tag == AclGroupOwner) writers.groups << status.st_gid;
    }
    return writers;
}

// Judges every entry that the walks pass before they use it: a link is read and its target walked
// the same way, never followed by the system.
class Judge
{
public:
    Judge(FolderHands::Verdict &verdict, bool make)
        : m_verdict(verdict), m_make(make),
          m_walk({[this](int parent, int fd, const struct stat &status, bool passing) {
                      entered(parent, fd, status, passing);
                  },
                  [this] { passedBy(); },
                  [this](int parent, const QByteArray &name) { return makeFolder(parent, name); }})
    {
    }

    PathWalk &walk() { return m_walk; }

    // From here on, the walks go below the program folder: root's own things that they reach at
    // its names, not through a link, are named.
    void goBelow(int folder)
    {
        m_below = true;
        m_viaLink = false;
        const Descriptor above(::openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat status;
        if (above.isOpen() && ::fstat(folder, &status) == 0) noteRoots(above.get(), folder, status);
    }
    // A walk from the program folder anew.
    void fromHome() { m_viaLink = false; }

    // Where a walk stopped short, and the system's reason; a missing name only ends that walk,
    // and is nobody's yet.
    void ended(const PathWalk::End &end)
    {
        if (end.error && end.error != ENOENT && !m_verdict.error) {
            m_verdict.error = end.error;
            m_verdict.stoppedAt = end.stoppedAt;
        }
    }

    // A folder that the program makes its own entries in: whoever may add one there has it in
    // his hands, sticky bit or not.
    void holdsNames(int folder)
    {
        struct stat status;
        if (::fstat(folder, &status) == 0) add(writersOf(folder, status));
    }

    // Where a later name showed others' hands after all, or the way stopped short, what this
    // judgement made goes again: nothing is made for a start that runs as another or not at all.
    // Empty, as it was made, and through the folders it was made in.
    void unmake(bool stoppedOnTheWay)
    {
        if (m_verdict.rootsAlone() && !stoppedOnTheWay) return;
        for (auto made = m_made.crbegin(); made != m_made.crend(); ++made)
            (void)::unlinkat(made->first.get(), made->second.constData(), AT_REMOVEDIR);
    }

private:
    void entered(int parent, int fd, const struct stat &status, bool passing)
    {
        // Passed into an entry that is there: judged by its owner below.
        m_pending.reset();
        judge(fd, status, passing);
        if (S_ISLNK(status.st_mode))
            m_viaLink = true;
        else if (m_below && !m_viaLink)
            noteRoots(parent, fd, status);
    }

    // Root's own, in a folder in others' hands (theirs, or one they may write) or in one of root's
    // noted before: nothing that a start as root may hand over, the admin's to look at. Root's
    // folders of his own, in folders that only he may change, he keeps.
    void noteRoots(int parent, int fd, const struct stat &status)
    {
        struct stat above;
        if (status.st_uid != 0 || S_ISLNK(status.st_mode) || ::fstat(parent, &above) != 0) return;
        const Writers writers = writersOf(parent, above);
        const bool others =
            above.st_uid != 0 || !writers.users.isEmpty() || !writers.groups.isEmpty() || writers.everyone;
        if (!others && !m_noted.contains({above.st_dev, above.st_ino})) return;
        if (m_noted.contains({status.st_dev, status.st_ino})) return;
        m_noted << std::pair{status.st_dev, status.st_ino};
        m_verdict.roots << FolderHands::Thing{PathWalk::pathOf(fd), status.st_mode, status.st_nlink};
    }

    // Where all so far is root's alone, a folder missing on the way is made, root's.
    int makeFolder(int parent, const QByteArray &name)
    {
        if (!m_make || !m_verdict.rootsAlone()) {
            errno = ENOENT;
            return -1;
        }
        // Made or not, what stands there now is judged as it is.
        if (::mkdirat(parent, name.constData(), 0755) != 0) return -1;
        // Root's 0755 whatever the umask: writable by anyone more would hand it to others, and
        // the umask of root's shell is no say in who may read it. Given through the folder
        // opened, never through a link in its place; where anything else stands there by now,
        // it is judged as it is.
        const int made = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (made < 0) {
            errno = EEXIST;
            return -1;
        }
        struct stat status;
        // The group that a folder with the setgid bit hands down stays handed down.
        if (::fstat(made, &status) != 0 ||
            (status.st_uid == 0 && ::fchmod(made, (status.st_mode & S_ISGID) | 0755) != 0)) {
            const int error = errno;
            ::close(made);
            errno = error;
            return -1;
        }
        // The walk closes the folders it has passed: the one it was made in is kept for unmake().
        m_made.emplace_back(Descriptor(::fcntl(parent, F_DUPFD_CLOEXEC, 0)), name);
        return made;
    }

    // `passing`: a folder that the walk only passes through to an entry in it.
    void judge(int fd, const struct stat &status, bool passing)
    {
        if (status.st_uid != 0) addUser(status.st_uid);
        // A link's own mode means nothing; it is replaced only through the folder it lies in.
        if (S_ISLNK(status.st_mode)) return;
        const Writers writers = writersOf(fd, status);
        // In a folder with the sticky bit, whoever may write only adds and takes away his own
        // entries: one passed through is judged by its owner. Where the entry is missing, the
        // first to make it has it, and where the program makes its own entries, any of them.
        if (passing && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX))
            m_pending = writers;
        else
            add(writers);
    }

    // The walk did not pass into an entry that is there.
    void passedBy()
    {
        if (m_pending) add(*m_pending);
        m_pending.reset();
    }

    void add(const Writers &writers)
    {
        for (const uid_t uid : writers.users)
            addUser(uid);
        for (const gid_t gid : writers.groups)
            addGroup(gid);
        if (writers.everyone) m_verdict.everyone = true;
    }

    void addUser(uid_t uid)
    {
        if (uid != 0 && !m_verdict.users.contains(uid)) m_verdict.users << uid;
    }

    // A group's hands are its members', by its list and by their own group; one with no member
    // is named as the group.
    void addGroup(gid_t gid)
    {
        if (m_groupsSeen.contains(gid)) return;
        m_groupsSeen << gid;
        QList<uid_t> members;
        const auto add = [&members](uid_t uid) {
            if (uid != 0 && !members.contains(uid)) members << uid;
        };
        if (const group *entry = ::getgrgid(gid)) {
            QList<QByteArray> names;
            for (char **name = entry->gr_mem; name && *name; ++name)
                names << QByteArray(*name);
            for (const QByteArray &name : std::as_const(names))
                if (const passwd *user = ::getpwnam(name.constData())) add(user->pw_uid);
        }
        ::setpwent();
        while (const passwd *user = ::getpwent())
            if (user->pw_gid == gid) add(user->pw_uid);
        ::endpwent();
        if (members.isEmpty()) {
            // Root's own group with nobody else in it is root's.
            if (gid != 0 && !m_verdict.groups.contains(gid)) m_verdict.groups << gid;
            return;
        }
        for (const uid_t uid : std::as_const(members))
            addUser(uid);
    }

    FolderHands::Verdict &m_verdict;
    const bool m_make;
    std::optional<Writers> m_pending;
    QList<gid_t> m_groupsSeen;
    bool m_below = false;
    QList<std::pair<dev_t, ino_t>> m_noted;
    std::vector<std::pair<Descriptor, QByteArray>> m_made;
    bool m_viaLink = false;
    PathWalk m_walk;
};
// A name below the program folder, "/System" as the program writes it, as a walk from there takes it.
QString below(const QString &relative)
{
    return QLatin1Char('.') + relative;
}
} // namespace

FolderHands::Verdict FolderHands::judge(const QString &folder, const QStringList &folders,
                                        const QStringList &files, bool make)
{
    Verdict verdict;
    Judge judge(verdict, make);
    PathWalk &walk = judge.walk();
    const int root = walk.root();
    if (root < 0) {
        verdict.error = errno;
        verdict.stoppedAt = QStringLiteral("/");
        return verdict;
    }
    const PathWalk::End home = walk.walk(root, folder, PathWalk::Last::Folder);
    judge.ended(home);
    if (home.error) {
        judge.unmake(true);
        return verdict;
    }
    judge.goBelow(home.entry);
    // Each name walked afresh from the program folder; one that stops leaves the others to be
    // judged all the same.
    for (const QString &relative : folders) {
        judge.fromHome();
        judge.ended(walk.walk(home.entry, below(relative), PathWalk::Last::Folder));
    }
    for (const QString &relative : files) {
        judge.fromHome();
        const PathWalk::End file = walk.walk(home.entry, below(relative), PathWalk::Last::File);
        judge.ended(file);
        if (file.error || file.name.isEmpty()) continue;
        // Its lock, its temporary files and its replacement are made beside where its links lead.
        judge.holdsNames(file.folder);
        judge.ended(walk.walk(file.folder, file.name + ".lock", PathWalk::Last::File));
    }
    judge.unmake(false);
    verdict.stoppedBelow = verdict.error != 0;
    return verdict;
}
