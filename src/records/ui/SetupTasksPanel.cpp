/*
 * Client widget of the setup window. Its constructor builds a task menu of links, an income and
 * expense editor frame with a name list beside it, and an adjust-balance frame, then wires each
 * link to a handler. Handlers switch which of these is visible: opening a frame hides the menu,
 * and closing one brings the menu back. The saving actions call EntryEditor, BalanceAdjustment or
 * TransactionDeletion while a BusyScope holds the wait box, then report a failed or full save
 * through Prompter. An event filter maps keys in the name box, note box and list to the same
 * handlers, and clears link hover when the mouse moves over a background.
 */
#include "records/ui/SetupTasksPanel.h"

#include "grid/List.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "records/AmountText.h"
#include "records/BalanceAdjustment.h"
#include "records/EntryEditor.h"
#include "records/MoneyBook.h"
#include "records/TransactionDeletion.h"
#include "records/ui/AmountBox.h"
#include "shell/ui/BusyScope.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/StackedCaption.h"
#include "shell/ui/Twips.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// Every link in this panel underlines on hover and is placed at the given rectangle.
LinkLabel *makeLink(const QString &name, const QString &caption, QWidget *parent, const QRect &place)
{
    auto *link = new LinkLabel(name, caption, LinkLabel::Hover::Underline, parent);
    link->setGeometry(place);
    return link;
}

// Plain line edit with an object name, starting text and place.
QLineEdit *makeBox(const QString &name, const QString &text, QWidget *parent, const QRect &place)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

// The action wrote nothing: the grid had no room for its row, or the save failed.
void failedSave(bool full = false)
{
    // full picks the grid-full text. The default false gives the save-failed text, which is what
    // the delete-all action shows because its action reports only success or failure.
    Prompter::instance().show(full ? MoneyBook::fullText() : MoneyBook::saveFailedText(),
                              Prompter::Icon::Critical);
}
} // namespace

