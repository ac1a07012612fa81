#pragma once

#include "records/MoneyTables.h"

#include <QWidget>

class MoneyBook;
class QCalendarWidget;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class LinkLabel;

// The client area of the transactions window: its task menu and the entry frame in which the
// user records an income or expense transaction, with the name list and the calendar beside it.
// The window around it owns the icon strip and the switch to the setup window.
class TransactionEntryPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TransactionEntryPanel(QWidget *parent = nullptr);

    void setMoneyBook(MoneyBook *book) { m_book = book; }

    void createincome_Click();
    void createexpense_Click();
    void cmbType_Click();
    void cmbType_Change();
    void List1_Click();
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
    void openFrame(EntryKind kind);
    void fillNames(EntryKind kind);
    EntryKind kind() const;
    void setPicture(EntryKind kind);

    MoneyBook *m_book = nullptr;
    bool m_filling = false;

    QLabel *m_label1;
    LinkLabel *m_createIncome;
    LinkLabel *m_createExpense;
    QFrame *m_frame;
    QLabel *m_numberName;
    QLabel *m_number;
    QComboBox *m_type;
    QLineEdit *m_value;
    LinkLabel *m_date;
    QLineEdit *m_note;
    QLabel *m_currentValue;
    QLabel *m_frameImage;
    LinkLabel *m_save;
    LinkLabel *m_cancel;
    QListWidget *m_names;
    QLabel *m_image11;
    QCalendarWidget *m_calendar;
    QPushButton *m_calendarExit;
};
