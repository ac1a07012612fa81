#include "platform/PathWalk.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {
// As many as the system itself follows in one name before it gives up.
constexpr int MostLinks = 40;
// A name that vanishes again each time it is made: someone keeps taking it away.
constexpr int MostMakings = 8;

// The names of `path`, one by one. A "/" at its end stays as a ".", so that the name before it
// is walked as a folder, which it must be, as the system has it.
QStringList names(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (path.endsWith(QLatin1Char('/'))) parts << QStringLiteral(".");
    return parts;
}

QString below(const QString &folder, const QString &name)
{
    return (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + name;
}
} // namespace

PathWalk::PathWalk(Hooks hooks) : m_hooks(std::move(hooks)) {}

int PathWalk::keep(int fd)
{
    if (fd >= 0) m_kept.emplace_back(fd);
    return fd;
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

int PathWalk::stop(End &end, int parent, const QString &name, int error)
{
    end.error = error ? error : EIO;
    end.stoppedAt = below(pathOf(parent), name);
    return -1;
}

int PathWalk::openEntry(int parent, const QString &name, bool folder, End &end)
{
    const QByteArray encoded = QFile::encodeName(name);
    for (int making = 0;; ++making) {
        // The entry itself, never what a link there leads to: that is read and walked as a link.
        const int entry = keep(::openat(parent, encoded.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (entry >= 0) return entry;
        if (errno != ENOENT) return stop(end, parent, name, errno);
        // A file that is not there yet is where the walk ends; a folder on the way is missing.
        if (!folder) return -1;
        if (!m_hooks.makeFolder) return stop(end, parent, name, ENOENT);
        if (making == MostMakings) return stop(end, parent, name, EAGAIN);
        const int made = m_hooks.makeFolder(parent, encoded);
        if (made >= 0) return keep(made);
        if (errno != EEXIST) return stop(end, parent, name, errno);
    }
}

PathWalk::End PathWalk::walk(int from, const QString &path, bool folder)
{
    End end;
    const auto passedBy = [this] {
        if (m_hooks.passedBy) m_hooks.passedBy();
    };
    const auto fromRoot = [this] {
        if (m_root < 0) m_root = keep(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        return m_root;
    };
    // As the system counts them: in one name's walk.
    int links = 0;
    int current = path.startsWith(QLatin1Char('/')) ? fromRoot() : from;
    QStringList parts = names(path);
    while (!parts.isEmpty()) {
        const QString name = parts.takeFirst();
        if (name == QLatin1String(".")) continue;
        if (name == QLatin1String("..")) {
            passedBy();
            const int up = keep(::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (up < 0) {
                stop(end, current, name, errno);
                return end;
            }
            current = up;
            continue;
        }
        const bool last = parts.isEmpty();
        end.folder = current;
        end.name = name;
        const int entry = openEntry(current, name, folder || !last, end);
        if (entry < 0) {
            // Where the way is not there, neither is what lies beyond it: named whole.
            if (end.error == ENOENT && !last)
                end.stoppedAt += QLatin1Char('/') + parts.join(QLatin1Char('/'));
            passedBy();
            return end;
        }
        struct stat status;
        if (::fstat(entry, &status) != 0) {
            stop(end, current, name, errno);
            return end;
        }
        if (m_hooks.entered) m_hooks.entered(current, entry, status, !last);
        if (S_ISLNK(status.st_mode)) {
            char target[PATH_MAX];
            const ssize_t size = ::readlinkat(entry, "", target, sizeof target);
            const int error = ++links > MostLinks ? ELOOP : size < 0 ? errno : 0;
            if (error) {
                stop(end, current, name, error);
                return end;
            }
            const QString leads = QFile::decodeName(QByteArray(target, int(size)));
            if (leads.startsWith(QLatin1Char('/'))) current = fromRoot();
            parts = names(leads) + parts;
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            if (last && !folder) {
                end.entry = entry;
                return end;
            }
            stop(end, current, name, ENOTDIR);
            return end;
        }
        current = entry;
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
    reach.path = path;
    // The folder as the system walks to it, a ".." after a link in it included: no text cleaned.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0    ? QStringLiteral(".")
                           : slash == 0 ? QStringLiteral("/")
                                        : path.left(slash);
    const QString name = path.mid(slash + 1);
    reach.folder =
        Descriptor(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!reach.folder.isOpen()) {
        reach.error = errno;
        return reach;
    }
    reach.name = QFile::encodeName(name);
    struct stat status;
    if (::fstatat(reach.folder.get(), reach.name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        // Not there: a write makes it at that very name, or fails as the system says.
        if (errno != ENOENT) reach.error = errno;
        return reach;
    }
    reach.there = true;
    if (!follow || !S_ISLNK(status.st_mode)) return reach;
    PathWalk walker;
    const End end = walker.walk(reach.folder.get(), name, false);
    if (end.error) {
        reach.error = end.error;
        reach.path = end.stoppedAt;
        return reach;
    }
    // Handed on open: what is used is where the walk led, whatever is put on its way later.
    const int at = end.name.isEmpty() ? end.entry : end.folder;
    reach.folder = Descriptor(::fcntl(at, F_DUPFD_CLOEXEC, 0));
    reach.name = QFile::encodeName(end.name);
    reach.path = end.name.isEmpty() ? pathOf(end.entry) : below(pathOf(end.folder), end.name);
    reach.there = end.entry >= 0;
    return reach;
}
