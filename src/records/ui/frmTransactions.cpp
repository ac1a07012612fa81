/*
 * Runs the transactions window: it owns a MoneyBook over the shared data grid and data file, and
 * hands it to the TransactionEntryPanel it hosts. Each navigation slot moves to another place and
 * resets the panel. A setup request from the panel switches to the setup window and clicks that
 * window's income or expense call button.
 */
#include "records/ui/frmTransactions.h"

#include "records/ui/TransactionEntryPanel.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frmBackup.h"
#include "shell/ui/frmPassword.h"

#include <QPushButton>

frmTransactions::frmTransactions(Penvara &app)
    : ChromeWindow(app, Place::Transactions, QStringLiteral("frmTransactions"),
                   QStringLiteral("Penvara Transactions")),
      m_book(app.dataGrid(), ProgramFolder::dataFile())
{
    setFixedBorder(false);
    m_entry = new TransactionEntryPanel(this);
    m_entry->setGeometry(twips::rect(1200, 0, 7575, 5370));
    m_entry->setMoneyBook(&m_book);
    m_entry->setWaitBox(app.passwordWindow());
    // The button is looked up by object name in the setup window; if it is not found, the switch
    // still happens but no editor opens.
    connect(m_entry, &TransactionEntryPanel::setupRequested, this, [this](EntryKind kind) {
        Setup_Click();
        const char *button = kind == EntryKind::Income ? "CallIncome" : "CallExpense";
        if (auto *call = m_app.window(Place::Setup)->findChild<QPushButton *>(QString::fromLatin1(button)))
            call->click();
    });
}

QString frmTransactions::helpTopic() const
{
    return QStringLiteral("Transactions.htm");
}

void frmTransactions::Setup_Click()
{
    goTo(Place::Setup);
    m_entry->resetToTaskMenu();
    m_app.window(Place::Setup)->strip()->Setup->setBorder(false);
}

// This is the transactions window already.
void frmTransactions::Transactions_Click() {}

void frmTransactions::Reports_Click()
{
    goTo(Place::Reports);
    m_entry->resetToTaskMenu();
}

void frmTransactions::Database_Click()
{
    goTo(Place::Backup);
    m_app.backup()->strip()->Database->setBorder(false);
    m_app.backup()->strip()->Setup->setBorder(false);
    // The backup switch only closes the frame; it does not reopen both kinds as the other switches
    // do.
    m_entry->lblCancel_Click();
}
