/*
 * Declares the transactions window, which owns the MoneyBook its entry panel records into and
 * exposes that panel through entry() for the other windows.
 */
#pragma once

#include "records/MoneyBook.h"
#include "shell/ui/ChromeWindow.h"

class TransactionEntryPanel;

// The transactions window: records incomes and expenses against the user's entries.
class frmTransactions : public ChromeWindow
{
    Q_OBJECT

public:
    explicit frmTransactions(Penvara &app);

    QString helpTopic() const override;
    TransactionEntryPanel *entry() const { return m_entry; }

public slots:
    void Setup_Click() override;
    void Transactions_Click() override;
    void Reports_Click() override;
    void Database_Click() override;

private:
    MoneyBook m_book;
    TransactionEntryPanel *m_entry;
};
