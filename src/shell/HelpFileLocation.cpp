/*
 * Resolves the help file's path through ProgramFolder::suppliedFile.
 */
#include "shell/HelpFileLocation.h"

#include "shell/ProgramFolder.h"

QString helpFilePath()
{
    return ProgramFolder::suppliedFile(QStringLiteral("/Penvara.qch"));
}
