#pragma once

#include "records/MoneyTables.h"

#include <QString>

#include <optional>

class List;
class MoneyBook;

// Taking transactions back out of the log: all at once, or the one in a row of the
// entering-order report, whose row r shows data-grid row r.
class TransactionDeletion
{
public:
    enum class Selection
    {
        Ok,
        NothingSelected,
        AdjustmentRecord
    };

    struct Deleted
    {
        QString name;
        std::optional<EntryKind> kind; // none when the row held no amount
        QString amount;
        qint32 entryRow = 0; // the income's or expense's row; 0 when it no longer exists
        QString newCurrentValue;
    };

    static QString deleteAllQuestion();
    static QString handOverText();
    static QString deleteOneQuestion();
    static QString questionTitle(); // "Not Reversible Action"
    static QString message(Selection selection);

    // Empties the whole log and every current value; totals, names and notes stay.
    [[nodiscard]] static bool deleteAll(MoneyBook &book);

    // Report row `row` may be deleted only when the user picked it in the report as it is shown
    // now and it still shows what the data grid holds in that row.
    static Selection checkSelection(const List &report, qint32 row, bool pickedInThisShowing,
                                    const List &data);
    // Empties the log row and takes its amount back out of the totals and the entry's current
    // value. The caller saves the data file once it has updated the report.
    static Deleted deleteOne(List &data, qint32 row);
};
