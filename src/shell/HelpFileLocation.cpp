#include "shell/HelpFileLocation.h"

#include "shell/ProgramFolder.h"

QString helpFilePath()
{
    return programFolder() + QStringLiteral("/Penvara.qch");
}
