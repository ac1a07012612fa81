#pragma once

#include <QString>

// Where the program keeps its files: $PENVARA_HOME when set, else the executable's folder.
// Every path the shell builds starts here and uses "/" separators.
class ProgramFolder
{
public:
    static QString path();
    // The program folder followed by `relative`, which starts with "/".
    static QString file(const QString &relative);
    static QString dataFile();   // System/Vok/0.pnvr
    static QString helpFile();   // Penvara.qch
    static QString tempFolder(); // System/Temp
};
