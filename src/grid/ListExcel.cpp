/*
 * Hands the grid's spreadsheet export and import to its hooks, and does nothing when no hooks are
 * set.
 */
#include "grid/List.h"
#include "grid/ListExportHooks.h"

void List::exporttoexcel()
{
    if (m_exportHooks) m_exportHooks->exportToSpreadsheet(*this);
}

void List::importexcel(const QString &FileName, int Rows)
{
    if (m_exportHooks) m_exportHooks->importFromSpreadsheet(*this, FileName, Rows);
}
