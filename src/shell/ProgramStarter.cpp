#include "shell/ProgramStarter.h"

#include <QFileInfo>
#include <QProcess>

namespace {
ProgramStarter::Starter &starter()
{
    static ProgramStarter::Starter s;
    return s;
}
} // namespace

void ProgramStarter::setStarter(Starter s)
{
    starter() = std::move(s);
}

bool ProgramStarter::startDetached(const QString &program, const QStringList &arguments,
                                   const QString &workingFolder)
{
    // A relative name would be looked up along PATH; only the file meant is ever started.
    if (!QFileInfo(program).isAbsolute()) return false;
    if (starter()) return starter()(program, arguments, workingFolder);
    return QProcess::startDetached(program, arguments, workingFolder);
}
