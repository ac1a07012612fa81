#pragma once

#include "platform/Descriptor.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <sys/stat.h>

// Follows a path as the system follows it when a program opens it, one name at a time on
// descriptors: a link is read and its target walked on from the folder the link lies in (from the
// root where it starts with "/"), ".." is the folder's parent as the system has it, and a name is
// looked up only in a folder that this process may search. So a place that is judged, named,
// read or written from what a walk found is the one that open() of the same path reaches, and a
// walk stops where open() would fail, with its reason.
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
        // A folder missing on the way: a descriptor of what stands in its place now, kept open by
        // the walk; else -1 with errno, ENOENT to leave it missing and EEXIST to look again.
        std::function<int(int parent, const QByteArray &name)> makeFolder;
    };

    // Where a walk ended.
    struct End
    {
        int folder = -1;   // the folder it ended in, which holds `name`
        QString name;      // the last name, links followed; empty where a folder was walked whole
        int entry = -1;    // what stands at `name` (at the folder itself where `name` is empty); -1
                           // where nothing does
        int error = 0;     // the system's reason where it stopped short: ENOENT for a missing folder
        QString stoppedAt; // and the path of the name it stopped at, with what lies beyond a missing one
    };

    explicit PathWalk(Hooks hooks = {});

    // The root folder, opened and entered.
    int root();
    // Walks `path` from the folder open as `from`; an absolute path starts at the root. `folder`:
    // it names a folder, which the walk enters; else its last name is a file's, which may be
    // missing. A link is followed wherever it stands. The descriptors stay open as long as the
    // walk lives.
    End walk(int from, const QString &path, bool folder);

    // The path of what the descriptor `fd` is open on, as the system knows it.
    static QString pathOf(int fd);

    // Where a use of `path` lands: the file a write of it replaces and a read of it reads. Where
    // its last name is no link, that is `path` itself; else the path of where its links lead, as
    // the system knows the folder. `there`: something stands there. `error`, where the system's
    // walk stops short, and then `path` is where it stopped.
    struct Reach
    {
        QString path;
        bool there = false;
        int error = 0;
        // The folder it lies in, open, and its name there: empty where `path` is a folder.
        Descriptor folder;
        QByteArray name;
    };
    // Without `follow`, a link at its last name is where it lands, itself.
    static Reach reach(const QString &path, bool follow = true);

private:
    int openEntry(int parent, const QString &name, bool folder, End &end);
    int stop(End &end, int parent, const QString &name, int error);
    int keep(int fd);

    Hooks m_hooks;
    int m_root = -1;
    std::deque<Descriptor> m_kept;
};