// Mouse tracking lets mouseMoveEvent run without a pressed button, so moving over the bare panel
// takes the hover off the menu links.
SetupTasksPanel::SetupTasksPanel(QWidget *parent) : EntryPanel(parent)
{
    setMouseTracking(true);
    m_label1 = makeLabel(QStringLiteral("Label1"), QStringLiteral("Pick a setup task..."), this,
                         twips::rect(1200, 600, 4000, 300));
    m_createIncome = makeLink(QStringLiteral("createincome"), QStringLiteral("Edit incomes"), this,
                              twips::rect(1500, 1100, 3000, 300));
    m_createExpense = makeLink(QStringLiteral("createexpense"), QStringLiteral("Edit expenses"), this,
                               twips::rect(1500, 1500, 3000, 300));
    m_adjustBalance = makeLink(QStringLiteral("adjustbalance"), QStringLiteral("Adjust balance"), this,
                               twips::rect(1500, 1900, 3000, 300));
    m_deleteTransaction =
        makeLink(QStringLiteral("deletetransaction"), QStringLiteral("Delete one transaction"), this,
                 twips::rect(1500, 2300, 3000, 300));
    m_deleteAll = makeLink(QStringLiteral("deletealltransactions"), QStringLiteral("Delete all transactions"),
                           this, twips::rect(1500, 2700, 3000, 300));
    m_language = makeLink(QStringLiteral("sellanguage"), QStringLiteral("Language Support"), this,
                          twips::rect(1500, 3100, 3000, 300));

    // The editor.
    m_editor = new QFrame(this);
    m_editor->setObjectName(QStringLiteral("IncomeExpenseFrame"));
    m_editor->setGeometry(twips::rect(0, 0, 4800, 4600));
    m_editor->setMouseTracking(true);
    m_editor->hide();
    // Image10 covers the whole editor frame as its background; eventFilter uses its mouse moves to
    // clear hover on Save, Delete and Close.
    auto *image10 = makeLabel(QStringLiteral("Image10"), QString(), m_editor, twips::rect(0, 0, 4800, 4600));
    makeTypeCombo(m_editor);
    // Placed here because makeTypeCombo creates the combo in the frame without a position; m_type
    // refers to that combo.
    m_type->setGeometry(twips::rect(240, 240, 1800, 315));
    m_frameImage =
        makeLabel(QStringLiteral("FrameImage"), QString(), m_editor, twips::rect(3800, 120, 900, 800));
    m_numberName = makeLabel(QStringLiteral("lblnumbername"), QStringLiteral("Income Number:"), m_editor,
                             twips::rect(240, 720, 1800, 300));
    m_number = makeLabel(QStringLiteral("lblNumber"), QStringLiteral("0"), m_editor,
                         twips::rect(2100, 720, 900, 300));
    // The three caption lines sit at 0, 450 and 900 twips from the caption's top at 1200. They
    // line up with the name box at 1200, the note box at 1650 and the value label at 2100, each
    // 315 high.
    auto *label6 = new StackedCaption(QStringLiteral(" Name:\nNote:\nCurrent Value:"),
                                      {0, twips::px(450), twips::px(900)}, twips::px(315), m_editor);
    label6->setObjectName(QStringLiteral("Label6"));
    label6->setGeometry(twips::rect(240, 1200, 1500, 1300));
    m_userName = makeBox(QStringLiteral("UserName"), QString(), m_editor, twips::rect(1800, 1200, 2700, 315));
    // A name holds at most 25 characters and a note at most 200.
    m_userName->setMaxLength(25);
    m_note = makeBox(QStringLiteral("txtNote"), QString(), m_editor, twips::rect(1800, 1650, 2700, 315));
    m_note->setMaxLength(200);
    m_currentValue = makeLabel(QStringLiteral("lblCurrentValue"), QStringLiteral("0"), m_editor,
                               twips::rect(1800, 2100, 1800, 300));
    auto *image2 =
        makeLabel(QStringLiteral("Image2"), QString(), m_editor, twips::rect(240, 3600, 4300, 600));
    image2->setMouseTracking(true);
    m_save = makeLink(QStringLiteral("lblSave"), QStringLiteral("Save"), m_editor,
                      twips::rect(480, 3750, 900, 300));
    m_delete = makeLink(QStringLiteral("lbldelete"), QStringLiteral("Delete"), m_editor,
                        twips::rect(1800, 3750, 900, 300));
    m_cancel = makeLink(QStringLiteral("lblCancel"), QStringLiteral("Close"), m_editor,
                        twips::rect(3200, 3750, 900, 300));
    for (QLabel *link :
         {static_cast<QLabel *>(m_save), static_cast<QLabel *>(m_delete), static_cast<QLabel *>(m_cancel)})
        link->setAlignment(Qt::AlignCenter);
    makeKindPictures();

    // The list starts at 4900, just right of the editor frame, which ends at 4800. The strip
    // starts at 7250, right of the list's end at 7200.
    makeNameList(twips::rect(4900, 0, 2300, 4600), twips::rect(7250, 0, 300, 4600));
    // These two buttons are hidden from the start; their clicked signals run CallIncome_Click and
    // CallExpense_Click, which show a hint before opening the frame.
    m_callIncome = new QPushButton(QStringLiteral("CallIncome"), this);
    m_callIncome->setObjectName(QStringLiteral("CallIncome"));
    m_callIncome->hide();
    m_callExpense = new QPushButton(QStringLiteral("CallExpense"), this);
    m_callExpense->setObjectName(QStringLiteral("CallExpense"));
    m_callExpense->hide();

    // The adjust panel.
    m_adjust = new QFrame(this);
    m_adjust->setObjectName(QStringLiteral("AdjustBalanceFrame"));
    m_adjust->setGeometry(twips::rect(600, 200, 4455, 4455));
    m_adjust->setMouseTracking(true);
    m_adjust->hide();
    auto *image7 = makeLabel(QStringLiteral("Image7"), QString(), m_adjust, twips::rect(0, 0, 4455, 4455));
    image7->setMouseTracking(true);
    makeLabel(QStringLiteral("Image4"), QString(), m_adjust, twips::rect(120, 120, 600, 600));
    makeLabel(QStringLiteral("Label2"), QStringLiteral("ADJUST BALANCE"), m_adjust,
              twips::rect(900, 240, 3000, 300));
    makeLabel(QStringLiteral("Label3"),
              QStringLiteral("Current Income      New Income\nCurrent Expense     New Expense\n"
                             "Current Balance     New Balance"),
              m_adjust, twips::rect(240, 800, 4000, 900));
    m_currentIncome = makeLabel(QStringLiteral("lblcurrentincome"), QStringLiteral("0"), m_adjust,
                                twips::rect(240, 1800, 1900, 315));
    m_currentExpense = makeLabel(QStringLiteral("lblcurrentexpense"), QStringLiteral("0"), m_adjust,
                                 twips::rect(240, 2400, 1900, 315));
    m_currentBalance = makeLabel(QStringLiteral("lblCurrentBalance"), QStringLiteral("0"), m_adjust,
                                 twips::rect(240, 3000, 1900, 315));
    // The boxed labels show the current totals. lblAdjust_Click later reads these totals back from
    // the labels' text.
    for (QLabel *label : {m_currentIncome, m_currentExpense, m_currentBalance})
        label->setFrameShape(QFrame::Box);
    m_newIncome = makeBox(QStringLiteral("txtnewincome"), QStringLiteral("0"), m_adjust,
                          twips::rect(2300, 1800, 1900, 315));
    m_newExpense = makeBox(QStringLiteral("txtnewexpense"), QStringLiteral("0"), m_adjust,
                           twips::rect(2300, 2400, 1900, 315));
    m_newBalance = makeBox(QStringLiteral("txtnewbalance"), QStringLiteral("0"), m_adjust,
                           twips::rect(2300, 3000, 1900, 315));
    // AmountBox also sees every event of these boxes first in eventFilter.
    for (QLineEdit *box : {m_newIncome, m_newExpense, m_newBalance})
        AmountBox::guardText(box);
    auto *image3 =
        makeLabel(QStringLiteral("Image3"), QString(), m_adjust, twips::rect(240, 3600, 4000, 600));
    image3->setMouseTracking(true);
    m_adjustSave = makeLink(QStringLiteral("lblAdjust"), QStringLiteral(" Save (Adjust)"), m_adjust,
                            twips::rect(480, 3750, 1600, 300));
    m_adjustClose = makeLink(QStringLiteral("lblCloseAdjust"), QStringLiteral("Close"), m_adjust,
                             twips::rect(2800, 3750, 900, 300));
    m_adjustSave->setStyleSheet(QStringLiteral("color: #008000"));
    m_adjustClose->setStyleSheet(QStringLiteral("color: #800000"));

    connect(m_createIncome, &LinkLabel::clicked, this, &SetupTasksPanel::createincome_Click);
    connect(m_createExpense, &LinkLabel::clicked, this, &SetupTasksPanel::createexpense_Click);
    connect(m_adjustBalance, &LinkLabel::clicked, this, &SetupTasksPanel::adjustbalance_Click);
    connect(m_deleteTransaction, &LinkLabel::clicked, this, &SetupTasksPanel::deletetransaction_Click);
    connect(m_deleteAll, &LinkLabel::clicked, this, &SetupTasksPanel::deletealltransactions_Click);
    // The panel does not handle language support itself; it only passes the click on as a signal.
    connect(m_language, &LinkLabel::clicked, this, &SetupTasksPanel::languageSupportRequested);
    connect(m_callIncome, &QPushButton::clicked, this, &SetupTasksPanel::CallIncome_Click);
    connect(m_callExpense, &QPushButton::clicked, this, &SetupTasksPanel::CallExpense_Click);
    connect(m_save, &LinkLabel::clicked, this, &SetupTasksPanel::lblSave_Click);
    connect(m_delete, &LinkLabel::clicked, this, &SetupTasksPanel::lbldelete_Click);
    connect(m_cancel, &LinkLabel::clicked, this, &SetupTasksPanel::lblCancel_Click);
    connect(m_adjustSave, &LinkLabel::clicked, this, &SetupTasksPanel::lblAdjust_Click);
    connect(m_adjustClose, &LinkLabel::clicked, this, &SetupTasksPanel::lblCloseAdjust_Click);
    // Only these widgets are watched: the editor's boxes and list for keys, the amount boxes for
    // AmountBox, and the backgrounds of both frames for mouse moves that clear hover.
    for (QObject *watched :
         std::initializer_list<QObject *>{m_userName, m_note, m_names, image2, image10, m_adjust, image3,
                                          image7, m_newIncome, m_newExpense, m_newBalance})
        watched->installEventFilter(this);
    // Matches the combo, which starts on income.
    setPicture(EntryKind::Income);
}

