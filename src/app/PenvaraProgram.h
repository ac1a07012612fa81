#pragma once

#include "output/PrintLayouts.h"
#include "shell/ui/Penvara.h"

#include <memory>

class frmGraph;
class frmIncome;
class frmReports;
class frmTransactions;

// The whole program: the shell's windows, and the records, reports and charts windows above it,
// each made at its first use. Only this folder sees every window, so the requests that the
// windows of one folder make of those above it are answered here.
class PenvaraProgram : public Penvara
{
    Q_OBJECT

public:
    explicit PenvaraProgram(Prompter *prompter = nullptr, ProgramEnd::Handler ending = {});
    ~PenvaraProgram() override;

    // The whole run in this process, on the program folder: ends at once, after telling the user,
    // when another copy runs on its data file, or when the user leaves the data file to a copy
    // that may still run on another computer. Returns the exit code.
    static int run(Prompter *prompter);

    frmIncome *income();
    frmTransactions *transactions();
    frmReports *reports();
    frmGraph *graph();

    // The pages that the reports print on, kept for the whole run.
    PrintLayouts &printLayouts() { return m_printLayouts; }

private:
    // The display font the setup window chose for the grids' cell editors.
    QString m_editorFont;
    // Made before the windows that print on them, and gone after them.
    PrintLayouts m_printLayouts;
    std::unique_ptr<frmIncome> m_income;
    std::unique_ptr<frmTransactions> m_transactions;
    std::unique_ptr<frmReports> m_reports;
    std::unique_ptr<frmGraph> m_graph;
};
