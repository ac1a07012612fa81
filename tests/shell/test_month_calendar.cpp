/*
 * Checks that the month calendar picks how its weekday headings are written from the width it is
 * given, and that every heading it then shows fits inside its day column. The data rows give a
 * series of widths, applied in turn, and the heading format expected after the last one. The test
 * finds the calendar's inner table view and measures each of the seven heading cells with the font
 * that cell reports.
 */
#include "shell/ui/MonthCalendar.h"

#include <QStyle>
#include <QTableView>
#include <QtTest>

// The month calendar of the transactions and reports windows: its weekday names read whole at
// every width it is given.
class TestMonthCalendar : public QObject
{
    Q_OBJECT

private slots:
    // The "widened" and "narrowed" rows start from another width, so they show that the format is
    // worked out again on each resize and not only once.
    void dayNamesFitTheirColumns_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("format");
        QTest::newRow("wide") << QList<int>{640} << int(QCalendarWidget::LongDayNames);
        QTest::newRow("as designed") << QList<int>{260} << int(QCalendarWidget::ShortDayNames);
        QTest::newRow("narrow") << QList<int>{130} << int(QCalendarWidget::SingleLetterDayNames);
        // The names follow the width both ways.
        QTest::newRow("widened") << QList<int>{130, 640} << int(QCalendarWidget::LongDayNames);
        QTest::newRow("narrowed") << QList<int>{640, 260} << int(QCalendarWidget::ShortDayNames);
    }
    void dayNamesFitTheirColumns()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, format);
        MonthCalendar calendar;
        // Clears any minimum size so that a resize to 130 pixels is not held at a larger minimum.
        calendar.setMinimumSize(0, 0);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        for (const int width : widths) {
            calendar.resize(width, 200);
            // Lets each resize be handled before the next width is applied, so the result shows
            // every step and not only the last.
            QCoreApplication::processEvents();
        }
        QCOMPARE(calendar.verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
        QCOMPARE(int(calendar.horizontalHeaderFormat()), format);
        const auto *days = calendar.findChild<QTableView *>();
        QVERIFY(days);
        // A heading needs its text width plus this margin on both sides. For example, a
        // focus-frame margin of 2 gives 3 here, so a 40-pixel name needs a 46-pixel column.
        const int margin = days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1;
        // With no week-number column, the model holds exactly the seven day columns, and row 0
        // holds their headings.
        QCOMPARE(days->model()->columnCount(), 7);
        for (int c = 0; c < 7; ++c) {
            const QModelIndex heading = days->model()->index(0, c);
            const QString name = heading.data().toString();
            const QVariant font = heading.data(Qt::FontRole);
            // Uses the cell's own font when the model gives one, and the view's font otherwise,
            // since a heading may be drawn in either.
            const int need =
                QFontMetrics(font.isValid() ? font.value<QFont>() : days->font()).horizontalAdvance(name);
            QVERIFY2(need + 2 * margin <= days->columnWidth(c),
                     qPrintable(QStringLiteral("%1 needs %2 in a column %3 wide")
                                    .arg(name)
                                    .arg(need + 2 * margin)
                                    .arg(days->columnWidth(c))));
        }
    }
};

QTEST_MAIN(TestMonthCalendar)
#include "test_month_calendar.moc"
