#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starts another program detached: by its absolute path with an argument list, never through a
// shell. Tests install a recorder where a real start would launch the program under test again.
class ProgramStarter
{
public:
    using Starter = std::function<bool(const QString &program, const QStringList &arguments,
                                       const QString &workingFolder)>;
    // An empty starter puts the real one back.
    static void setStarter(Starter starter);
    static bool startDetached(const QString &program, const QStringList &arguments,
                              const QString &workingFolder);
};
