#include "platform/FolderHands.h"

#include "platform/Descriptor.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <deque>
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
// As many as the system itself follows in one name before it gives up.
constexpr int MostLinks = 40;
// A name that vanishes again each time it is made: someone keeps taking it away.
constexpr int MostMakings = 8;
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

// Walks names one entry at a time from folders already judged, and judges every entry it passes
// before it uses it: a link is read and its target walked the same way, never followed by the
// system.
class Walk
{
public:
    Walk(FolderHands::Verdict &verdict, bool make) : m_verdict(verdict), m_make(make) {}

    // The descriptor of the root folder, judged; -1 where it cannot be opened.
    int root()
    {
        const int fd = keep(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat status;
        if (fd < 0 || ::fstat(fd, &status) != 0) {
            stop(QStringLiteral("/"), errno);
            return -1;
        }
        judge(fd, status, true);
        return fd;
    }

    // Walks `path` from the folders in `stack` (the last is where a relative name starts, the
    // first the root folder), which ends as the folders walked down to the entry, a folder
    // entry included. Gives the entry's descriptor, or -1 where it is missing (nothing of it
    // judged) or the walk stopped. `endName` takes the last name walked of a file, missing or
    // not, in the folder the stack ends in.
    int open(std::vector<int> &stack, const QString &path, bool folder, QString *endName = nullptr)
    {
        QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        while (!parts.isEmpty()) {
            const QString name = parts.takeFirst();
            if (name == QLatin1String(".")) continue;
            if (name == QLatin1String("..")) {
                passedBy();
                if (stack.size() > 1) stack.pop_back();
                continue;
            }
            const bool last = parts.isEmpty();
            if (last && !folder && endName) *endName = name;
            const int entry = openEntry(stack.back(), name, folder || !last);
            if (entry < 0) {
                passedBy();
                return -1;
            }
            // Passed into an entry that is there: judged by its owner below.
            m_pending.reset();
            struct stat status;
            if (::fstat(entry, &status) != 0) return stop(where(stack.back(), name), errno);
            judge(entry, status, !last);
            if (S_ISLNK(status.st_mode)) {
                if (++m_links > MostLinks) return stop(where(stack.back(), name), ELOOP);
                char target[PATH_MAX];
                const ssize_t size = ::readlinkat(entry, "", target, sizeof target);
                if (size < 0) return stop(where(stack.back(), name), errno);
                const QString leads = QFile::decodeName(QByteArray(target, int(size)));
                if (leads.startsWith(QLatin1Char('/'))) stack.resize(1);
                parts = leads.split(QLatin1Char('/'), Qt::SkipEmptyParts) + parts;
                if (endName) endName->clear();
                continue;
            }
            if (!S_ISDIR(status.st_mode)) {
                if (last && !folder) return entry;
                return stop(where(stack.back(), name), ENOTDIR);
            }
            if (endName) endName->clear();
            stack.push_back(entry);
        }
        passedBy();
        return stack.back();
    }

    // A folder that the program makes its own entries in: whoever may add one there has it in
    // his hands, sticky bit or not.
    void holdsNames(int folder)
    {
        struct stat status;
        if (::fstat(folder, &status) == 0) add(writersOf(folder, status));
    }

private:
    // The entry `name` of the folder `parent` itself, never what a link there leads to. Where it
    // is missing and all so far is root's alone, a folder is made in its place.
    int openEntry(int parent, const QString &name, bool folder)
    {
        const QByteArray encoded = QFile::encodeName(name);
        for (int making = 0;; ++making) {
            const int entry = keep(::openat(parent, encoded.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (entry >= 0) return entry;
            if (errno != ENOENT) return stop(where(parent, name), errno);
            if (!m_make || !folder || !m_verdict.rootsAlone()) return -1;
            if (making == MostMakings) return stop(where(parent, name), EAGAIN);
            // Made or not, what stands there now is judged as it is.
            if (::mkdirat(parent, encoded.constData(), 0755) != 0) {
                if (errno != EEXIST) return stop(where(parent, name), errno);
                continue;
            }
            // Root's 0755 whatever the umask: writable by anyone more would hand it to others,
            // and the umask of root's shell is no say in who may read it. Given through the
            // folder opened, never through a link in its place; where anything else stands there
            // by now, it is judged as it is.
            const int made =
                keep(::openat(parent, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (made < 0) continue;
            struct stat status;
            if (::fstat(made, &status) != 0) return stop(where(parent, name), errno);
            // The group that a folder with the setgid bit hands down stays handed down.
            if (status.st_uid == 0 && ::fchmod(made, (status.st_mode & S_ISGID) | 0755) != 0)
                return stop(where(parent, name), errno);
            return made;
        }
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

    int stop(const QString &at, int error)
    {
        if (!m_verdict.error) {
            m_verdict.error = error ? error : EIO;
            m_verdict.stoppedAt = at;
        }
        return -1;
    }

    // The entry's path, for the user, as the system knows the folder it lies in.
    QString where(int parent, const QString &name)
    {
        const QString folder = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(parent));
        return (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + name;
    }

    // Kept open for the whole judgement: the folders walked stay the ones judged.
    int keep(int fd)
    {
        if (fd >= 0) m_kept.emplace_back(fd);
        return fd;
    }

    FolderHands::Verdict &m_verdict;
    const bool m_make;
    std::optional<Writers> m_pending;
    int m_links = 0;
    QList<gid_t> m_groupsSeen;
    std::deque<Descriptor> m_kept;
};
} // namespace

FolderHands::Verdict FolderHands::judge(const QString &folder, const QStringList &folders,
                                        const QStringList &files, bool make)
{
    Verdict verdict;
    Walk walk(verdict, make);
    const int root = walk.root();
    if (root < 0) return verdict;
    std::vector<int> home{root};
    if (walk.open(home, folder, true) < 0) return verdict;
    // Each name walked afresh from the program folder, with the folders above it for a link that
    // leads up from there; one that stops leaves the others to be judged all the same.
    for (const QString &relative : folders) {
        std::vector<int> stack = home;
        walk.open(stack, relative, true);
    }
    for (const QString &relative : files) {
        std::vector<int> stack = home;
        QString end;
        walk.open(stack, relative, false, &end);
        if (end.isEmpty()) continue;
        // Its lock, its temporary files and its replacement are made beside where its links lead.
        walk.holdsNames(stack.back());
        walk.open(stack, end + QStringLiteral(".lock"), false);
    }
    verdict.stoppedBelow = verdict.error != 0;
    return verdict;
}
