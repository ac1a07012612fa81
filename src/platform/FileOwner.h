#pragma once

#include <QString>

// Who owns what the program writes. A copy started as root (under sudo, on an ordinary user's
// program folder) writes as an editor run by root does: a file it replaces keeps its owner,
// group and mode, and what it makes belongs to the owner of the folder it lies in. Otherwise the
// user's own next start could no longer open his data, nor use the folders root made. Any other
// user owns what he makes, and so does root in folders of his own.
class FileOwner
{
public:
    // For the new file open as `fd` that is to take the place of the regular file `target`, or
    // to be made at `target`: the owner, group and mode of the file it replaces where that is
    // another user's, else the owner and group of its folder where that is another user's.
    static void adopt(int fd, const QString &target);
    // For the folder at `folder`, just made or made by an earlier copy: where it is root's and
    // the folder it lies in is another user's, it becomes that user's. Only for folders: a
    // file's ownership is given through its open descriptor.
    static void adoptFolder(const QString &folder);

    // The user and group names of the file at `path` (its own, not a link's target) and of this
    // process, for texts that tell the user whose a file is; empty where unknown.
    static QString ownerName(const QString &path);
    static QString processUser();
    static QString processGroup();
    // Whether this process runs as root, who may write where he likes and owns what he makes.
    static bool isRoot();
    // Whether the file at `path` is this process's user's own.
    static bool isOwn(const QString &path);
    // Whether this process's effective user, who does the reading and writing, may use the file
    // at `path` as `mode` (R_OK, W_OK, X_OK) asks.
    static bool allows(const QString &path, int mode);

    // A word of the command line the user is asked to type: quoted where the shell would read
    // anything in it.
    static QString shellWord(const QString &word);
};
