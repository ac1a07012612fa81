#pragma once

#include "grid/ListExportHooks.h"

#include <QString>

class List;
class Penvara;
class QProgressBar;
class QWidget;

// The report grid's spreadsheet export and import: the grid hands itself over to these. The
// export writes the grid into a new private workbook and opens it with the desktop's
// spreadsheet application through xdg-open; the file stays for the user.
class SpreadsheetExport : public ListExportHooks
{
public:
    static constexpr qint32 MaxRows = 65500;

    explicit SpreadsheetExport(Penvara &app);

    // The reports window's progress bar; the export sets it to the row it writes.
    void setProgressBar(QProgressBar *bar) { m_progress = bar; }

    // LabelExcel: the availability check, the question, then the grid's export with the
    // progress frame `pleaseWait` on view.
    void exportReport(List &grid, QWidget *pleaseWait);

    void exportToSpreadsheet(List &list) override;
    void importFromSpreadsheet(List &list, const QString &fileName, int rows) override;

    // The workbook of the last export, kept for the spreadsheet application.
    QString lastWorkbook() const { return m_lastWorkbook; }

    static QString errorTitle();
    // Follows the message of a refused export while no application opens .xlsx workbooks.
    static QString noApplicationLine();

private:
    bool spreadsheetAvailable() const;
    void setProgress(qint32 value);

    Penvara &m_app;
    QProgressBar *m_progress = nullptr;
    QString m_lastWorkbook;
};
