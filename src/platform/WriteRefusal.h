#pragma once

#include <QString>

// How every message about a file or folder that could not be written or made names it, gives the
// system's reason and says what mends it: the user reads one wording wherever a write failed.
class WriteRefusal
{
public:
    // `path` as the program names it and, where a symbolic link leads it elsewhere, the link and
    // where it leads: "<path> (a link to <target>)", or "<path> (<folder> is a link to
    // <target>)" where a folder on its way is the link. A write through it goes to the target.
    static QString place(const QString &path);
    // What keeps `path` from being written or made, links followed: the file or folder there
    // where this user may not write it, else the folder it lies in where he may not write or
    // enter that. Empty where neither is.
    static QString inTheWay(const QString &path);
    // "The system says: <reason>." and what the user can do about `error`, ending with `again`
    // ("try again"): for a refused permission, the command that, typed as shown, gives him
    // `inTheWay` (its whole tree where `recursive`). That is chmod where it is his own, and sudo
    // chown where it is another user's in a folder of his own; nothing for what lies elsewhere,
    // which is not his to take, nor for root, who would be told to take the user's files.
    static QString why(int error, const QString &inTheWay, const QString &again, bool recursive = false);
    // A write of `path` that failed with `error`, as a message goes on after saying what could
    // not be written: its place between blank lines, then why.
    static QString failure(const QString &path, int error);
};
