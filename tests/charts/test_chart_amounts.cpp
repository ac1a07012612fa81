#include "charts/ChartBuilder.h"
#include "charts/ChartModel.h"
#include "grid/List.h"
#include "reports/ReportAmount.h"
#include "support/RankingGrid.h"

#include <QtTest>

// A user whose decimal sign is a comma: the charts read a report's amounts exactly as the
// report ranked them.
class TestChartAmounts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ReportAmount::read(QStringLiteral("1,5")).has_value()); }

    void commaAmountsDrawAndSum()
    {
        List report;
        rankinggrid::fill(report,
                          {"90,5", "80", "70", "60", "50", "40", "30", "20", "10", "2,5", "1.5", "abc"});
        ChartModel chart;
        const QDateTime moment(QDate(2026, 3, 14), QTime(9, 30, 5));
        QCOMPARE(ChartBuilder::build(report, ChartBuilder::Kind::Income, moment, chart),
                 ChartBuilder::Result::Built);
        QCOMPARE(chart.value(1), std::optional<double>(90.5));
        QCOMPARE(chart.data(10), QStringLiteral("4"));
        QCOMPARE(chart.columnLabel(10), QStringLiteral("Others 4"));
    }

    // An amount box takes "." whatever the locale, and as many digits as the user types.
    void longPointAmountsDrawAndSum()
    {
        const QString huge = QLatin1Char('1') + QString(69, u'0') + QStringLiteral(".25");
        const QStringList values{huge, "80", "70", "60", "50", "40", "30", "20", "10", huge};
        List report;
        rankinggrid::fill(report, values);
        ChartModel chart;
        QCOMPARE(ChartBuilder::build(report, ChartBuilder::Kind::Income,
                                     QDateTime(QDate(2026, 3, 14), QTime(9, 30)), chart),
                 ChartBuilder::Result::Built);
        QCOMPARE(chart.value(1), std::optional<double>(1e69));
        QCOMPARE(chart.columnLabel(10), QStringLiteral("Others 1e+69"));
    }
};

int main(int argc, char *argv[])
{
    // Before anything asks for the system locale, which is read once.
    qputenv("LC_ALL", "de_DE.UTF-8");
    QCoreApplication app(argc, argv);
    TestChartAmounts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_chart_amounts.moc"
