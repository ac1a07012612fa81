#pragma once

#include "records/ui/EntryPanel.h"

class QCalendarWidget;
class QFrame;
class QPushButton;

// The client area of the transactions window: its task menu and the entry frame in which the
// user records an income or expense transaction, with the name list and the calendar beside it.
// The window around it owns the icon strip and the switch to the setup window.
class TransactionEntryPanel : public EntryPanel
{
    Q_OBJECT

public:
    explicit TransactionEntryPanel(QWidget *parent = nullptr);

    void List1_Click() override;
    void lbldate_Click();
    void MonthView1_DateClick(const QDate &date);
    void MonthView1EXIT_Click();
    void lblSave_Click();
    void lblCancel_Click();
    // What every switch to another window does: both frames opened once, then the task menu.
    void resetToTaskMenu();

signals:
    // Yes to the offer to set up a first income or expense: the window switches to the setup
    // window and opens its editor for that kind.
    void setupRequested(EntryKind kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void openFrame(EntryKind kind) override;

    QFrame *m_frame;
    QLineEdit *m_value;
    LinkLabel *m_date;
    LinkLabel *m_save;
    LinkLabel *m_cancel;
    QCalendarWidget *m_calendar;
    QPushButton *m_calendarExit;
};
