#pragma once

#include <QString>

#include <sys/types.h>

// Who owns a file, and what this process may do with it, for the texts that tell the user why
// something may not be used and how to have it back.
class FileOwner
{
public:
    // The user and group names of the file at `path` (its own, not a link's target) and of this
    // process, for texts that tell the user whose a file is; empty where unknown.
    static QString ownerName(const QString &path);
    static QString userName(uid_t uid);
    static QString groupName(gid_t gid);
    static QString processUser();
    static QString processGroup();
    // Whether this process runs as root, who may write where he likes and owns what he makes.
    static bool isRoot();
    // Whether the file at `path` is this process's user's own.
    static bool isOwn(const QString &path);
    // Whether this process's effective user, who does the reading and writing, may use the file
    // at `path` as `mode` (R_OK, W_OK, X_OK) asks.
    static bool allows(const QString &path, int mode);
    // The system's reason why it may not; 0 where it may.
    static int refusal(const QString &path, int mode);

    // A word of the command line the user is asked to type: quoted where the shell would read
    // anything in it.
    static QString shellWord(const QString &word);
};
