#include "shell/ui/MonthCalendar.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>

MonthCalendar::MonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The size the calendar asks for holds the short names.
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_days = findChild<QTableView *>();
    // The day columns take their widths only when the view is laid out, and again whenever the
    // calendar is resized: the names are fitted then.
    if (m_days) m_days->viewport()->installEventFilter(this);
}

bool MonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (m_days && watched == m_days->viewport() && event->type() == QEvent::Resize) fitDayNames();
    return QCalendarWidget::eventFilter(watched, event);
}

void MonthCalendar::changeEvent(QEvent *event)
{
    QCalendarWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange ||
        event->type() == QEvent::StyleChange)
        fitDayNames();
}

void MonthCalendar::fitDayNames()
{
    for (const auto format : {QCalendarWidget::LongDayNames, QCalendarWidget::ShortDayNames}) {
        if (horizontalHeaderFormat() != format) setHorizontalHeaderFormat(format);
        if (dayNamesFit()) return;
    }
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
}

bool MonthCalendar::dayNamesFit() const
{
    if (!m_days || !m_days->model()) return true;
    const QAbstractItemModel &model = *m_days->model();
    const int columns = model.columnCount();
    if (columns <= 0) return true;
    // The stretched columns share the view's width; the narrowest gets the whole part of it.
    const int column = m_days->viewport()->width() / columns;
    // The view's delegate keeps this margin on each side of a cell's text.
    const int margin = m_days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_days) + 1;
    for (int c = 0; c < columns; ++c) {
        const QModelIndex name = model.index(0, c);
        const QVariant font = model.data(name, Qt::FontRole);
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : m_days->font());
        if (metrics.horizontalAdvance(model.data(name, Qt::DisplayRole).toString()) + 2 * margin > column)
            return false;
    }
    return true;
}
