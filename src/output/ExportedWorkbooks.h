#pragma once

#include <QString>

// The workbooks that the spreadsheet export leaves in System/Temp for the spreadsheet
// application, which may still be reading them when the program ends. The user may also have
// saved his own work into one of them there.
class ExportedWorkbooks
{
public:
    // The template of a new workbook's name for QTemporaryFile.
    static QString nameTemplate();

    // Notes beside a workbook the export has just written what it holds, so that a later start
    // can tell it from a workbook that has been saved over since. False when it could not be
    // noted: the workbook then stays for good.
    static bool remember(const QString &workbook);
    // Removes a workbook that was never shown, with its note.
    static void discard(const QString &workbook);

    // Removes what earlier exports left in System/Temp: their workbooks that still hold exactly
    // what the export wrote, their notes, and the working folders of an export that never
    // finished. A workbook the export did not note, or that has changed since, is the user's and
    // stays. Only names the export makes are touched, and never through a link. Returns how
    // many were removed.
    static int removeEarlier();
};
