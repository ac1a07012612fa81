#include "app/PenvaraProgram.h"

#include "charts/ui/frmGraph.h"
#include "output/ExportedWorkbooks.h"
#include "records/ui/frmIncome.h"
#include "records/ui/frmTransactions.h"
#include "reports/ui/frmReports.h"
#include "shell/ui/frmBackup.h"
#include "shell/ui/frmMain.h"

PenvaraProgram::PenvaraProgram(Prompter *prompter, ProgramEnd::Handler ending)
    : Penvara(prompter, std::move(ending))
{
    // The spreadsheet application had them while it wanted them; by now nobody looks for them.
    ExportedWorkbooks::removeEarlier();
}

PenvaraProgram::~PenvaraProgram()
{
    // The windows above the shell go first: they use the shell's windows and its data grid.
    m_graph.reset();
    m_reports.reset();
    m_transactions.reset();
    m_income.reset();
}

frmIncome *PenvaraProgram::income()
{
    return ensure(m_income);
}

frmTransactions *PenvaraProgram::transactions()
{
    return ensure(m_transactions);
}

frmReports *PenvaraProgram::reports()
{
    if (!m_reports) m_reports = std::make_unique<frmReports>(*this, m_printLayouts);
    return m_reports.get();
}

frmGraph *PenvaraProgram::graph()
{
    return ensure(m_graph);
}

bool PenvaraProgram::isGraphVisible() const
{
    return m_graph && m_graph->isVisible();
}

ChromeWindow *PenvaraProgram::window(ChromeWindow::Place place)
{
    switch (place) {
    case ChromeWindow::Place::Main:
        return mainWindow();
    case ChromeWindow::Place::Setup:
        return income();
    case ChromeWindow::Place::Transactions:
        return transactions();
    case ChromeWindow::Place::Reports:
        return reports();
    case ChromeWindow::Place::Backup:
        return backup();
    }
    return mainWindow();
}

void PenvaraProgram::LOADFONTS()
{
    income()->LOADFONTS();
}

void PenvaraProgram::setTransactionPageFont(const QString &faceName, double pointSize)
{
    m_printLayouts.transactionPage.setUserFont(faceName, pointSize);
}

void PenvaraProgram::showLayoutLinks(const QStringList &links)
{
    income()->showLayoutLinks(links);
}

void PenvaraProgram::startTransactionDeletion()
{
    reports()->startTransactionDeletion();
}

void PenvaraProgram::showIncomeChart()
{
    graph()->openFromReports();
}
