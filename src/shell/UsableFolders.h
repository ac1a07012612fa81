#pragma once

#include <QString>

// What a start needs of the program folder before it asks the user anything: System/Vok, where
// the data file, its lock and every save's temporary file lie, made where missing and open to
// this user, and a place where a missing data file can be made. Without them nothing the user
// enters could be kept, not even the first run's password.
class UsableFolders
{
public:
    // Makes System and System/Vok where they are missing. Empty where the start may go on; else
    // what to tell the user: the first folder, or the data file, that cannot be made or written,
    // the system's reason, and what makes it usable.
    static QString refusal();
};
