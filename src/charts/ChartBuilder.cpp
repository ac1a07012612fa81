#include "charts/ChartBuilder.h"

#include "charts/ChartModel.h"
#include "grid/List.h"
#include "records/AmountText.h"
#include "reports/ReportAmount.h"

#include <array>
#include <cmath>
#include <vector>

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
    // Summed in double precision, in the rows' order, and rounded once, so that halves do not
    // drift row by row and no row is lost to an overflow of a running whole number. The amounts
    // are read in the order their cells lie in memory, which on a large report is many times
    // faster than the rows' order; a row that holds no number adds nothing.
    const qint32 first = NamedColumns + 1;
    if (report.ListCount < first) return 0.0;
    std::vector<double> amounts(size_t(report.ListCount - first + 1), 0.0);
    report.forEachTextInMemoryOrder(valueColumn, first, report.ListCount,
                                    [&amounts](qint32 row, const QString &text) {
                                        if (const auto v = ReportAmount::read(text))
                                            amounts[size_t(row - first)] = *v;
                                    });
    double sum = 0.0;
    for (const double amount : amounts)
        sum += amount;
    const double whole = std::nearbyint(sum);
    return whole == 0.0 ? 0.0 : whole;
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
