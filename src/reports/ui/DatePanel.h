#pragma once

#include "reports/ui/ReportPanel.h"

#include <QDate>

class LinkLabel;
class QCalendarWidget;
class QLabel;

// The date panel of the date-range transaction report: the FROM and TO dates, held as the
// texts of their labels, and the calendar they are picked on.
class DatePanel : public ReportPanel
{
    Q_OBJECT

public:
    // Which date the calendar's next day click sets; its tool tip tells the user.
    enum class CalendarMode
    {
        None,
        From,
        To
    };

    explicit DatePanel(QWidget *parent);

    // Shown with FROM and TO both today; a calendar left open shows again in its mode.
    void open();
    QDate from() const;
    QDate to() const;
    CalendarMode calendarMode() const { return m_calendarMode; }
    // The calendar hidden; its mode stays for the next opening.
    void hideCalendar();
    // The calendar hidden and its mode emptied.
    void closeCalendar();

public slots:
    void lbldatefrom_Click();
    void lbldateto_Click();
    void MonthView1_DateClick();

signals:
    // " Show": the window builds the report of the range.
    void showClicked();
    // "X": the window closes the panel back to the report menu.
    void closeClicked();

private:
    void openCalendar(CalendarMode mode);
    // The calendar's mode, and its tool tip with it.
    void setCalendarMode(CalendarMode mode);

    QLabel *Image2 = nullptr;
    LinkLabel *lbldatefrom = nullptr;
    LinkLabel *lbldateto = nullptr;
    QCalendarWidget *MonthView1 = nullptr;
    LinkLabel *setkeyboard = nullptr;
    LinkLabel *clsekeyboard = nullptr;
    CalendarMode m_calendarMode = CalendarMode::None;
};