// Covers the prompt label and the six menu links, so opening a frame or the adjust panel leaves
// only that frame in view.
void SetupTasksPanel::showTaskMenu(bool on)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_label1, m_createIncome, m_createExpense, m_adjustBalance,
                                          m_deleteTransaction, m_deleteAll, m_language})
        w->setVisible(on);
}

void SetupTasksPanel::hideImage11()
{
    m_image11->hide();
}

void SetupTasksPanel::hideFontPanel()
{
    // Looks anywhere in the window by object name; nothing happens when no such panel exists.
    if (QWidget *fonts = window()->findChild<QWidget *>(QStringLiteral("languageframe"))) fonts->hide();
}

// showFrame shows and empties the frame and fills the list. After that, the name box gets focus
// and is cleared, and the menu and adjust panel are hidden so the editor stands alone.
void SetupTasksPanel::openFrame(EntryKind kind)
{
    showFrame(m_editor, kind);
    m_userName->setFocus();
    m_userName->clear();
    showTaskMenu(false);
    m_adjust->hide();
}

void SetupTasksPanel::CallIncome_Click()
{
    Prompter::instance().show(QStringLiteral("Enter an income name and click on the save button:"),
                              Prompter::Icon::Information);
    createincome_Click();
}

void SetupTasksPanel::CallExpense_Click()
{
    Prompter::instance().show(QStringLiteral("Enter an expense name and click on the save button:"),
                              Prompter::Icon::Information);
    createexpense_Click();
}

