#pragma once

#include "records/MoneyTables.h"

#include <QString>

class MoneyBook;

// Recording one income or expense transaction: the checks, the log record, the totals, the
// entry's current value and the save.
class TransactionEntry
{
public:
    enum class Check
    {
        Ok,
        NotNumber,
        NotAboveZero,
        NoName
    };

    struct Request
    {
        EntryKind kind = EntryKind::Income;
        QString name;       // the chosen name; empty when none is chosen
        QString amountText; // as typed
        QString date;       // the date shown in the window, already in text form
        QString note;
    };

    struct Result
    {
        Check check = Check::Ok;
        qint32 row = 0;          // the log row written
        qint32 entryRow = 0;     // the income's or expense's row, 0 when it was not found
        QString newCurrentValue; // the entry's current value after the transaction
        bool full = false;       // refused: no free log row and no room for one; nothing changed
        bool saved = false;
    };

    // Checks in the order the window reports them; nothing is written unless Ok.
    static Check check(const Request &request);
    static QString message(Check check, EntryKind kind);
    static Result record(MoneyBook &book, const Request &request);
};
