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
