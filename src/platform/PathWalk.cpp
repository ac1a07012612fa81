#include "platform/PathWalk.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

namespace {
// As many as the system itself follows in one path before it gives up.
constexpr int MostLinks = 40;
// A name that vanishes again each time it is made: someone keeps taking it away.
constexpr int MostMakings = 8;

std::optional<bool> g_protectedSymlinks;

// One name on the walk's way, or the end of a link's way. Names are the bytes the system has:
// a name that is no text in this locale is still walked as it stands.
struct Step
{
    QByteArray name;        // empty: the walk has gone all the way of the link `closes`
    qsizetype textEnd = -1; // for a name of the path's own text, where it ends there
    int closes = -1;
    bool slash = false; // the "." that a "/" at the end stands for
};

// The names of `path`, one by one. A "/" at its end stays as a ".", so that the name before it
// is walked as a folder, which it must be, as the system has it.
std::deque<Step> stepsOf(const QByteArray &path, bool ownText)
{
    std::deque<Step> steps;
    for (qsizetype at = 0; at < path.size();) {
        if (path.at(at) == '/') {
            ++at;
            continue;
        }
        qsizetype end = path.indexOf('/', at);
        if (end < 0) end = path.size();
        steps.push_back({path.mid(at, end - at), ownText ? end : -1});
        at = end;
    }
    if (!steps.empty() && path.endsWith('/')) steps.push_back({".", ownText ? path.size() : -1, -1, true});
    return steps;
}

QString below(const QString &folder, const QByteArray &name)
{
    return (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + QFile::decodeName(name);
}

int stop(PathWalk::End &end, const QString &at, int error)
{
    end.error = error ? error : EIO;
    end.stoppedAt = at;
    return -1;
}

bool protectedSymlinks()
{
    if (g_protectedSymlinks) return *g_protectedSymlinks;
    static const bool system = [] {
        QFile setting(QStringLiteral("/proc/sys/fs/protected_symlinks"));
        return setting.open(QIODevice::ReadOnly) && setting.readAll().trimmed() != "0";
    }();
    return system;
}

// Whether the link `status` at a path's end, in the folder `parent`, may be followed: as the
// system decides it, so that a link that another user put in a folder all may write leads no
// write of this user's to where that user likes.
bool mayFollow(int parent, const struct stat &status)
{
    if (!protectedSymlinks() || status.st_uid == ::geteuid()) return true;
    struct stat folder;
    if (::fstat(parent, &folder) != 0) return false;
    return (folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || folder.st_uid == status.st_uid;
}
} // namespace

PathWalk::PathWalk(Hooks hooks) : m_hooks(std::move(hooks)) {}

PathWalk::~PathWalk()
{
    for (const int fd : m_kept)
        ::close(fd);
}

int PathWalk::keep(int fd)
{
    if (fd >= 0) m_kept.push_back(fd);
    return fd;
}

void PathWalk::drop(int fd, std::size_t first)
{
    const auto at = std::find(m_kept.begin() + qsizetype(first), m_kept.end(), fd);
    if (at == m_kept.end()) return;
    m_kept.erase(at);
    ::close(fd);
}

void PathWalk::setProtectedSymlinks(std::optional<bool> setting)
{
    g_protectedSymlinks = setting;
}

int PathWalk::root()
{
    const int fd = m_root = keep(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0) return -1;
    if (m_hooks.entered) m_hooks.entered(-1, fd, status, true);
    return fd;
}

QString PathWalk::pathOf(int fd)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
}

int PathWalk::openEntry(int parent, const QByteArray &name, bool folder, bool ownName, End &end)
{
    for (int making = 0;; ++making) {
        // The entry itself, never what a link there leads to: that is read and walked as a link.
        // A folder is asked for as one, which mounts what an automount point stands for, as the
        // system's own walk does; a link or a file there is then opened as itself.
        int entry = keep(
            ::openat(parent, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC | (folder ? O_DIRECTORY : 0)));
        if (entry < 0 && folder && errno == ENOTDIR)
            entry = keep(::openat(parent, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (entry >= 0) return entry;
        const int error = errno;
        // Where a name may not be looked up, the folder it lies in may not be searched.
        if (error == EACCES) return stop(end, pathOf(parent), error);
        if (error != ENOENT) return stop(end, below(pathOf(parent), name), error);
        // A file that is not there yet is where the walk ends; a folder on the way is missing.
        if (!folder) return -1;
        if (!ownName || !m_hooks.makeFolder) return stop(end, below(pathOf(parent), name), ENOENT);
        if (making == MostMakings) return stop(end, below(pathOf(parent), name), EAGAIN);
        const int made = m_hooks.makeFolder(parent, name);
        if (made >= 0) return keep(made);
        const int refused = errno;
        if (refused != EEXIST) return stop(end, below(pathOf(parent), name), refused);
    }
}

PathWalk::End PathWalk::walk(int from, const QString &path, Last last)
{
    return walk(from, QFile::encodeName(path), last);
}

PathWalk::End PathWalk::walk(int from, const QByteArray &path, Last last)
{
    End end;
    const std::size_t first = m_kept.size();
    const auto passedBy = [this] {
        if (m_hooks.passedBy) m_hooks.passedBy();
    };
    const auto fromRoot = [this] {
        if (m_root < 0) m_root = keep(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        return m_root;
    };
    int current = path.startsWith('/') ? fromRoot() : from;
    // What the walk has passed is closed as it goes on: only where it is, where it started and
    // the nearest folder of this user's stay open.
    const auto moveTo = [&](int next) {
        const int left = std::exchange(current, next);
        if (left != m_root && left != from && left != end.own) drop(left, first);
    };
    // A path longer than the system takes, or none, is refused as the system refuses it.
    if (path.isEmpty() || path.size() >= PATH_MAX) {
        stop(end, QFile::decodeName(path), path.isEmpty() ? ENOENT : ENAMETOOLONG);
        return end;
    }
    const uid_t self = ::geteuid();
    int links = 0;
    std::deque<Step> steps = stepsOf(path, true);
    qsizetype namesLeft = qsizetype(steps.size());
    // Where the walk ended is where the links lead whose way it ended on. A missing folder is
    // named with what lies beyond it: all of the path for the walk, each link's own way for it.
    const auto ended = [&end, &steps](bool beyond) {
        const auto pending = [](const Step &step) { return step.closes >= 0; };
        if (!beyond && std::none_of(steps.begin(), steps.end(), pending)) return end;
        const QString at = end.error            ? end.stoppedAt
                           : end.name.isEmpty() ? pathOf(end.entry)
                                                : below(pathOf(end.folder), end.name);
        QString rest;
        for (const Step &step : steps) {
            if (step.closes < 0) {
                if (beyond && !step.slash) rest += QLatin1Char('/') + QFile::decodeName(step.name);
                continue;
            }
            Link &link = end.links[step.closes];
            link.leads = at + rest;
            link.there = end.entry >= 0;
            link.error = end.error;
        }
        if (beyond) end.stoppedAt = at + rest;
        return end;
    };
    while (!steps.empty()) {
        const Step step = steps.front();
        steps.pop_front();
        if (step.closes >= 0) {
            Link &link = end.links[step.closes];
            link.leads = pathOf(current);
            link.there = true;
            continue;
        }
        --namesLeft;
        if (step.name == ".") {
            if (step.slash) continue;
            // Looked up as any name: only in a folder that may be searched.
            const int here = ::openat(current, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (here < 0) {
                const int error = errno;
                stop(end, pathOf(current), error);
                return ended(false);
            }
            ::close(here);
            continue;
        }
        if (step.name == "..") {
            passedBy();
            const int up = keep(::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (up < 0) {
                const int error = errno;
                stop(end, pathOf(current), error);
                return ended(false);
            }
            moveTo(up);
            continue;
        }
        const bool isLast = namesLeft == 0;
        end.folder = current;
        end.name = step.name;
        const int entry =
            openEntry(current, step.name, last == Last::Folder || !isLast, step.textEnd >= 0, end);
        if (entry < 0) {
            passedBy();
            return ended(end.error == ENOENT && !isLast);
        }
        struct stat status;
        if (::fstat(entry, &status) != 0) {
            const int error = errno;
            stop(end, below(pathOf(current), step.name), error);
            return ended(false);
        }
        if (m_hooks.entered) m_hooks.entered(current, entry, status, !isLast);
        if (S_ISLNK(status.st_mode) && !(isLast && last == Last::Name)) {
            char target[PATH_MAX];
            const ssize_t size = ::readlinkat(entry, "", target, sizeof target);
            // A target that fills the buffer may have been cut: no system link is that long.
            const int error = ++links > MostLinks                     ? ELOOP
                              : size < 0                              ? errno
                              : size >= ssize_t(PATH_MAX)             ? ENAMETOOLONG
                              : isLast && !mayFollow(current, status) ? EACCES
                                                                      : 0;
            drop(entry, first);
            if (error) {
                stop(end, below(pathOf(current), step.name), error);
                return ended(false);
            }
            const QByteArray leads(target, size);
            if (step.textEnd >= 0) {
                end.links << Link{QFile::decodeName(path.left(step.textEnd)), QString(), false, 0, isLast};
                steps.push_front({QByteArray(), -1, int(end.links.size() - 1)});
            }
            std::deque<Step> way = stepsOf(leads, false);
            namesLeft += qsizetype(way.size());
            steps.insert(steps.begin(), way.begin(), way.end());
            if (leads.startsWith('/')) moveTo(fromRoot());
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            if (isLast && last != Last::Folder) {
                end.entry = entry;
                return ended(false);
            }
            stop(end, below(pathOf(current), step.name), ENOTDIR);
            return ended(false);
        }
        moveTo(entry);
        if (status.st_uid == self) {
            const int former = std::exchange(end.own, entry);
            if (former >= 0 && former != current && former != m_root && former != from) drop(former, first);
        }
    }
    passedBy();
    end.folder = current;
    end.name.clear();
    end.entry = current;
    return end;
}

PathWalk::Reach PathWalk::reach(const QString &path, bool follow)
{
    Reach reach;
    reach.path = reach.place = path;
    // A relative path from the working folder, as the system takes it.
    const bool relative = !path.startsWith(QLatin1Char('/'));
    const Descriptor here(relative ? ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC) : -1);
    if (relative && !here.isOpen()) {
        reach.error = errno;
        return reach;
    }
    PathWalk walker;
    const End end = walker.walk(here.get(), path, follow ? Last::File : Last::Name);
    reach.links = end.links;
    if (end.error) {
        reach.error = end.error;
        reach.path = reach.place = end.stoppedAt;
        return reach;
    }
    // Handed on open: what is used is where the walk led, whatever is put on its way later.
    const int at = end.name.isEmpty() ? end.entry : end.folder;
    reach.folder = Descriptor(::fcntl(at, F_DUPFD_CLOEXEC, 0));
    reach.name = end.name;
    reach.place = end.name.isEmpty() ? pathOf(at) : below(pathOf(at), end.name);
    if (!end.links.isEmpty() && end.links.constLast().last) reach.path = reach.place;
    reach.there = end.entry >= 0;
    return reach;
}
