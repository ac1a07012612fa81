#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>

class QIODevice;

// A copy started as root (under sudo) on an ordinary user's program folder. Whoever may write in
// that folder may put links there that lead anywhere: root following them would write, replace or
// remove files that the user himself may not touch. So such a copy becomes the user before it
// touches his folder, and from then on the system itself keeps it to what he may do.
class UserIdentity
{
public:
    // A name of a file of the program's own, relative to the program folder, and how a file that
    // a copy of the program left there is told by what it holds.
    struct OwnFile
    {
        QString name;
        std::function<bool(QIODevice &content)> isLeftover;
    };

    // Where `folder` is `uid`'s (or root's in a folder of his), gives him back what root made of
    // it and of the names in `folders` and `files` (relative to `folder`), as a copy started as
    // root before left them: root's folders that hold nothing of root's that he may not read
    // already (but what the program writes there), and root's regular files with no other name
    // that hold what the program leaves there. Walks down from `folder` through the folders' own
    // descriptors and never follows a link, so nothing that the user put in their place is
    // handed to him. Gives the paths of what else of root's stands at those names in his
    // folders, left root's and unshown to him: a file or folder of root's elsewhere that he
    // renamed there is not his to have.
    static QStringList giveBack(const QString &folder, uid_t uid, const QStringList &folders,
                                const QList<OwnFile> &files);

    // Becomes the user `uid` for good: his supplementary groups, his group and him, real,
    // effective and saved alike, with HOME and the user's names in the environment, so that
    // nothing later can go back to root, and no capability of root's is left. Empty where done;
    // else the system's reason.
    static QString become(uid_t uid);
};
