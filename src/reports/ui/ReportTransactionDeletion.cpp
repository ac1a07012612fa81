/*
 * Deletes the data-grid transaction behind the picked report row and saves the data file through a
 * MoneyBook over the data grid. The selection is checked first, then the user must confirm. The
 * deletion and save run under a wait box, and only after a successful save does the caller's
 * callback rebuild the report.
 */
#include "reports/ui/ReportTransactionDeletion.h"

#include "grid/List.h"
#include "platform/Prompter.h"
#include "records/TransactionDeletion.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/BusyScope.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/frmPassword.h"

#include <optional>

ReportTransactionDeletion::ReportTransactionDeletion(Penvara &app, List &report, QObject *parent)
    : QObject(parent), m_app(app), m_report(report), m_book(app.dataGrid(), ProgramFolder::dataFile())
{
}

void ReportTransactionDeletion::deleteSelected(const std::function<void(const List &data)> &rebuild)
{
    const qint32 r = m_report.iSelected;
    List &data = m_book.grid();
    const TransactionDeletion::Selection selection =
        TransactionDeletion::checkSelection(m_report, r, r > 0, data);
    if (selection != TransactionDeletion::Selection::Ok) {
        // An adjustment record is reported as information; every other refusal is reported as
        // critical.
        Prompter::instance().show(TransactionDeletion::message(selection),
                                  selection == TransactionDeletion::Selection::AdjustmentRecord
                                      ? Prompter::Icon::Information
                                      : Prompter::Icon::Critical);
        return;
    }
    if (!Prompter::instance().askYesNo(TransactionDeletion::deleteOneQuestion(), Prompter::Icon::Critical,
                                       Prompter::Answer::No, TransactionDeletion::questionTitle()))
        return;
    std::optional<BusyScope> busy(std::in_place, m_app.passwordWindow());
    data.iSelected = r;
    // The mark is taken before the deletion, so it is the state a failed save brings the grid back
    // to.
    const int mark = m_book.mark();
    TransactionDeletion::deleteOne(data, r);
    m_report.iSelected = 0;
    if (!m_book.save(mark)) {
        // The file keeps the transaction, and so do the data grid (taken back by the failed
        // save) and the report, which was left as it stood.
        busy.reset();
        Prompter::instance().show(MoneyBook::saveFailedText(), Prompter::Icon::Critical);
        return;
    }
    rebuild(data);
}
