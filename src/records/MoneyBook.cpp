/*
 * Binds the grid to its data file: mark() is the journal's length before an action, save() passes
 * it to DataFileWriter, and settle() empties the journals.
 */
#include "records/MoneyBook.h"

#include "grid/List.h"
#include "shell/DataFileWriter.h"

int MoneyBook::mark() const
{
    return m_grid.UndoLogCount();
}

bool MoneyBook::save(int since) const
{
    return DataFileWriter::saveOrTakeBack(m_grid, m_dataFile, since);
}

void MoneyBook::settle() const
{
    m_grid.ClearUndoRedo();
}

QString MoneyBook::saveFailedText()
{
    return DataFileWriter::saveFailedText();
}

QString MoneyBook::fullText()
{
    return QStringLiteral("Your data could not be saved! The data file cannot hold more than %1 rows.")
        .arg(List::MaxRows);
}
