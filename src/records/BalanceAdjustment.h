#pragma once

#include <QDate>
#include <QString>

class MoneyBook;

// Replacing the three totals rows with typed values, recorded as an adjustment record.
class BalanceAdjustment
{
public:
    enum class Check
    {
        Ok,
        Unchanged,
        IncomeNotNumber,
        ExpenseNotNumber,
        BalanceNotNumber
    };

    struct Values
    {
        QString income;
        QString expense;
        QString balance;
    };

    struct Result
    {
        qint32 row = 0;    // the adjustment record's row
        bool full = false; // refused: no free log row and no room for one; nothing changed
        bool saved = false;
    };

    // `current` holds the totals as shown when the panel was opened, `typed` the boxes.
    static Check check(const Values &current, const Values &typed);
    static QString message(Check check);
    // True when new income minus new expense is exactly the new balance, as doubles.
    static bool addsUp(const Values &typed);
    static QString sumQuestion();
    static QString sumQuestionTitle();
    static Values currentTotals(const MoneyBook &book);
    static Result apply(MoneyBook &book, const Values &typed, const QDate &today);
};
