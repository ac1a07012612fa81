/*
 * Builds the transactions window's client area: a two-link task menu, a hidden entry frame for one
 * transaction, the name list beside it and a month calendar that can cover them. A task-menu link
 * reaches openFrame, which shows the frame for that kind with a zero value and today's date. If
 * the window is visible and no names exist yet, openFrame offers setup or falls back to the menu.
 * Save packs the frame's fields into a TransactionEntry request, checks it, records it into the
 * money book under a busy scope, then updates the shown total and the name list. An event filter
 * on the value box, note box, name list and calendar turns arrow, Escape and Enter keys into focus
 * moves, Close and Save. lblCancel_Click takes the panel back to its task menu and is shared by
 * openFrame, the filter and the surrounding windows.
 */
#include "records/ui/TransactionEntryPanel.h"

#include "grid/List.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "records/AmountText.h"
#include "records/MoneyBook.h"
#include "records/TransactionEntry.h"
#include "records/ui/AmountBox.h"
#include "shell/ui/BusyScope.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/MonthCalendar.h"
#include "shell/ui/StackedCaption.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TransactionEntryPanel::TransactionEntryPanel(QWidget *parent) : EntryPanel(parent)
{
    // Tracking lets mouseMoveEvent run without a button held, so moving the pointer off a link
    // over bare panel clears its hover.
    setMouseTracking(true);
    m_label1 =
        makeLabel(QStringLiteral("Label1"), QStringLiteral("Pick a transaction type to enter..."), this);
    m_label1->setGeometry(90, 40, 300, 20);
    m_createIncome =
        new LinkLabel(QStringLiteral("createincome"), QStringLiteral("Enter income transactions"),
                      LinkLabel::Hover::Underline, this);
    m_createIncome->setGeometry(110, 80, 250, 20);
    m_createExpense =
        new LinkLabel(QStringLiteral("createexpense"), QStringLiteral("Enter expense transactions"),
                      LinkLabel::Hover::Underline, this);
    m_createExpense->setGeometry(110, 110, 250, 20);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("IncomeExpenseFrame"));
    m_frame->setGeometry(20, 20, 330, 290);
    // Moves over the frame's own background are reported as well.
    m_frame->setMouseTracking(true);
    // The task menu is what shows first; the frame appears only when openFrame is reached for a
    // kind.
    m_frame->hide();
    auto *image1 = makeLabel(QStringLiteral("Image1"), QString(), m_frame);
    image1->setGeometry(0, 0, 330, 290);
    // makeTypeCombo creates m_type, so it has to run before m_type is placed on the next line.
    makeTypeCombo(m_frame);
    m_type->setGeometry(10, 10, 120, 22);
    m_frameImage = makeLabel(QStringLiteral("FrameImage"), QString(), m_frame);
    m_frameImage->setGeometry(260, 5, 60, 50);
    m_numberName = makeLabel(QStringLiteral("lblnumbername"), QStringLiteral("Transaction Number:"), m_frame);
    m_numberName->setGeometry(10, 40, 130, 20);
    m_number = makeLabel(QStringLiteral("lblNumber"), QStringLiteral("0"), m_frame);
    m_number->setGeometry(140, 40, 60, 20);
    // Each caption stands beside its box: the value, the note, the date and the total.
    auto *captions =
        new StackedCaption(QStringLiteral("This Transaction Value:$\nNote:\nDate:\nTotal Value:   $"),
                           {0, 28, 56, 82}, 22, m_frame);
    captions->setObjectName(QStringLiteral("Label6"));
    captions->setGeometry(10, 70, 160, 110);
    // The box starts at "0"; openFrame puts "0" back each time a frame is opened.
    m_value = new QLineEdit(QStringLiteral("0"), m_frame);
    m_value->setObjectName(QStringLiteral("TransactionValue"));
    m_value->setMaxLength(7);
    AmountBox::guardText(m_value);
    m_value->setGeometry(170, 70, 100, 22);
    m_note = new QLineEdit(m_frame);
    m_note->setObjectName(QStringLiteral("txtNote"));
    m_note->setMaxLength(200);
    m_note->setGeometry(170, 98, 150, 22);
    // The date is text in AmountText's date form, filled by openFrame and the calendar; clicking
    // it opens the calendar.
    m_date = new LinkLabel(QStringLiteral("lbldate"), QString(), LinkLabel::Hover::Underline, m_frame);
    m_date->setGeometry(170, 126, 100, 20);
    m_currentValue = makeLabel(QStringLiteral("lblCurrentValue"), QStringLiteral("0"), m_frame);
    m_currentValue->setGeometry(170, 152, 100, 20);
    auto *image2 = makeLabel(QStringLiteral("Image2"), QString(), m_frame);
    image2->setGeometry(60, 230, 200, 40);
    image2->setMouseTracking(true);
    // Image2 is not kept in a member, so the event filter recognises it by object name to clear
    // the Save and Close hover.
    image2->installEventFilter(this);
    m_save = new LinkLabel(QStringLiteral("lblSave"), QStringLiteral("Save"), LinkLabel::Hover::Underline,
                           m_frame);
    m_save->setGeometry(80, 240, 60, 20);
    m_cancel = new LinkLabel(QStringLiteral("lblCancel"), QStringLiteral("Close"),
                             LinkLabel::Hover::Underline, m_frame);
    m_cancel->setGeometry(180, 240, 60, 20);

    makeKindPictures();

    // makeNameList creates m_names, which must exist before the filter loop below installs on it.
    makeNameList(QRect(355, 20, 130, 290), QRect(488, 20, 15, 290));
    // The calendar is a child of the panel, not of the frame, so it can lie over both the frame
    // and the name list.
    m_calendar = new MonthCalendar(this);
    m_calendar->setObjectName(QStringLiteral("MonthView1"));
    m_calendar->setGeometry(150, 60, 260, 190);
    m_calendar->hide();
    // The exit button stays hidden until the calendar opens, and it hides again with it.
    m_calendarExit = new QPushButton(QStringLiteral("x"), this);
    m_calendarExit->setObjectName(QStringLiteral("MonthView1EXIT"));
    m_calendarExit->setToolTip(QStringLiteral("Close"));
    m_calendarExit->hide();

    connect(m_createIncome, &LinkLabel::clicked, this, &TransactionEntryPanel::createincome_Click);
    connect(m_createExpense, &LinkLabel::clicked, this, &TransactionEntryPanel::createexpense_Click);
    connect(m_date, &LinkLabel::clicked, this, &TransactionEntryPanel::lbldate_Click);
    connect(m_calendar, &QCalendarWidget::clicked, this, &TransactionEntryPanel::MonthView1_DateClick);
    connect(m_calendarExit, &QPushButton::clicked, this, &TransactionEntryPanel::MonthView1EXIT_Click);
    connect(m_save, &LinkLabel::clicked, this, &TransactionEntryPanel::lblSave_Click);
    connect(m_cancel, &LinkLabel::clicked, this, &TransactionEntryPanel::lblCancel_Click);
    // One filter serves all four controls; eventFilter tells them apart by pointer.
    for (QObject *watched : std::initializer_list<QObject *>{m_value, m_note, m_names, m_calendar})
        watched->installEventFilter(this);
    setPicture(EntryKind::Income);
}

