#include "records/MoneyBook.h"

#include "grid/List.h"
#include "shell/ProgramEnd.h"

bool MoneyBook::save() const
{
    // An end of the program asked for meanwhile waits until the file is whole.
    ProgramEnd::WriteScope scope;
    return m_grid.SaveFile(m_dataFile, true);
}

QString MoneyBook::saveFailedText()
{
    return QStringLiteral("Your data could not be saved! Your computer cannot write to the data file.");
}
