#pragma once

#include <QString>

// The compiled help file "Penvara.qch": the program folder's, else the one the build put beside
// the executable (ProgramFolder::suppliedFile); never looked for in any other folder.
QString helpFilePath();
