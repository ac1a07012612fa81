#include "output/ui/SpreadsheetExport.h"

#include "grid/List.h"
#include "output/ExportedWorkbooks.h"
#include "output/WorkbookReader.h"
#include "output/WorkbookWriter.h"
#include "platform/FolderPath.h"
#include "platform/Prompter.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramStarter.h"
#include "shell/ui/BusyScope.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/frmSettings.h"

#include <QDir>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTemporaryFile>

SpreadsheetExport::SpreadsheetExport(Penvara &app) : m_app(app) {}

QString SpreadsheetExport::errorTitle()
{
    return QStringLiteral("Orvanta      Excel Error");
}

bool SpreadsheetExport::spreadsheetAvailable() const
{
    return m_app.settings()->spreadsheetAvailable();
}

QString SpreadsheetExport::noApplicationLine()
{
    return QStringLiteral("No application on this computer opens .xlsx workbooks.");
}

void SpreadsheetExport::setProgress(qint32 value)
{
    if (m_progress) m_progress->setValue(value);
}

void SpreadsheetExport::exportReport(List &grid, QWidget *pleaseWait)
{
    Prompter &prompter = Prompter::instance();
    if (!spreadsheetAvailable()) {
        prompter.show(programTitle() + QStringLiteral(" failed to initialize Microsoft Excel\r\n") +
                          noApplicationLine(),
                      Prompter::Icon::Critical, errorTitle());
        return;
    }
    if (!prompter.askYesNo(QStringLiteral("Export Data into Microsoft Excel file?"))) return;
    // The bar repaints itself as it moves, once its frame is on the screen.
    const BusyScope busy(pleaseWait);
    if (m_progress) {
        m_progress->setMinimum(0);
        m_progress->setMaximum(grid.ListCount + 1);
        m_progress->setValue(1);
    }
    grid.exporttoexcel();
}

void SpreadsheetExport::exportToSpreadsheet(List &list)
{
    Prompter &prompter = Prompter::instance();
    const QString startFailure =
        programTitle() + QStringLiteral(" failed to initialize Microsoft Excel when started ");
    if (!spreadsheetAvailable()) {
        prompter.show(startFailure + QStringLiteral("\r\n") + noApplicationLine(), Prompter::Icon::Critical,
                      errorTitle());
        return;
    }
    if (list.ListCount > MaxRows) {
        prompter.show(QStringLiteral(" This report is larger than what Microsoft Excel can receive...use the "
                                     "built-in Vok spreadsheet to backup large spreadsheets."),
                      Prompter::Icon::Critical, errorTitle());
        return;
    }

    // A new file only the user can read, kept for the spreadsheet application after we are done.
    const QString folder = ProgramFolder::tempFolder();
    (void)FolderPath::make(folder);
    QTemporaryFile workbook(ExportedWorkbooks::nameTemplate());
    workbook.setAutoRemove(false);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    bool written = false;
    if (workbook.open()) {
        workbook.close();
        written = WorkbookWriter::write(workbook.fileName(), list, [this](qint32 row) { setProgress(row); });
    }
    // Noted before anyone can save over it. A workbook without its note is never removed, so a
    // failure here costs a file left over, which is no reason to refuse the export.
    if (written && !ExportedWorkbooks::remember(workbook.fileName()))
        qWarning("What %s holds could not be noted: it stays", qUtf8Printable(workbook.fileName()));
    // The workbook is shown by the desktop's own spreadsheet application: no shell reads its name.
    if (!written || opener.isEmpty() ||
        !ProgramStarter::startDetached(opener, {workbook.fileName()}, folder)) {
        // Nobody would ever find a workbook that was not shown.
        ExportedWorkbooks::discard(workbook.fileName());
        prompter.show(startFailure, Prompter::Icon::Critical, errorTitle());
        return;
    }
    m_lastWorkbook = workbook.fileName();
}

void SpreadsheetExport::importFromSpreadsheet(List &list, const QString &fileName, int rows)
{
    // Every failure is passed over: an unreadable workbook leaves the grid as it was.
    WorkbookReader::read(
        fileName, rows, WorkbookWriter::Columns,
        [&list](int row, int column, const QString &text) { list.setCellTextQuietly(row, column, text); });
}
