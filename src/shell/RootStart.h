#pragma once

#include <QString>

// What a copy started as root does before it touches a program folder: where the folder is
// another user's, it gives him back what earlier copies started as root left root's there under
// the program's own names, then runs as him for good. On root's own folders it changes nothing.
class RootStart
{
public:
    // Empty where the start goes on (as the folder's user, or as root on root's folder); else
    // what keeps it from becoming that user, for the user, and the start ends.
    static QString takeFolderUser(const QString &programFolder);
};
