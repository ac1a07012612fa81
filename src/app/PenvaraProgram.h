#pragma once

#include "output/PrintLayouts.h"
#include "shell/ui/Penvara.h"

#include <memory>

// The whole program: the shell's windows, and the records, reports and charts windows above it,
// each made at its first use. Only this folder sees every window, so calls between windows of
// different folders meet here.
class PenvaraProgram : public Penvara
{
    Q_OBJECT

public:
    explicit PenvaraProgram(Prompter *prompter = nullptr, ProgramEnd::Handler ending = {});
    ~PenvaraProgram() override;

    frmIncome *income() override;
    frmTransactions *transactions() override;
    frmReports *reports() override;
    frmGraph *graph() override;
    ChromeWindow *window(ChromeWindow::Place place) override;
    bool isGraphVisible() const override;

    void LOADFONTS() override;
    void setTransactionPageFont(const QString &faceName, double pointSize) override;
    void showLayoutLinks(const QStringList &links) override;
    void startTransactionDeletion() override;
    void showIncomeChart() override;

    // The pages that the reports print on, kept for the whole run.
    PrintLayouts &printLayouts() { return m_printLayouts; }

private:
    // Made before the windows that print on them, and gone after them.
    PrintLayouts m_printLayouts;
    std::unique_ptr<frmIncome> m_income;
    std::unique_ptr<frmTransactions> m_transactions;
    std::unique_ptr<frmReports> m_reports;
    std::unique_ptr<frmGraph> m_graph;
};
