#pragma once

#include "output/ui/SpreadsheetExport.h"

#include <QObject>

#include <functional>

class List;
class Penvara;
class QGroupBox;
class QProgressBar;
class QWidget;
class ReportFileActions;
class frmPrintTransactionOptions;
struct PrintLayouts;

// What the list view's links do with the report grid: save it to a report file and open one into
// it, export it to a spreadsheet workbook with the progress frame on view, and print it through
// the print options, which open over the list view.
class ListReportOutput : public QObject
{
    Q_OBJECT

public:
    // The report in `report` goes out under the kind `reportKind` answers (the caption of the list
    // view's title); files through `files`, pages on `layouts`. The print options and the
    // progress frame stand on `window`.
    ListReportOutput(Penvara &app, List &report, ReportFileActions &files, PrintLayouts &layouts,
                     std::function<QString()> reportKind, QWidget *window);

    void saveReport();
    // `prepare` readies the window for the file read, as ReportFileActions::openListReport has
    // it. True when the report grid holds the file.
    bool openReport(const std::function<bool()> &prepare);
    void exportReport();
    void printReport();
    void closePrintOptions();
    bool printOptionsShown() const;

private:
    List &m_report;
    ReportFileActions &m_reportFiles;
    std::function<QString()> m_reportKind;
    SpreadsheetExport m_spreadsheet;
    ::frmPrintTransactionOptions *frmPrintTransactionOptions = nullptr;
    QGroupBox *PleaseWait = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
};
