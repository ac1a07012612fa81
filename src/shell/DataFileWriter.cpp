#include "shell/DataFileWriter.h"

#include "grid/List.h"
#include "shell/ProgramEnd.h"
#include "shell/ProgramFolder.h"

bool DataFileWriter::save(List &grid)
{
    ProgramEnd::WriteScope scope;
    return grid.SaveFile(ProgramFolder::dataFile(), true);
}

bool DataFileWriter::saveAs(List &grid)
{
    ProgramEnd::WriteScope scope;
    return grid.SaveFileAs(ProgramFolder::dataFile(), true);
}

bool DataFileWriter::saveAsLoaded(List &grid)
{
    ProgramEnd::WriteScope scope;
    return grid.SaveFile(ProgramFolder::dataFile(), grid.iIsEncrypted);
}

bool DataFileWriter::saveOrTakeBack(List &grid, const QString &file, int since)
{
    {
        // An end of the program asked for meanwhile waits until the file is whole.
        ProgramEnd::WriteScope scope;
        if (grid.SaveFile(file, true)) {
            grid.ClearUndoRedo();
            return true;
        }
    }
    // Each undo step takes one entry or one whole group, and every entry above the mark was
    // pushed by the changes being taken back.
    while (grid.UndoLogCount() > since)
        if (!grid.undo(1)) break;
    return false;
}

QString DataFileWriter::saveFailedText()
{
    return QStringLiteral("Your data could not be saved! Your computer cannot write to the data file.");
}
