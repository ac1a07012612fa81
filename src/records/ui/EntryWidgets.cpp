/*
 * Builds the widgets that both entry screens share and reads the chosen kind back from the type
 * combo. The combo's text is matched exactly against each kind's text. kindOf falls back to income
 * when nothing matches, while shownKind reports no kind. The two kind pictures are created hidden,
 * and each keeps its kind as a tool tip.
 */
#include "records/ui/EntryWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

QLabel *EntryWidgets::label(const QString &name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QComboBox *EntryWidgets::typeCombo(QWidget *parent)
{
    auto *type = new QComboBox(parent);
    type->setObjectName(QStringLiteral("cmbType"));
    type->setEditable(true);
    type->addItems({MoneyTables::kindText(EntryKind::Income), MoneyTables::kindText(EntryKind::Expense)});
    // The combo starts out showing the income text, so kindOf reads income before the user picks
    // anything.
    type->setEditText(MoneyTables::kindText(EntryKind::Income));
    return type;
}

EntryKind EntryWidgets::kindOf(const QComboBox *type)
{
    // For example, "Expenses" or any other typed text that is not an exact match gives income.
    return shownKind(type).value_or(EntryKind::Income);
}

std::optional<EntryKind> EntryWidgets::shownKind(const QComboBox *type)
{
    const QString text = type->currentText();
    for (EntryKind kind : {EntryKind::Income, EntryKind::Expense}) {
        if (text == MoneyTables::kindText(kind)) return kind;
    }
    return std::nullopt;
}

QString EntryWidgets::pictureTip(EntryKind kind)
{
    return kind == EntryKind::Income ? QStringLiteral("Incomes") : QStringLiteral("Expenses");
}

void EntryWidgets::addKindPictures(QWidget *parent)
{
    for (EntryKind kind : {EntryKind::Income, EntryKind::Expense}) {
        QLabel *picture = label(MoneyTables::kindText(kind) + QStringLiteral("Image"), QString(), parent);
        picture->setToolTip(pictureTip(kind));
        picture->hide();
    }
}

void EntryWidgets::fillNames(QListWidget *list, const QStringList &names)
{
    list->clear();
    list->addItems(names);
    // With no current row, nothing counts as picked until the user picks a name again.
    list->setCurrentRow(-1);
}
