#pragma once

#include <QString>

#include <unistd.h>

// How every message about a file or folder that could not be written or made names it, gives the
// system's reason and says what mends it: the user reads one wording wherever a write failed, and
// the one judgement of Remedy on what he may be told to type.
class WriteRefusal
{
public:
    // `path` as the program names it and, where a symbolic link leads it elsewhere, the link and
    // where it leads: "<path> (a link to <target>)", or "<path> (<folder> is a link to
    // <target>)" where a folder on its way is the link. A write through it goes to the target.
    static QString place(const QString &path);
    // What the user can do about `error` at `path` in the program folder `home`, ending with
    // `again` ("try again"): what a link out of the folder or a file of several names is, and
    // the commands that, typed as shown, mend it (Remedy: `access` what was asked of it, and
    // `whole` a folder given back with all in it).
    static QString advice(int error, const QString &path, const QString &home, const QString &again,
                          int access = W_OK, const QString &whole = QString());
    // "The system says: <reason>." and then the advice.
    static QString why(int error, const QString &path, const QString &home, const QString &again,
                       int access = W_OK, const QString &whole = QString());
    // A write of `path` that failed with `error`, as a message goes on after saying what could
    // not be written: its place between blank lines, then why.
    static QString failure(const QString &path, int error, const QString &home);
};