// Reached for either task-menu link. The frame is shown and reset before the name check, so a
// refused setup still has the frame open when lblCancel_Click closes it.
void TransactionEntryPanel::openFrame(EntryKind kind)
{
    const bool income = kind == EntryKind::Income;
    showFrame(m_frame, kind);
    m_value->setText(QStringLiteral("0"));
    m_createIncome->hide();
    m_createExpense->hide();
    m_label1->hide();
    m_date->setText(AmountText::fromDate(Clock::instance().today()));

    // A hidden window asks nothing, so resetToTaskMenu can open both kinds during a window switch
    // without a question box appearing.
    if (m_names->count() > 0 || !window()->isVisible()) return;
    const QString question =
        income ? QStringLiteral("You don't have any incomes set up yet. Do you want to set one now?")
               : QStringLiteral("You don't have any expenses setup yet. Do you want to set one now?");
    // Yes leaves the frame open and hands over to the setup window through the signal; No explains
    // the refusal and goes back to the menu.
    if (Prompter::instance().askYesNo(question)) {
        emit setupRequested(kind);
        return;
    }
    Prompter::instance().show(
        income
            ? QStringLiteral("You can't record income transactions before you have at least one income!")
            : QStringLiteral("You can't record expense transactions before you have at least one expense!"),
        Prompter::Icon::Critical);
    lblCancel_Click();
}

// A negative result from showPickedName means no name was shown, and the value box is then left as
// it is.
void TransactionEntryPanel::List1_Click()
{
    if (showPickedName() < 0) return;
    // Focus coming from another control clears the box in the event filter; the explicit clear
    // below covers the case where no focus event arrives.
    m_value->setFocus();
    // Without a focus change (a hidden window) the box is emptied all the same.
    AmountBox::emptyClipboard();
    m_value->clear();
}

// An unreadable date text leaves the calendar on its previous selection rather than a wrong one.
// The calendar gets focus so that Escape reaches the event filter.
void TransactionEntryPanel::lbldate_Click()
{
    m_calendar->show();
    m_calendar->raise();
    const QDate shown = AmountText::toDate(m_date->text());
    if (shown.isValid()) m_calendar->setSelectedDate(shown);
    m_calendarExit->show();
    m_calendar->setFocus();
}

// A single click both sets the date link's text and closes the calendar.
void TransactionEntryPanel::MonthView1_DateClick(const QDate &date)
{
    m_date->setText(AmountText::fromDate(date));
    MonthView1EXIT_Click();
}

void TransactionEntryPanel::MonthView1EXIT_Click()
{
    m_calendar->hide();
    m_calendarExit->hide();
}

