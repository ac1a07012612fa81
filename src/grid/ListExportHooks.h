#pragma once

class List;
class QString;

// The spreadsheet export and import run in the user interface: the grid only hands itself over.
class ListExportHooks
{
public:
    virtual ~ListExportHooks() = default;
    virtual void exportToSpreadsheet(List &list) = 0;
    virtual void importFromSpreadsheet(List &list, const QString &fileName, int rows) = 0;
};
