#include "records/MoneyBook.h"

#include "grid/List.h"

bool MoneyBook::save() const
{
    return m_grid.SaveFile(m_dataFile, true);
}

QString MoneyBook::saveFailedText()
{
    return QStringLiteral("Your data could not be saved! Your computer cannot write to the data file.");
}
