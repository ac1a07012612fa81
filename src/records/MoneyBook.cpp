#include "records/MoneyBook.h"

#include "grid/List.h"
#include "shell/ProgramEnd.h"

int MoneyBook::mark() const
{
    return m_grid.UndoLogCount();
}

bool MoneyBook::save(int since) const
{
    {
        // An end of the program asked for meanwhile waits until the file is whole.
        ProgramEnd::WriteScope scope;
        if (m_grid.SaveFile(m_dataFile, true)) return true;
    }
    // Each undo step takes one entry or one whole group, and every entry above the mark was
    // pushed by the action being taken back.
    while (m_grid.UndoLogCount() > since)
        if (!m_grid.undo(1)) break;
    return false;
}

void MoneyBook::settle() const
{
    m_grid.ClearUndoRedo();
}

QString MoneyBook::saveFailedText()
{
    return QStringLiteral("Your data could not be saved! Your computer cannot write to the data file.");
}
