#pragma once

#include <QString>

// The workbooks that the spreadsheet export leaves in System/Temp for the spreadsheet
// application, which may still be reading them when the program ends.
class ExportedWorkbooks
{
public:
    // The template of a new workbook's name for QTemporaryFile.
    static QString nameTemplate();

    // Removes what earlier exports left in System/Temp: their workbooks, and the working
    // folders of an export that never finished. Only names the export makes are touched, and
    // never through a link. Returns how many were removed.
    static int removeEarlier();
};
