#pragma once

#include <QCalendarWidget>

class QTableView;

// A month calendar as the desktop shows one: no week numbers, and the weekday names read whole
// over their columns, long where they fit, else short, else a single letter, never cut short.
class MonthCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The longest form of the weekday names that the narrowest day column shows whole.
    void fitDayNames();
    bool dayNamesFit() const;

    QTableView *m_days = nullptr;
};
