/*
 * Ties the report grid to file saving and opening, spreadsheet export and printing. The
 * constructor makes the print options form and a hidden "please wait" group box with its progress
 * bar on the window. The spreadsheet exporter is given that progress bar and is set as the report
 * grid's export hooks. Each public method then forwards to ReportFileActions, the exporter or the
 * print options form, and the save and open calls take the report kind from the callback at the
 * moment they run.
 */
#include "reports/ui/ListReportOutput.h"

#include "grid/List.h"
#include "output/ui/ReportFileActions.h"
#include "output/ui/frmPrintTransactionOptions.h"
#include "reports/ui/ReportControls.h"
#include "shell/ui/Twips.h"

#include <QGroupBox>
#include <QProgressBar>

ListReportOutput::ListReportOutput(Penvara &app, List &report, ReportFileActions &files,
                                   PrintLayouts &layouts, std::function<QString()> reportKind,
                                   QWidget *window)
    : QObject(window), m_report(report), m_reportFiles(files), m_reportKind(std::move(reportKind)),
      m_spreadsheet(app)
{
    // The leading "::" names the class, because the member has the same name as its type.
    frmPrintTransactionOptions = new ::frmPrintTransactionOptions(m_report, layouts, m_reportKind, window);
    frmPrintTransactionOptions->setStyleSheet(
        QStringLiteral("QFrame#frmPrintTransactionOptions { background-color: %1; }")
            .arg(QLatin1String(reportcontrols::Cyan)));

    PleaseWait = new QGroupBox(
        QStringLiteral("Please wait...Penvara is exporting data into Microsoft Excel file:"), window);
    PleaseWait->setObjectName(QStringLiteral("PleaseWait"));
    PleaseWait->setGeometry(twips::rect(1800, 2160, 5775, 615));
    // It stands over the report grid, which must not show through its caption.
    PleaseWait->setAutoFillBackground(true);
    PleaseWait->hide();
    ProgressBar1 = new QProgressBar(PleaseWait);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(twips::rect(120, 270, 5535, 255));
    m_spreadsheet.setProgressBar(ProgressBar1);
    m_report.setExportHooks(&m_spreadsheet);
}

void ListReportOutput::saveReport()
{
    // The kind is asked for at each save, so a file takes the title as it reads at that moment.
    m_reportFiles.saveListReport(m_report, m_reportKind());
}

bool ListReportOutput::openReport(const std::function<bool()> &prepare)
{
    // The list view keeps the kind under which the file was chosen.
    return m_reportFiles.openListReport(m_report, m_reportKind(), prepare);
}

void ListReportOutput::exportReport()
{
    // The "please wait" frame is handed in as the frame that stands on the screen while the export
    // runs.
    m_spreadsheet.exportReport(m_report, PleaseWait);
}

void ListReportOutput::printReport()
{
    frmPrintTransactionOptions->lblPrinttransactionsreport_Click();
}

void ListReportOutput::closePrintOptions()
{
    frmPrintTransactionOptions->closeprinting_Click();
}

bool ListReportOutput::printOptionsShown() const
{
    return frmPrintTransactionOptions->isVisible();
}
