#pragma once

#include "records/MoneyBook.h"
#include "shell/ui/ChromeWindow.h"

class IconLabel;
class List;
class ListControl;

// The reports window: report menu, report grid and current balance.
class frmReports : public ChromeWindow
{
    Q_OBJECT

public:
    explicit frmReports(Penvara &app);

    // The report grid and the hidden work grid.
    List *List1 = nullptr;
    List *List2 = nullptr;
    // The report grid on screen; the work grid is never shown.
    ListControl *List1View = nullptr;
    // Deletes the transaction of the selected row; shown only with the entering-order report.
    IconLabel *imgDeleteTransaction = nullptr;

    QString helpTopic() const override;
    // True while the transaction printing options panel is shown.
    virtual bool printOptionsShown() const { return false; }

    // Builds the entering-order report (the setup window's "Delete one transaction" uses it).
    void Run3rdreport();
    // The setup window's hand-over: the entering-order report with its delete icon and the hint.
    void startTransactionDeletion();

public slots:
    // Navigation that the charts windows use as well.
    void zovesetup();
    void zovetransactions();
    void zovedatabase();
    // Back to the report menu.
    virtual void ZATVARAJREPORT();

    // Its own icon resets the window.
    void Reports_Click() override;
    void Setup_Click() override;
    void Transactions_Click() override;
    void Database_Click() override;

    // "Transactions by entering order": report row r shows data-grid row r.
    void lbltransactions_Click();
    void imgDeleteTransaction_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The report grid fills the window right of the icon strip and below the title.
    void placeReportGrid();
    // The user reads reports; he never edits them.
    void makeReportReadOnly();

    MoneyBook m_book;
};
