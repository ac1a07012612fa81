#pragma once

#include "reports/ui/ReportPanel.h"

class LinkLabel;
class List;
class QLabel;
class ReportFileActions;
struct PrintLayouts;

// The current balance panel: today's date and the totals rows of the data grid in memory. Its
// four value labels are the balance report that its links save, open and print.
class BalancePanel : public ReportPanel
{
    Q_OBJECT

public:
    // The totals are read from `dataGrid`; the report is saved and opened through `files` and
    // printed on `layouts`.
    BalancePanel(const List &dataGrid, ReportFileActions &files, PrintLayouts &layouts, QWidget *parent);

    // The report date and the three totals as the data grid holds them now.
    void FillBalanceReport();

public slots:
    void lblOpenFile_Click();
    void lblSaveBalanceReport_Click();
    void lblPrint_Click();

signals:
    // Its "X": the window closes the panel back to the report menu.
    void closeClicked();

private:
    void saveBalanceReport();
    void openBalanceReport();
    void printBalanceReport();

    const List &m_dataGrid;
    ReportFileActions &m_reportFiles;
    PrintLayouts &m_layouts;

    QLabel *Image1 = nullptr;
    QLabel *lblBalanceDate = nullptr;
    QLabel *lblBalanceIncome = nullptr;
    QLabel *lblBalanceExpense = nullptr;
    QLabel *lblCurrentBalance = nullptr;
    LinkLabel *lblOpenFile = nullptr;
    LinkLabel *lblSaveBalanceReport = nullptr;
    LinkLabel *lblPrint = nullptr;
    LinkLabel *lblCancelBalanceReport = nullptr;
};