// Without a money book nothing happens. Each failed check shows its message and returns before
// anything is recorded.
void TransactionEntryPanel::lblSave_Click()
{
    if (!m_book) return;
    TransactionEntry::Request request;
    request.kind = kind();
    request.name = selectedName();
    request.amountText = m_value->text();
    request.date = m_date->text();
    request.note = m_note->text();

    const TransactionEntry::Check check = TransactionEntry::check(request);
    if (check != TransactionEntry::Check::Ok) {
        Prompter::instance().show(TransactionEntry::message(check, request.kind), Prompter::Icon::Critical);
        // A missing name sends focus to the list. Every other failure empties the amount, but only
        // NotAboveZero puts the cursor back into it.
        if (check == TransactionEntry::Check::NoName) {
            m_names->setFocus();
        } else {
            m_value->clear();
            if (check == TransactionEntry::Check::NotAboveZero) m_value->setFocus();
        }
        return;
    }

    // The lambda limits the busy scope to the record call, so the wait box is gone before any
    // message box appears.
    const TransactionEntry::Result result = [&] {
        const BusyScope busy(m_waitBox);
        return TransactionEntry::record(*m_book, request);
    }();
    // A save that fails has taken the transaction back out of the data grid, and a grid without
    // room for its record never took it: the window stays as it was before Save, the typed
    // amount included, so that Save can simply be tried again.
    if (!result.saved) {
        // result.full picks the grid-full text; any other failure gets the save-failed text.
        Prompter::instance().show(result.full ? MoneyBook::fullText() : MoneyBook::saveFailedText(),
                                  Prompter::Icon::Critical);
        return;
    }
    // A positive entryRow carries the new total from the record. Otherwise the typed amount is
    // added to the total shown: "12.5" plus "3" gives 15.5 before formatting.
    if (result.entryRow > 0) {
        m_currentValue->setText(result.newCurrentValue);
    } else {
        m_currentValue->setText(AmountText::fromDouble(AmountText::valueOrZero(m_currentValue->text()) +
                                                       AmountText::valueOrZero(request.amountText)));
    }
    // The number is read before fillNames rebuilds the list, so the same name can be picked again.
    // Number 3 reselects row 2.
    const int position = m_number->text().toInt();
    fillNames(request.kind);
    Prompter::instance().show(QStringLiteral("Transaction Saved"));
    // The range check skips reselection when the rebuilt list is empty or shorter than the old
    // position.
    if (position >= 1 && position <= m_names->count()) m_names->setCurrentRow(position - 1);
    m_value->clear();
}

void TransactionEntryPanel::lblCancel_Click()
{
    // The calendar stands on the window, not in the frame: it goes with the frame all the same.
    MonthView1EXIT_Click();
    m_frame->hide();
    m_names->hide();
    m_createIncome->show();
    m_createExpense->show();
    m_label1->show();
    m_image11->hide();
}

// lblCancel_Click runs last so the task menu, not a frame, is what remains.
void TransactionEntryPanel::resetToTaskMenu()
{
    createincome_Click();
    createexpense_Click();
    lblCancel_Click();
}

// Keys the filter handles return true and go no further. Everything else, including unhandled
// value-box events, reaches the base panel's filter.
bool TransactionEntryPanel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_value) {
        // The window coming back (after a message box) is no new visit of the box: emptying it
        // then would lose the amount that a failed save kept.
        if (type == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) m_value->clear();
        }
        if (type == QEvent::KeyPress) {
            // Down moves to the note, Escape closes the frame and Enter saves; each is consumed so
            // the line edit never sees it.
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Down:
                m_note->setFocus();
                return true;
            case Qt::Key_Escape:
                lblCancel_Click();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                lblSave_Click();
                return true;
            default:
                break;
            }
        }
        // Events not handled above pass through AmountBox::guards; a true result from it stops the
        // event.
        if (AmountBox::guards(m_value, event)) return true;
    } else if (watched == m_note && type == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up)
            m_value->setFocus();
        else if (key == Qt::Key_Escape)
            lblCancel_Click();
    } else if (watched == m_names && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            lblCancel_Click();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lblSave_Click();
            return true;
        }
    } else if (watched == m_calendar && type == QEvent::KeyPress) {
        // Escape clicks the exit button so the calendar closes by the same path as the x button.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_calendarExit->click();
            return true;
        }
    } else if (watched->objectName() == QLatin1String("Image2") && type == QEvent::MouseMove) {
        m_save->setHovered(false);
        m_cancel->setHovered(false);
    }
    return EntryPanel::eventFilter(watched, event);
}

void TransactionEntryPanel::mouseMoveEvent(QMouseEvent *event)
{
    // Every LinkLabel below the panel is cleared, the frame's links included, because a move seen
    // here is off all of them.
    for (LinkLabel *link : findChildren<LinkLabel *>())
        link->setHovered(false);
    QWidget::mouseMoveEvent(event);
}
