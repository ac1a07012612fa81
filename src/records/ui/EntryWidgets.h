#pragma once

#include "records/MoneyTables.h"

#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QWidget;

// The parts the setup editor and the transaction entry frame both build the same way: the
// type combo, the name list, the pictures chosen by kind and the plain-text labels.
class EntryWidgets
{
public:
    // Shown as typed: a name with markup characters must not turn into rich text.
    static QLabel *label(const QString &name, const QString &caption, QWidget *parent);

    // The editable "cmbType" combo offering "Income" and "Expense", showing "Income".
    static QComboBox *typeCombo(QWidget *parent);
    // Anything but "Expense" counts as income, text typed over the combo included.
    static EntryKind kindOf(const QComboBox *type);
    // The kind whose text the combo shows exactly; none for anything typed over it.
    static std::optional<EntryKind> shownKind(const QComboBox *type);

    // The frame shows one of the two hidden pictures; which one is kept as its tool tip.
    static QString pictureTip(EntryKind kind);
    // The hidden "IncomeImage" and "ExpenseImage" the frame's picture is taken from.
    static void addKindPictures(QWidget *parent);

    // Refills the list with these names, none selected.
    static void fillNames(QListWidget *list, const QStringList &names);
};
