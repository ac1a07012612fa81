#pragma once

#include <QString>

#include <optional>

// Making a folder that is not there yet, with the folders above it, as the program makes its own.
class FolderPath
{
public:
    // Where the making stopped: the folder that could not be made or searched, or the file that
    // stands in a folder's place, and the system's reason, for the user.
    struct Stop
    {
        QString folder;
        QString reason;
        int error = 0; // the system's
        QString own;   // the nearest folder of this user's on the way there
    };

    // Makes `folder` and the missing folders above it, one name at a time on the walk that the
    // system would take to it: a missing name that a link leads to is not made, as the system's
    // own mkdir does not make it. Nothing when the folder is there afterwards, whoever made it.
    static std::optional<Stop> make(const QString &folder);
    // Where making stopped at `folder` with the system's `error`, in the words make() uses.
    static Stop stopAt(const QString &folder, int error);
};
