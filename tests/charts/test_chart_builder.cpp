/*
 * Tests that ChartBuilder::build fills a ChartModel from a List report: the first nine report
 * values become columns 1 to 9, values from the tenth row on are summed into column 10, and the
 * row label names the chart kind and the build moment. Each test fills a fresh List through
 * rankinggrid::fill, builds a chart, then reads data, labels and values back from the model. The
 * data-driven cases pair a list of value strings with the expected data and label of column 10.
 * Other tests cover the column layout of the transaction kinds, a build refused for a value that
 * is no number, and exact name lookup.
 */
#include "charts/ChartBuilder.h"
#include "charts/ChartModel.h"
#include "grid/List.h"
#include "support/RankingGrid.h"

#include <QtTest>

namespace {
using rankinggrid::fill;

// A fixed moment keeps the row label predictable; namedColumnsAndRowLabel shows it written as
// 3/14/2026 9:30:05 AM.
const QDateTime Moment(QDate(2026, 3, 14), QTime(9, 30, 5));
} // namespace

class TestChartBuilder : public QObject
{
    Q_OBJECT

private slots:
    void othersColumn_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("label");

        // These nine values fill columns 1 to 9, so every value appended after them lands in
        // column 10.
        const QStringList nine{"90", "80", "70", "60", "50", "40", "30", "20", "10"};
        // With no row past the ninth, the sum is 0 and the label is the bare word, with no number.
        QTest::newRow("exactly nine rows") << nine << "0"
                                           << "Others";
        QTest::newRow("ten rows sum row 10 alone") << (nine + QStringList{"7"}) << "7"
                                                   << "Others 7";
        // Rounded once at the end: 2.5 + 2.5 + 1 is 6, not the 5 of rounding every addition.
        QTest::newRow("halves summed before rounding") << (nine + QStringList{"2.5", "2.5", "1"}) << "6"
                                                       << "Others 6";
        // 2.25 + 0.25 is 2.5, which rounds to the even 2 rather than up to 3.
        QTest::newRow("half to even at the end") << (nine + QStringList{"2.25", "0.25"}) << "2"
                                                 << "Others 2";
        // Exact halves that a sum of doubles misses by a hair: 1.4999999999999998 would give 1,
        // and 2.5000000000000004 would give 3.
        QTest::newRow("exact half up to even") << (nine + QStringList{"0.7", "0.6", "0.2"}) << "2"
                                               << "Others 2";
        QTest::newRow("exact half down to even") << (nine + QStringList{"1.1", "1.3", "0.1"}) << "2"
                                                 << "Others 2";
        // 826609330.1 + 1.2 + 1.2 is exactly 826609332.5, so rounding half to even gives
        // 826609332.
        QTest::newRow("exact half of a large sum")
            << (nine + QStringList{"826609330.1", "1.2", "1.2"}) << "826609332"
            << "Others 826609332";
        // -0.7 - 0.6 - 0.2 is -1.5, which rounds to the even -2; the data keeps the negative
        // number while the label shows no number at all.
        QTest::newRow("negative half to even") << (nine + QStringList{"-0.7", "-0.6", "-0.2"}) << "-2"
                                               << "Others";
        QTest::newRow("negative sum keeps its sign") << (nine + QStringList{"-4"}) << "-4"
                                                     << "Others";
        // Past row nine, a blank, "abc" and "1,5" (without a comma locale) each add nothing and
        // the build still succeeds, unlike "ten" in a named column in
        // aValueThatIsNoNumberKeepsTheChart.
        QTest::newRow("no numbers are left out") << (nine + QStringList{"", "abc", "3", "1,5"}) << "3"
                                                 << "Others 3";
        // Far beyond a 32-bit whole number: no row is dropped for overflowing.
        QTest::newRow("large values all count")
            << (nine + QStringList{"2000000000", "2000000000", "1"}) << "4000000001"
            << "Others 4000000001";
        // Every digit counts, a third decimal and a fifteenth whole digit alike.
        QTest::newRow("decimals below the cent add up") << (nine + QStringList{"0.505", "0.005"}) << "1"
                                                        << "Others 1";
        QTest::newRow("fifteen digits all count")
            << (nine + QStringList{"100000000000000", "1"}) << "100000000000001"
            << "Others 100000000000001";
        // 1e+20 plus -99999999999999999999 is exactly 1, a result that needs more digits than a
        // double carries.
        QTest::newRow("beyond a double's digits")
            << (nine + QStringList{"1e+20", "-99999999999999999999"}) << "1"
            << "Others 1";
        // None of the three blank rows is past row nine, so the sum is 0.
        QTest::newRow("blank report") << QStringList{"", "", ""} << "0"
                                      << "Others";
    }

    // Every row builds an Income chart from its values and checks only column 10.
    void othersColumn()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, data);
        QFETCH(QString, label);
        List report;
        fill(report, values);
        ChartModel chart;
        QCOMPARE(ChartBuilder::build(report, ChartBuilder::Kind::Income, Moment, chart),
                 ChartBuilder::Result::Built);
        QCOMPARE(chart.data(10), data);
        QCOMPARE(chart.columnLabel(10), label);
    }

    void namedColumnsAndRowLabel()
    {
        List report;
        // Row 2 gets a blank value; the next line names it "Gift", so it has a name but nothing to
        // draw.
        fill(report, {"250", "", "12.5"});
        report.ChangeItem(2, 1, QStringLiteral("Gift"));
        ChartModel chart;
        QCOMPARE(ChartBuilder::build(report, ChartBuilder::Kind::Expense, Moment, chart),
                 ChartBuilder::Result::Built);
        QCOMPARE(chart.data(1), QStringLiteral("250"));
        QCOMPARE(chart.columnLabel(1), QStringLiteral("Name1 250"));
        // A name without a value: the name and one blank, no bar.
        QCOMPARE(chart.columnLabel(2), QStringLiteral("Gift "));
        QCOMPARE(chart.data(2), QString());
        QVERIFY(!chart.value(2));
        QCOMPARE(chart.value(3), std::optional<double>(12.5));
        // Past the report's end: a single blank and no data.
        QCOMPARE(chart.columnLabel(9), QStringLiteral(" "));
        QCOMPARE(chart.data(9), QString());
        QCOMPARE(chart.rowLabel(), QStringLiteral("Expenses on 3/14/2026 9:30:05 AM"));
    }

    void transactionChartsReadTheirColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("rowLabel");
        QTest::newRow("income transactions") << int(ChartBuilder::Kind::IncomeTransactions) << "300"
                                             << "Salary 300"
                                             << "Income Transactions on ";
        QTest::newRow("expense transactions") << int(ChartBuilder::Kind::ExpenseTransactions) << "45"
                                              << "Salary 45"
                                              << "Expense Transactions on ";
    }

    void transactionChartsReadTheirColumns()
    {
        QFETCH(int, kind);
        QFETCH(QString, data);
        QFETCH(QString, label);
        QFETCH(QString, rowLabel);
        List report;
        // Six columns per row; the expected results show that income transactions take the amount
        // from column 3, expense transactions take it from column 4, and both take the name from
        // column 2.
        for (int c = 1; c <= 6; ++c)
            report.AddColumn(0, 60, QString());
        const QStringList cells{"3/1/2026", "Salary", "300", "45", "255", "March"};
        for (int c = 1; c <= 6; ++c)
            report.ChangeItem(1, c, cells[c - 1]);
        ChartModel chart;
        QCOMPARE(ChartBuilder::build(report, ChartBuilder::Kind(kind), Moment, chart),
                 ChartBuilder::Result::Built);
        QCOMPARE(chart.data(1), data);
        QCOMPARE(chart.columnLabel(1), label);
        // Only the start is checked, since the time follows the date.
        QVERIFY(chart.rowLabel().startsWith(rowLabel + QStringLiteral("3/14/2026 ")));
    }

    void aValueThatIsNoNumberKeepsTheChart()
    {
        List report;
        fill(report, {"10", "ten"});
        ChartModel chart;
        // Values preset in the model show that a build returning NotANumber leaves the earlier
        // data and labels in place.
        chart.setData(1, QStringLiteral("77"));
        chart.setColumnLabel(1, QStringLiteral("Before 77"));
        QCOMPARE(ChartBuilder::build(report, ChartBuilder::Kind::Income, Moment, chart),
                 ChartBuilder::Result::NotANumber);
        QCOMPARE(chart.data(1), QStringLiteral("77"));
        QCOMPARE(chart.columnLabel(1), QStringLiteral("Before 77"));
    }

    void namesMatchExactly()
    {
        QCOMPARE(ChartBuilder::names(),
                 (QStringList{"Income", "Expense", "Income Transactions", "Expense Transactions"}));
        // kindOf matches a name only in its exact case and without extra spaces, returning no
        // value otherwise.
        QCOMPARE(ChartBuilder::kindOf(QStringLiteral("Expense")), std::optional(ChartBuilder::Kind::Expense));
        QVERIFY(!ChartBuilder::kindOf(QStringLiteral("income")));
        QVERIFY(!ChartBuilder::kindOf(QStringLiteral("Income ")));
    }
};

QTEST_GUILESS_MAIN(TestChartBuilder)
#include "test_chart_builder.moc"
