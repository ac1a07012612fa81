#pragma once

#include "platform/FolderPath.h"

#include <QString>

// The folder the program keeps its files below: $PENVARA_HOME when set, else the folder of the
// executable. No trailing separator. Only reads: settle() is what writes the setting.
QString programFolder();

// The paths below the program folder that the shell uses, with "/" separators.
class ProgramFolder
{
public:
    static QString path() { return programFolder(); }
    // Turns a relative $PENVARA_HOME into the absolute folder it names from where the program
    // started, for this process and every program it starts. Called once by main(), before any
    // thread could read the environment while it is written. As root, also puts in the names that
    // a later change of user replaces, where they are missing.
    static void settle();
    // Makes the program folder when it is not there yet, with the folders above it, as the
    // program makes its own folders below it. Empty when the folder is there; else what keeps
    // it from being made, and where, for the user.
    static QString make();
    // What make() says where making the program folder stopped at `stop`.
    static QString unmade(const FolderPath::Stop &stop);
    // The program folder followed by `relative`, which starts with "/".
    static QString file(const QString &relative);
    static QString dataFile();   // System/Vok/0.pnvr
    static QString helpFile();   // Penvara.qch
    static QString tempFolder(); // System/Temp

    // A file the program is supplied with (the help file, a layout font) at `relative`: the
    // program folder's copy, else the one the build put beside the executable, which is the
    // same folder unless $PENVARA_HOME names another. The program folder's path when neither
    // exists.
    static QString suppliedFile(const QString &relative);
    // Where suppliedFile() looks after the program folder; empty puts the executable's folder
    // back. For the tests, whose executables lie elsewhere.
    static void setExecutableFolder(const QString &folder);
};
