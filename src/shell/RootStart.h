#pragma once

#include "platform/FolderPath.h"

#include <QString>
#include <QStringList>

#include <optional>

// What a copy started as root does before it touches a program folder: where the folder is in an
// ordinary user's hands, it runs as him for good, and where anything of root's stands at the
// program's own names there, it names each with the command that gives it, and ends. Where only root may
// change it, root makes what is missing of it itself, so that nobody can put anything in its place, and runs
// on as root. Where several users or a group may change it, it refuses.
class RootStart
{
public:
    // Empty where the start goes on (as the folder's user, or as root on root's folder); else
    // what keeps it from going on, for the user, and the start ends.
    static QString takeFolderUser(const QString &programFolder);
    // The same for a data file written outside a start, by the data generator: judged by its
    // folder, the file and its lock beside it, at `dataFile` as the generator will write it
    // (absolute and clean, so that no ".." after a link is taken otherwise than it was judged). Where root
    // could not make the file's folder, `unmade` says where and why, and the refusal is empty.
    static QString takeDataFileUser(const QString &dataFile, std::optional<FolderPath::Stop> &unmade);

private:
    // `who` started as root on `what` (the words that name `folder`); `elsewhere` is what he can
    // do instead where nobody can run there.
    struct Subject
    {
        QString who;
        QString what;
        QString elsewhere;
    };
    struct Outcome
    {
        QString refusal;
        std::optional<FolderPath::Stop> unmade = std::nullopt;
    };
    static Outcome take(const Subject &subject, const QString &folder, const QStringList &folders,
                        const QStringList &files);
};
