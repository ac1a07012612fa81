#include "app/PenvaraProgram.h"

#include "charts/ui/frmGraph.h"
#include "grid/ui/ListControl.h"
#include "lock/ProgramLock.h"
#include "output/ExportedWorkbooks.h"
#include "platform/Prompter.h"
#include "records/ui/frmIncome.h"
#include "records/ui/frmTransactions.h"
#include "reports/ui/frmReports.h"
#include "shell/ProgramFolder.h"
#include "shell/RootStart.h"
#include "shell/UsableFolders.h"

#include <QApplication>

PenvaraProgram::PenvaraProgram(Prompter *prompter, ProgramEnd::Handler ending)
    : Penvara(prompter, std::move(ending))
{
    setWindowMaker(ChromeWindow::Place::Setup, [this] { return income(); });
    setWindowMaker(ChromeWindow::Place::Transactions, [this] { return transactions(); });
    setWindowMaker(ChromeWindow::Place::Reports, [this] { return reports(); });
    connect(this, &Penvara::displayFontDue, this, [this] { income()->LOADFONTS(); });
    connect(this, &Penvara::layoutFontsFound, this,
            [this](const QStringList &links) { income()->showLayoutLinks(links); });
    // The spreadsheet application had the workbooks while it wanted them; one that still holds
    // only what the export wrote is of no more use, and one saved over is the user's and stays.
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

int PenvaraProgram::run(Prompter *prompter)
{
    // Before anything in the program folder is made, opened or removed: as root, a link the
    // folder's user put there would lead wherever he likes. As root on root's own folder, what is
    // missing of it is made there and then, so that nobody can put anything in its place.
    if (const QString refused = RootStart::takeFolderUser(ProgramFolder::path()); !refused.isEmpty()) {
        prompter->show(refused, Prompter::Icon::Critical);
        return 1;
    }
    // Made before anything is asked: where it cannot be, or the data file's folder cannot be
    // written, nothing the user enters could be kept. Said before the lock, whose own failure
    // would only be a later consequence of the same cause.
    QString unusable = ProgramFolder::make();
    if (unusable.isEmpty()) unusable = UsableFolders::refusal();
    if (!unusable.isEmpty()) {
        prompter->show(unusable, Prompter::Icon::Critical);
        return 1;
    }
    // Taken before the start-up removes, makes or reads anything in the program folder: a copy
    // running there keeps its files.
    ProgramLock lock(ProgramFolder::path());
    switch (lock.take(prompter)) {
    case ProgramLock::Result::HeldElsewhere:
        prompter->show(ProgramLock::runningText(), Prompter::Icon::Information);
        return 1;
    case ProgramLock::Result::LeftToItsCopy:
        // The user was just asked, and chose to leave that copy its data file.
        return 1;
    case ProgramLock::Result::Taken:
    case ProgramLock::Result::Unavailable:
        break;
    }
    PenvaraProgram program(prompter);
    program.start();
    if (program.ended()) return program.exitCode();
    return QApplication::exec();
}

frmIncome *PenvaraProgram::income()
{
    if (!m_income) {
        m_income = std::make_unique<frmIncome>(*this);
        connect(m_income.get(), &frmIncome::transactionDeletionRequested, this,
                [this] { reports()->startTransactionDeletion(); });
        connect(m_income.get(), &frmIncome::transactionPageFontChanged, this,
                [this](const QString &faceName, double pointSize) {
                    m_printLayouts.transactionPage.setUserFont(faceName, pointSize);
                });
        connect(m_income.get(), &frmIncome::editorFontChanged, this, [this](const QString &family) {
            m_editorFont = family;
            if (m_reports) m_reports->List1View->setEditorFont(family);
        });
    }
    return m_income.get();
}

frmTransactions *PenvaraProgram::transactions()
{
    return ensure(m_transactions);
}

frmReports *PenvaraProgram::reports()
{
    if (!m_reports) {
        m_reports = std::make_unique<frmReports>(*this, m_printLayouts);
        m_reports->List1View->setEditorFont(m_editorFont);
        connect(m_reports.get(), &frmReports::chartReportsRequested, this,
                [this] { graph()->openFromReports(); });
    }
    return m_reports.get();
}

frmGraph *PenvaraProgram::graph()
{
    if (!m_graph) {
        m_graph = std::make_unique<frmGraph>(*this, *reports());
        // The charts window asks the exit question itself; the password window leaves it to it.
        setQuietCloseWindow(m_graph.get());
    }
    return m_graph.get();
}