// showPickedName returns -1 or 0 when there is nothing to load, and the boxes are left as they
// are. For a real row, the name comes from the list and the note from that grid row, in the note
// column for the combo's kind.
void SetupTasksPanel::List1_Click()
{
    const qint32 row = showPickedName();
    if (row <= 0) return;
    m_userName->setText(selectedName());
    m_note->setText(m_book->grid().GetItem(row, MoneyTables::noteColumn(kind())));
}

// The kind is read once so that the create call, the message and the refill all use the same kind.
// The BusyScope lives only inside the lambda, so the wait box covers the create and save but not
// the message boxes after it.
void SetupTasksPanel::lblSave_Click()
{
    if (!m_book) return;
    const EntryKind k = kind();
    const EntryEditor::Created created = [&] {
        const BusyScope busy(m_waitBox);
        return EntryEditor::create(*m_book, k, m_userName->text(), m_note->text());
    }();
    switch (created.check) {
    // A blank name gets an error that names no entry.
    case EntryEditor::CreateCheck::BlankName:
        Prompter::instance().show(EntryEditor::createMessage(created.check, k, QString()),
                                  Prompter::Icon::Critical);
        return;
    // A duplicate is reported as information, and the name, note and value are reset for a fresh
    // entry.
    case EntryEditor::CreateCheck::AlreadyExists:
        Prompter::instance().show(EntryEditor::createMessage(created.check, k, m_userName->text()),
                                  Prompter::Icon::Information);
        m_userName->clear();
        m_note->clear();
        m_currentValue->setText(QStringLiteral("0"));
        return;
    case EntryEditor::CreateCheck::Ok:
        break;
    }
    // A failed save took the new entry back: the typed name and note stay for another try.
    if (!created.saved) {
        failedSave(created.full);
        return;
    }
    // On success the list is refilled from the updated data, so the new name appears in its sorted
    // place.
    m_currentValue->setText(QStringLiteral("0"));
    fillNames(k);
    m_userName->clear();
    m_number->setText(QStringLiteral("0"));
}

