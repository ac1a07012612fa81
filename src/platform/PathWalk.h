#pragma once

#include "platform/Descriptor.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <vector>

// Follows a path as the system follows it when a program opens it, one name at a time on
// descriptors: a link is read and its target walked on from the folder the link lies in (from the
// root where it starts with "/"), ".." is the folder's parent as the system has it, a name is
// looked up only in a folder that this process may search, and one count of links holds for the
// whole path. So a place that is judged, named, read or written from what a walk found is the one
// that open() of the same path reaches, and a walk stops where open() would fail, with its reason.
class PathWalk
{
public:
    // What a walk's user hears of on the way, before the walk goes on through it.
    struct Hooks
    {
        // An entry opened at a name in the folder `parent`: a link before it is read, a folder
        // before it is entered (`passing`), or what the walk ends at. Never a folder reached by
        // "..", which the walk came down through. The root folder has no parent: -1.
        std::function<void(int parent, int fd, const struct stat &status, bool passing)> entered;
        // The walk goes on without entering an entry that is there: at "..", at a missing name,
        // and at its end.
        std::function<void()> passedBy;
        // A folder of the path's own names missing on the way (never one that a link leads to,
        // which the system does not make either): a descriptor of what stands in its place now,
        // kept open by the walk; else -1 with errno, ENOENT to leave it missing and EEXIST to
        // look again.
        std::function<int(int parent, const QByteArray &name)> makeFolder;
    };

    // What the walk's last name is taken for.
    enum class Last
    {
        File,   // a file's, which may be missing; a link there is followed
        Folder, // a folder's, which the walk enters
        Name    // the name itself: a link there is where the walk ends
    };

    // A link that the path's own text names, and what the walk made of it.
    struct Link
    {
        QString at;         // the path's text up to the link's name, as the program names it
        QString leads;      // where the walk went through it: the folder or file it reached, else
                            // where it stopped on the link's way
        bool there = false; // something stands where it leads
        int error = 0;      // the system's reason where the walk stopped on the link's way
        bool last = false;  // the path's last name
    };

    // Where a walk ended.
    struct End
    {
        int folder = -1; // the folder it ended in, which holds `name`
        QByteArray name; // the last name, links followed; empty where a folder was walked whole
        int entry = -1;  // what stands at `name` (at the folder itself where `name` is empty); -1
                         // where nothing does
        int error = 0;   // the system's reason where it stopped short: ENOENT for a missing folder
        // Where the system stops: the folder it may not search, the name it cannot follow or
        // that is no folder, the folder it could not make; for a missing folder, with what lies
        // beyond it.
        QString stoppedAt;
        QList<Link> links; // in the order the walk met them
        int own = -1;      // the last folder on the way that this process's user owns
    };

    explicit PathWalk(Hooks hooks = {});
    ~PathWalk();
    PathWalk(const PathWalk &) = delete;
    PathWalk &operator=(const PathWalk &) = delete;

    // The root folder, opened and entered.
    int root();
    // Walks `path` from the folder open as `from`; an absolute path starts at the root. The
    // descriptors of where it ended (and of its root) stay open as long as the walker lives;
    // those it only passed through are closed on the way, so that a path the system takes is
    // never too long for the walk.
    End walk(int from, const QString &path, Last last);
    End walk(int from, const QByteArray &path, Last last);

    // The path of what the descriptor `fd` is open on, as the system knows it.
    static QString pathOf(int fd);

    // Where a use of `path` lands: the file a write of it replaces and a read of it reads.
    struct Reach
    {
        // Where its last name is no link, `path` itself; else the path of where its links lead,
        // as the system knows the folder; where the walk stops short, where it stopped.
        QString path;
        // Where it lands with every link resolved, or where the walk stopped.
        QString place;
        bool there = false; // something stands there
        int error = 0;      // the system's reason where the walk stopped short
        // The folder it lies in, open, and its name there: empty where `path` is a folder.
        Descriptor folder;
        QByteArray name;
        QList<Link> links; // that the path's own text names
    };
    // Without `follow`, a link at its last name is where it lands, itself.
    static Reach reach(const QString &path, bool follow = true);

    // Whether a link at a path's end may be followed where it lies in a folder that everyone may
    // write and that has the sticky bit, and is not its folder's owner's nor this user's: the
    // system's fs.protected_symlinks. The tests set it; nullopt takes the system's own again.
    static void setProtectedSymlinks(std::optional<bool> setting);

private:
    int openEntry(int parent, const QByteArray &name, bool folder, bool ownName, End &end);
    int keep(int fd);
    // Closes `fd` where this walk opened it, from `first` of the kept ones on.
    void drop(int fd, std::size_t first);

    Hooks m_hooks;
    int m_root = -1;
    std::vector<int> m_kept;
};
