#include "platform/PathWalk.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {
// As many as the system itself follows in one path before it gives up.
constexpr int MostLinks = 40;
// A name that vanishes again each time it is made: someone keeps taking it away.
constexpr int MostMakings = 8;

// One name on the walk's way, or the end of a link's way.
struct Step
{
    QString name;           // empty: the walk has gone all the way of the link `closes`
    qsizetype textEnd = -1; // for a name of the path's own text, where it ends there
    int closes = -1;
};

// The names of `path`, one by one. A "/" at its end stays as a ".", so that the name before it
// is walked as a folder, which it must be, as the system has it.
std::deque<Step> stepsOf(const QString &path, bool ownText)
{
    std::deque<Step> steps;
    for (qsizetype at = 0; at < path.size();) {
        if (path.at(at) == QLatin1Char('/')) {
            ++at;
            continue;
        }
        qsizetype end = path.indexOf(QLatin1Char('/'), at);
        if (end < 0) end = path.size();
        steps.push_back({path.mid(at, end - at), ownText ? end : -1});
        at = end;
    }
    if (!steps.empty() && path.endsWith(QLatin1Char('/')))
        steps.push_back({QStringLiteral("."), ownText ? path.size() : -1});
    return steps;
}

QString below(const QString &folder, const QString &name)
{
    return (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + name;
}

int stop(PathWalk::End &end, const QString &at, int error)
{
    end.error = error ? error : EIO;
    end.stoppedAt = at;
    return -1;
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

int PathWalk::openEntry(int parent, const QString &name, bool folder, bool ownName, End &end)
{
    const QByteArray encoded = QFile::encodeName(name);
    for (int making = 0;; ++making) {
        // The entry itself, never what a link there leads to: that is read and walked as a link.
        const int entry = keep(::openat(parent, encoded.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (entry >= 0) return entry;
        // Where a name may not be looked up, the folder it lies in may not be searched.
        if (errno == EACCES) return stop(end, pathOf(parent), errno);
        if (errno != ENOENT) return stop(end, below(pathOf(parent), name), errno);
        // A file that is not there yet is where the walk ends; a folder on the way is missing.
        if (!folder) return -1;
        if (!ownName || !m_hooks.makeFolder) return stop(end, below(pathOf(parent), name), ENOENT);
        if (making == MostMakings) return stop(end, below(pathOf(parent), name), EAGAIN);
        const int made = m_hooks.makeFolder(parent, encoded);
        if (made >= 0) return keep(made);
        if (errno != EEXIST) return stop(end, below(pathOf(parent), name), errno);
    }
}

PathWalk::End PathWalk::walk(int from, const QString &path, Last last)
{
    End end;
    const auto passedBy = [this] {
        if (m_hooks.passedBy) m_hooks.passedBy();
    };
    const auto fromRoot = [this] {
        if (m_root < 0) m_root = keep(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        return m_root;
    };
    const uid_t self = ::geteuid();
    int links = 0;
    int current = path.startsWith(QLatin1Char('/')) ? fromRoot() : from;
    std::deque<Step> steps = stepsOf(path, true);
    qsizetype namesLeft = qsizetype(steps.size());
    // The links whose way the walk ends on: where it ended is where they lead.
    const auto ended = [&end, &steps] {
        const QString at = end.error            ? end.stoppedAt
                           : end.name.isEmpty() ? pathOf(end.entry)
                                                : below(pathOf(end.folder), end.name);
        for (const Step &step : steps)
            if (step.closes >= 0) {
                Link &link = end.links[step.closes];
                link.leads = at;
                link.there = end.entry >= 0;
                link.error = end.error;
            }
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
        if (step.name == QLatin1String(".")) continue;
        if (step.name == QLatin1String("..")) {
            passedBy();
            const int up = keep(::openat(current, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (up < 0) {
                stop(end, pathOf(current), errno);
                return ended();
            }
            current = up;
            continue;
        }
        const bool isLast = namesLeft == 0;
        end.folder = current;
        end.name = step.name;
        const int entry =
            openEntry(current, step.name, last == Last::Folder || !isLast, step.textEnd >= 0, end);
        if (entry < 0) {
            // Where the way is not there, neither is what lies beyond it: named whole.
            if (end.error == ENOENT && !isLast)
                for (const Step &beyond : steps)
                    if (beyond.closes < 0) end.stoppedAt += QLatin1Char('/') + beyond.name;
            passedBy();
            return ended();
        }
        struct stat status;
        if (::fstat(entry, &status) != 0) {
            stop(end, below(pathOf(current), step.name), errno);
            return ended();
        }
        if (m_hooks.entered) m_hooks.entered(current, entry, status, !isLast);
        if (S_ISLNK(status.st_mode) && !(isLast && last == Last::Name)) {
            char target[PATH_MAX];
            const ssize_t size = ::readlinkat(entry, "", target, sizeof target);
            const int error = ++links > MostLinks ? ELOOP : size < 0 ? errno : 0;
            if (error) {
                stop(end, below(pathOf(current), step.name), error);
                return ended();
            }
            const QString leads = QFile::decodeName(QByteArray(target, int(size)));
            if (step.textEnd >= 0) {
                end.links << Link{path.left(step.textEnd), QString(), false, 0, isLast};
                steps.push_front({QString(), -1, int(end.links.size() - 1)});
            }
            std::deque<Step> way = stepsOf(leads, false);
            namesLeft += qsizetype(way.size());
            steps.insert(steps.begin(), way.begin(), way.end());
            if (leads.startsWith(QLatin1Char('/'))) current = fromRoot();
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            if (isLast && last != Last::Folder) {
                end.entry = entry;
                return ended();
            }
            stop(end, below(pathOf(current), step.name), ENOTDIR);
            return ended();
        }
        if (status.st_uid == self) end.own = entry;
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
    reach.path = reach.place = path;
    // A relative path from the working folder, as the system takes it.
    const Descriptor here(path.startsWith(QLatin1Char('/')) ? -1
                                                            : ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!path.startsWith(QLatin1Char('/')) && !here.isOpen()) {
        reach.error = errno;
        return reach;
    }
    PathWalk walker;
    const End end = walker.walk(here.get(), path, follow ? Last::File : Last::Name);
    reach.links = end.links;
    if (end.own >= 0) reach.own = pathOf(end.own);
    if (end.error) {
        reach.error = end.error;
        reach.path = reach.place = end.stoppedAt;
        return reach;
    }
    // Handed on open: what is used is where the walk led, whatever is put on its way later.
    const int at = end.name.isEmpty() ? end.entry : end.folder;
    reach.folder = Descriptor(::fcntl(at, F_DUPFD_CLOEXEC, 0));
    reach.name = QFile::encodeName(end.name);
    reach.place = end.name.isEmpty() ? pathOf(at) : below(pathOf(at), end.name);
    if (!end.links.isEmpty() && end.links.constLast().last) reach.path = reach.place;
    reach.there = end.entry >= 0;
    return reach;
}