void SetupTasksPanel::lbldelete_Click()
{
    if (!m_book) return;
    // An empty value label is shown as "0" before anything else runs.
    if (m_currentValue->text().isEmpty()) m_currentValue->setText(QStringLiteral("0"));
    const EntryKind k = kind();
    const QString name = selectedName();
    // Deleting needs both a name picked in the list and text in the name box; if either is empty,
    // the user is asked to select one.
    if (name.isEmpty() || m_userName->text().isEmpty()) {
        Prompter::instance().show(EntryEditor::selectMessage(k), Prompter::Icon::Critical);
        return;
    }
    // The one selected entry gives the name, the current value and the row alike.
    const std::optional<EntryEditor::Entry> entry = EntryEditor::find(m_book->grid(), k, name);
    // A picked name that is no longer found gives no message; focus simply goes back to the list.
    if (!entry) {
        m_names->setFocus();
        return;
    }
    // Only some entries need confirming. The question defaults to No, so pressing Enter keeps the
    // entry.
    if (EntryEditor::needsQuestion(*entry) &&
        !Prompter::instance().askYesNo(EntryEditor::questionText(*entry), Prompter::Icon::Critical,
                                       Prompter::Answer::No, EntryEditor::questionTitle()))
        return;
    // The one-based position of the picked name is taken before fillNames clears and refills the
    // list; for example, the third name gives 3.
    const int position = m_names->row(m_names->selectedItems().first()) + 1;
    const EntryEditor::Deleted deleted = [&] {
        const BusyScope busy(m_waitBox);
        // The removal is dated with the clock's current day.
        return EntryEditor::remove(*m_book, k, *entry, Clock::instance().today());
    }();
    if (!deleted.saved) {
        failedSave(deleted.full);
        return;
    }
    m_currentValue->setText(QStringLiteral("0"));
    // After a delete the number label shows the position the removed name had.
    m_number->setText(QString::number(position));
    fillNames(k);
    m_names->setFocus();
}

// Back to the task menu: picture, editor, any font panel and name list are hidden first.
void SetupTasksPanel::lblCancel_Click()
{
    m_image11->hide();
    m_editor->hide();
    hideFontPanel();
    m_names->hide();
    showTaskMenu(true);
}

// The adjust panel is shown even without a book; the totals are filled in only when a book is set.
void SetupTasksPanel::adjustbalance_Click()
{
    m_image11->hide();
    m_names->hide();
    m_editor->hide();
    hideFontPanel();
    showTaskMenu(false);
    m_adjust->show();
    if (!m_book) return;
    // The totals come in as text and are shown as given.
    const BalanceAdjustment::Values current = BalanceAdjustment::currentTotals(*m_book);
    m_currentBalance->setText(current.balance);
    m_currentIncome->setText(current.income);
    m_currentExpense->setText(current.expense);
}

bool SetupTasksPanel::adjustPanelShown() const
{
    return m_adjust->isVisible();
}

void SetupTasksPanel::lblAdjust_Click()
{
    if (!m_book) return;
    // The current values are read back from the labels, so they are the totals shown when the
    // panel opened.
    const BalanceAdjustment::Values current{m_currentIncome->text(), m_currentExpense->text(),
                                            m_currentBalance->text()};
    const BalanceAdjustment::Values typed{m_newIncome->text(), m_newExpense->text(), m_newBalance->text()};
    const BalanceAdjustment::Check check = BalanceAdjustment::check(current, typed);
    // Unchanged values are only noted. A value that is not a number puts focus in its box and
    // empties the clipboard, and nothing is written in either case.
    switch (check) {
    case BalanceAdjustment::Check::Ok:
        break;
    case BalanceAdjustment::Check::Unchanged:
        Prompter::instance().show(BalanceAdjustment::message(check), Prompter::Icon::Information);
        return;
    case BalanceAdjustment::Check::IncomeNotNumber:
    case BalanceAdjustment::Check::ExpenseNotNumber:
    case BalanceAdjustment::Check::BalanceNotNumber: {
        Prompter::instance().show(BalanceAdjustment::message(check), Prompter::Icon::Critical);
        QLineEdit *box = check == BalanceAdjustment::Check::IncomeNotNumber    ? m_newIncome
                         : check == BalanceAdjustment::Check::ExpenseNotNumber ? m_newExpense
                                                                               : m_newBalance;
        box->setFocus();
        AmountBox::emptyClipboard();
        return;
    }
    }
    // Values that do not add up need a yes; the default answer is No.
    if (!BalanceAdjustment::addsUp(typed) &&
        !Prompter::instance().askYesNo(BalanceAdjustment::sumQuestion(), Prompter::Icon::Critical,
                                       Prompter::Answer::No, BalanceAdjustment::sumQuestionTitle()))
        return;
    const BalanceAdjustment::Result result = [&] {
        const BusyScope busy(m_waitBox);
        return BalanceAdjustment::apply(*m_book, typed, Clock::instance().today());
    }();
    // A failed save took the adjustment back: the panel stays open with the typed values.
    if (!result.saved) {
        failedSave(result.full);
        return;
    }
    // After a save, the boxes are set back to "0" so the next opening starts clean, and then the
    // panel closes.
    for (QLineEdit *box : {m_newIncome, m_newExpense, m_newBalance})
        box->setText(QStringLiteral("0"));
    lblCloseAdjust_Click();
}

