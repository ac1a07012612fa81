#pragma once

#include "records/MoneyTables.h"

#include <QDate>
#include <QString>

#include <optional>

class MoneyBook;

// Creating and deleting an income or expense.
class EntryEditor
{
public:
    enum class CreateCheck
    {
        Ok,
        BlankName,
        AlreadyExists
    };

    struct Created
    {
        CreateCheck check = CreateCheck::Ok;
        qint32 row = 0;
        bool full = false; // refused: no free row and no room for one; nothing changed
        bool saved = false;
    };

    // The entry as the data grid holds it, found by the one name the user selected.
    struct Entry
    {
        qint32 row = 0;
        QString name;
        QString currentValue; // "0" when the cell is empty
    };

    struct Deleted
    {
        qint32 logRow = 0;
        bool full = false; // refused: no free log row and no room for one; nothing changed
        bool saved = false;
    };

    static QString createMessage(CreateCheck check, EntryKind kind, const QString &name);
    static Created create(MoneyBook &book, EntryKind kind, const QString &name, const QString &note);

    static QString selectMessage(EntryKind kind); // "Please select Income to delete."
    static std::optional<Entry> find(List &grid, EntryKind kind, const QString &name);
    // Asked before a deletion that changes the totals, that is when the current value is not "0".
    static bool needsQuestion(const Entry &entry) { return entry.currentValue != QLatin1String("0"); }
    static QString questionText(const Entry &entry);
    static QString questionTitle();
    static Deleted remove(MoneyBook &book, EntryKind kind, const Entry &entry, const QDate &today);
};
