#include "charts/ChartBuilder.h"

#include "charts/ChartModel.h"
#include "grid/List.h"
#include "records/AmountText.h"
#include "reports/AmountSum.h"
#include "reports/ReportAmount.h"

#include <array>

namespace {
constexpr int NamedColumns = 9;
}

const ChartBuilder::Definition &ChartBuilder::definition(Kind kind)
{
    static const std::array<Definition, 4> definitions = {{
        {QStringLiteral("Income"), 1, 2, QStringLiteral("Income on ")},
        {QStringLiteral("Expense"), 1, 2, QStringLiteral("Expenses on ")},
        {QStringLiteral("Income Transactions"), 2, 3, QStringLiteral("Income Transactions on ")},
        {QStringLiteral("Expense Transactions"), 2, 4, QStringLiteral("Expense Transactions on ")},
    }};
    return definitions[size_t(kind)];
}

QStringList ChartBuilder::names()
{
    QStringList out;
    for (Kind k : {Kind::Income, Kind::Expense, Kind::IncomeTransactions, Kind::ExpenseTransactions})
        out << definition(k).name;
    return out;
}

std::optional<ChartBuilder::Kind> ChartBuilder::kindOf(const QString &name)
{
    for (Kind k : {Kind::Income, Kind::Expense, Kind::IncomeTransactions, Kind::ExpenseTransactions})
        if (name == definition(k).name) return k;
    return std::nullopt;
}

ChartBuilder::Result ChartBuilder::build(const List &report, Kind kind, const QDateTime &now,
                                         ChartModel &chart)
{
    const Definition &s = definition(kind);
    // A named column whose value is no number would draw nonsense: the chart shown stays.
    for (int n = 1; n <= NamedColumns; ++n) {
        const QString value = report.GetItem(n, s.valueColumn);
        if (!value.isEmpty() && !ReportAmount::read(value)) return Result::NotANumber;
    }
    for (int n = 1; n <= NamedColumns; ++n) {
        const QString value = report.GetItem(n, s.valueColumn);
        chart.setData(n, value);
        chart.setColumnLabel(n, report.GetItem(n, s.nameColumn) + QLatin1Char(' ') + value);
    }
    const double others = othersSum(report, s.valueColumn);
    chart.setData(ChartModel::Columns, AmountText::fromDouble(others));
    chart.setColumnLabel(ChartModel::Columns, othersLabel(others));
    chart.setRowLabel(rowLabel(kind, now));
    return Result::Built;
}

double ChartBuilder::othersSum(const List &report, int valueColumn)
{
    // Summed exactly, each amount with every digit it holds, and rounded once to whole units,
    // halves to even: a sum of doubles drifts off an exact half (0.7 + 0.6 + 0.2 gives
    // 1.4999999999999998) and rounds it the wrong way, and so does a sum of amounts rounded
    // first. Exact sums come out the same in any order, so the amounts are read in the order
    // their cells lie in memory, which on a large report is many times faster than the rows'
    // order. A row that holds no number adds nothing.
    const qint32 first = NamedColumns + 1;
    if (report.ListCount < first) return 0.0;
    AmountSum sum;
    report.forEachTextInMemoryOrder(valueColumn, first, report.ListCount,
                                    [&sum](qint32, const QString &text) { sum.add(text); });
    return sum.roundedWhole();
}

QString ChartBuilder::othersLabel(double sum)
{
    if (sum > 0) return QStringLiteral("Others ") + AmountText::fromDouble(sum);
    return QStringLiteral("Others");
}

QString ChartBuilder::rowLabel(Kind kind, const QDateTime &now)
{
    return definition(kind).rowLabelText + AmountText::fromMoment(now);
}

QString ChartBuilder::notANumberText()
{
    return QStringLiteral("Type mismatch");
}
