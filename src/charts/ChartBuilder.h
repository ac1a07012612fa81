#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class ChartModel;
class List;

// Turns a ranking in the report grid into the chart's one row: report rows 1 to 9 become nine
// columns, every further row is summed into "Others", and the row label names the chart and
// the moment it was built.
class ChartBuilder
{
public:
    enum class Kind
    {
        Income,
        Expense,
        IncomeTransactions,
        ExpenseTransactions
    };

    struct Definition
    {
        QString name; // the chart choice's text
        int nameColumn;
        int valueColumn;
        QString rowLabelText;
    };

    static const Definition &definition(Kind kind);
    // The chart choice's list, in order.
    static QStringList names();
    // Exact, case-sensitive match with one of the names.
    static std::optional<Kind> kindOf(const QString &name);

    enum class Result
    {
        Built,
        NotANumber // a value among the first nine rows is no number: nothing changed
    };
    [[nodiscard]] static Result build(const List &report, Kind kind, const QDateTime &now, ChartModel &chart);

    // The exact sum of the values from row 10 on, rounded to whole units, halves to even; rows
    // that are no number do not count.
    static double othersSum(const List &report, int valueColumn);
    static QString othersLabel(double sum);
    // "Income on " and the short date with the time.
    static QString rowLabel(Kind kind, const QDateTime &now);
    static QString notANumberText();
};
