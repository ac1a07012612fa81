#pragma once

#include "shell/ui/ChromeWindow.h"

class List;

// The reports window: report menu, report grid and current balance.
class frmReports : public ChromeWindow
{
    Q_OBJECT

public:
    explicit frmReports(Penvara &app);

    // The report grid and the hidden work grid.
    List *List1 = nullptr;
    List *List2 = nullptr;

    QString helpTopic() const override;
    // True while the transaction printing options panel is shown.
    virtual bool printOptionsShown() const { return false; }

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
};
