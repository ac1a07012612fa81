#pragma once

#include <QString>

#include <optional>

// Making a folder that is not there yet, with the folders above it, as the program makes its own.
class FolderPath
{
public:
    // Where the making stopped: the folder that could not be made, or the file that stands in a
    // folder's place, and the system's reason, for the user.
    struct Stop
    {
        QString folder;
        QString reason;
        int error = 0; // the system's
    };

    // Makes `folder` and the missing folders above it, one level at a time from the first that
    // is there. Nothing when the folder is there afterwards, whoever made it.
    static std::optional<Stop> make(const QString &folder);
    // Where making stopped at `folder` with the system's `error`, in the words make() uses.
    static Stop stopAt(const QString &folder, int error);
};
