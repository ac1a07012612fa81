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

QString MoneyBook::saveFailedText()
{
    return DataFileWriter::saveFailedText();
}
