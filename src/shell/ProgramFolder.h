#pragma once

#include <QString>

// The folder the program keeps its files below: $PENVARA_HOME when set, else the folder of the
// executable. No trailing separator.
QString programFolder();

// The paths below the program folder that the shell uses, with "/" separators.
class ProgramFolder
{
public:
    static QString path() { return programFolder(); }
    // The program folder followed by `relative`, which starts with "/".
    static QString file(const QString &relative);
    static QString dataFile();   // System/Vok/0.pnvr
    static QString helpFile();   // Penvara.qch
    static QString tempFolder(); // System/Temp
};