void SetupTasksPanel::lblCloseAdjust_Click()
{
    m_adjust->hide();
    // Also shows the window's language-support widget, if the window has one.
    if (QWidget *link = window()->findChild<QWidget *>(QStringLiteral("Languagesupport"))) link->show();
    showTaskMenu(true);
}

// The question defaults to No. A failure shows the save-failed text, since this action gives only
// a flag.
void SetupTasksPanel::deletealltransactions_Click()
{
    m_image11->hide();
    if (!m_book) return;
    if (!Prompter::instance().askYesNo(TransactionDeletion::deleteAllQuestion(), Prompter::Icon::Critical,
                                       Prompter::Answer::No, TransactionDeletion::questionTitle()))
        return;
    const bool deleted = [&] {
        const BusyScope busy(m_waitBox);
        return TransactionDeletion::deleteAll(*m_book);
    }();
    if (!deleted) failedSave();
}

void SetupTasksPanel::deletetransaction_Click()
{
    // The panel only hides its picture; the window does the rest through the signal.
    m_image11->hide();
    emit deleteOneTransactionRequested();
}

bool SetupTasksPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The object name is read once for the mouse-move checks below, which match the backgrounds by
    // name.
    const QEvent::Type type = event->type();
    const QString name = watched->objectName();
    if (watched == m_newIncome || watched == m_newExpense || watched == m_newBalance) {
        // When AmountBox handles the event, returning true stops it from reaching the box.
        if (AmountBox::guards(static_cast<QLineEdit *>(watched), event)) return true;
    } else if (watched == m_userName && type == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            lblSave_Click();
            return true;
        case Qt::Key_Right:
            m_names->setFocus();
            return true;
        case Qt::Key_Down:
            m_note->setFocus();
            return true;
        case Qt::Key_Escape:
            lblCancel_Click();
            return true;
        default:
            break;
        }
    } else if (watched == m_note && type == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up && m_note->cursorPosition() == 0)
            m_userName->setFocus();
        else if (key == Qt::Key_Escape)
            lblCancel_Click();
    } else if (watched == m_names && type == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Escape:
            lblCancel_Click();
            return true;
        case Qt::Key_Delete:
            lbldelete_Click();
            return true;
        case Qt::Key_Left:
            m_userName->setFocus();
            return true;
        default:
            break;
        }
    } else if (type == QEvent::MouseMove) {
        if (name == QLatin1String("Image2") || name == QLatin1String("Image10")) {
            for (LinkLabel *link : {m_save, m_delete, m_cancel})
                link->setHovered(false);
        } else if (name == QLatin1String("Image3") || name == QLatin1String("Image7")) {
            for (LinkLabel *link : {m_adjustClose, m_adjustSave})
                link->setHovered(false);
        } else if (watched == m_adjust) {
            for (LinkLabel *link : {m_adjustClose, m_adjustSave, m_deleteAll, m_deleteTransaction})
                link->setHovered(false);
        }
    }
    // Any event not consumed above still goes through EntryPanel's filter.
    return EntryPanel::eventFilter(watched, event);
}

void SetupTasksPanel::mouseMoveEvent(QMouseEvent *event)
{
    // Covers the menu links and the editor's three links; the adjust panel's links are cleared
    // through eventFilter instead.
    for (LinkLabel *link : {m_createIncome, m_createExpense, m_adjustBalance, m_cancel, m_save, m_delete,
                            m_deleteAll, m_deleteTransaction, m_language})
        link->setHovered(false);
    QWidget::mouseMoveEvent(event);
}
