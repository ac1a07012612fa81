/*
 * Builds and drives the panel where a kind and a name are chosen. An editable type combo holds the
 * two kind texts, and choosing one opens that kind's frame. showFrame fills the hidden name list
 * from the data grid in sorted order, resets the number, current value and note, and marks the
 * kind in the frame picture's tool tip. Picking a name calls List1_Click, and showPickedName shows
 * that name's current value and its place in the list.
 */
#include "records/ui/EntryPanel.h"

#include "grid/List.h"
#include "records/MoneyBook.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>

EntryPanel::EntryPanel(QWidget *parent) : QWidget(parent) {}

QLabel *EntryPanel::makeLabel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    // Plain text, so a caption is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *EntryPanel::makeLabel(const QString &name, const QString &caption, QWidget *parent,
                              const QRect &place)
{
    QLabel *label = makeLabel(name, caption, parent);
    label->setGeometry(place);
    return label;
}

void EntryPanel::makeTypeCombo(QWidget *frame)
{
    m_type = new QComboBox(frame);
    m_type->setObjectName(QStringLiteral("cmbType"));
    // Being editable, the combo sends typed text to cmbType_Change, while activating a listed item
    // goes to cmbType_Click; key releases pass through eventFilter to update the picture.
    m_type->setEditable(true);
    m_type->addItems({MoneyTables::kindText(EntryKind::Income), MoneyTables::kindText(EntryKind::Expense)});
    m_type->setEditText(MoneyTables::kindText(EntryKind::Income));
    connect(m_type, &QComboBox::activated, this, &EntryPanel::cmbType_Click);
    connect(m_type, &QComboBox::editTextChanged, this, &EntryPanel::cmbType_Change);
    m_type->installEventFilter(this);
}

void EntryPanel::makeNameList(const QRect &place, const QRect &strip)
{
    m_names = new QListWidget(this);
    m_names->setObjectName(QStringLiteral("List1"));
    m_names->setGeometry(place);
    m_names->hide();
    // Only a selected name counts: the list gives a current row to itself on getting the focus.
    connect(m_names, &QListWidget::itemSelectionChanged, this, [this] {
        // m_filling keeps the clearing and refilling done by fillNames from calling List1_Click.
        if (!m_filling && !m_names->selectedItems().isEmpty()) List1_Click();
    });
    m_image11 = makeLabel(QStringLiteral("Image11"), QString(), this);
    m_image11->setGeometry(strip);
    m_image11->hide();
}

void EntryPanel::makeKindPictures()
{
    for (EntryKind kind : {EntryKind::Income, EntryKind::Expense}) {
        // The label names come from the kind texts: IncomeImage and ExpenseImage.
        QLabel *picture = makeLabel(MoneyTables::kindText(kind) + QStringLiteral("Image"), QString(), this);
        picture->setToolTip(kind == EntryKind::Income ? QStringLiteral("Incomes")
                                                      : QStringLiteral("Expenses"));
        picture->hide();
    }
}

std::optional<EntryKind> EntryPanel::shownKind() const
{
    const QString text = m_type->currentText();
    for (EntryKind kind : {EntryKind::Income, EntryKind::Expense}) {
        // Only an exact match counts, so "expense" in lower case gives no kind.
        if (text == MoneyTables::kindText(kind)) return kind;
    }
    return std::nullopt;
}

EntryKind EntryPanel::kind() const
{
    // Anything but "Expense" counts as income, text typed over the combo included.
    return shownKind().value_or(EntryKind::Income);
}

void EntryPanel::setPicture(EntryKind kind)
{
    // The frame shows one of the two hidden pictures; which one is kept as its tool tip.
    m_frameImage->setToolTip(kind == EntryKind::Income ? QStringLiteral("Incomes")
                                                       : QStringLiteral("Expenses"));
}

void EntryPanel::fillNames(EntryKind kind)
{
    // m_filling stays true until this function returns. The current row of -1 leaves no name
    // selected after a refill; without a book the list stays empty.
    const QScopedValueRollback filling(m_filling, true);
    m_names->clear();
    if (m_book) m_names->addItems(MoneyTables::sortedNames(m_book->grid(), kind));
    m_names->setCurrentRow(-1);
}

QString EntryPanel::selectedName() const
{
    return m_names->selectedItems().isEmpty() ? QString() : m_names->selectedItems().first()->text();
}

void EntryPanel::createincome_Click()
{
    openFrame(EntryKind::Income);
}

void EntryPanel::createexpense_Click()
{
    openFrame(EntryKind::Expense);
}

void EntryPanel::cmbType_Click()
{
    if (const std::optional<EntryKind> shown = shownKind()) openFrame(*shown);
}

void EntryPanel::cmbType_Change()
{
    // Any text that is neither kind text falls back to the income frame.
    if (!shownKind()) createincome_Click();
}

void EntryPanel::showFrame(QWidget *frame, EntryKind kind)
{
    m_image11->show();
    m_names->show();
    fillNames(kind);
    frame->show();
    m_type->setEditText(MoneyTables::kindText(kind));
    setPicture(kind);
    m_numberName->setText(kind == EntryKind::Income ? QStringLiteral("Income Number:")
                                                    : QStringLiteral("Expense Number:"));
    m_number->setText(QStringLiteral("0"));
    m_currentValue->setText(QStringLiteral("0"));
    m_note->clear();
}

qint32 EntryPanel::showPickedName()
{
    const QString name = selectedName();
    // -1 when no name is selected or no book is set; otherwise the row findName gives, and 0 when
    // the name is missing, in which case the shown current value stays as it was.
    if (name.isEmpty() || !m_book) return -1;
    m_names->setToolTip(name);
    m_number->clear();
    List &grid = m_book->grid();
    // Start 1 searches from row 2 to the last row and then row 1, so every row is looked at.
    const qint32 row = MoneyTables::findName(grid, kind(), name, 1);
    if (row > 0) m_currentValue->setText(grid.GetItem(row, MoneyTables::currentColumn(kind())));
    // The number is the name's 1-based place in the sorted list: the third name shows 3.
    m_number->setText(QString::number(m_names->row(m_names->selectedItems().first()) + 1));
    return row;
}

bool EntryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_type && event->type() == QEvent::KeyRelease) {
        if (const std::optional<EntryKind> shown = shownKind()) setPicture(*shown);
    }
    // The event is passed on, so the combo still handles the key.
    return QWidget::eventFilter(watched, event);
}
