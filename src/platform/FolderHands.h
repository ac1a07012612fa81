#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// Whose hands a folder and the names below it lie in, for a start as root: whoever may change a
// folder on the way, a link there, or what stands at the program's own names may lead what root
// writes there wherever he likes. Judged one step at a time through descriptors, never through a
// link it has not judged, so that what was judged is what was opened.
class FolderHands
{
public:
    // A file or folder as the judging met it.
    struct Thing
    {
        QString path;
        mode_t mode = 0;
        nlink_t names = 0;
    };

    struct Verdict
    {
        // Users but root who own, or may write, something on the way (a group's members count
        // as users where the group has any).
        QList<uid_t> users;
        // Groups but root's that may write something on the way and have no user of their own.
        QList<gid_t> groups;
        // Something on the way that anyone may change.
        bool everyone = false;
        // Where the judging stopped short, and the system's reason: a folder that could not be
        // made, a file where a folder goes, a loop of links.
        QString stoppedAt;
        int error = 0;
        // Whether it stopped below the folder, at the program's own names, not on its way.
        bool stoppedBelow = false;
        // Root's own files and folders at the program's names: the folder itself, and what the
        // walks below it reached not through a link.
        QList<Thing> roots;

        // Nobody but root may change any of it.
        bool rootsAlone() const { return users.isEmpty() && groups.isEmpty() && !everyone; }
    };

    // Judges `folder` (absolute), then what stands at `folders` and `files` below it (relative,
    // as "/System/Vok"). A link is its owner's and leads into the hands of wherever it leads; a
    // folder with the sticky bit is its owner's and its entries' owners'. Where `make` is set and
    // everything judged so far is in root's hands alone, makes what is missing of `folder` and of
    // `folders`, root's and writable by root alone, so that nobody can put anything in their place
    // in between; anywhere else a missing name ends that walk, and is nobody's yet.
    static Verdict judge(const QString &folder, const QStringList &folders, const QStringList &files,
                         bool make);
};
