#pragma once

#include "records/MoneyTables.h"
#include "reports/ReportTable.h"

#include <QDate>

class List;

// The report builders. Each reads a grid laid out as the data file (the fourteen data
// columns, row r the data grid's row r) and returns the report's rows; none of them touches a
// window or a file.
class ReportBuilder
{
public:
    // The start values of the descending reports: an amount at or below it is not ranked and
    // follows the ranked rows in grid order.
    static constexpr qint32 AmountStart = 0;
    static constexpr qint32 BalanceStart = -999999999;

    // Date, Transaction, Income, Expense, Balance, Note: data columns 9 to 14.
    static std::vector<std::pair<QString, int>> transactionColumns();
    // The data columns those show, in their order.
    static const std::vector<int> &logColumns();

    // Every row of the file in file order, blank ones too: report row r is data-grid row r.
    static ReportTable enteringOrder(const List &file);
    // Rows with an Income or an Expense, the highest row first.
    static ReportTable lastOnTop(const List &file);
    // Rows whose cell in `logColumn` (MoneyTables::LogIncome, LogExpense or LogBalance) is not
    // empty, highest rounded amount first; equal amounts, and every amount at or below `start`
    // or that is no number, keep grid order.
    static ReportTable descending(const List &file, int logColumn, qint32 start);
    // Rows whose Transaction cell is exactly `name`, the highest row first.
    static ReportTable singleName(const List &file, const QString &name);
    // Rows whose Date reads as a day from `from` to `to`, both included, the highest row first.
    // `unread`, when given, takes the number of rows left out because their date did not read.
    static ReportTable dateRange(const List &file, const QDate &from, const QDate &to,
                                 qsizetype *unread = nullptr);
    // What the user is told of rows left out because their dates did not read.
    static QString unreadDatesText(qsizetype unread);
    // The incomes or expenses of `file` with a current value, ranked like descending(), each
    // with its name, current value and note from the same row of `file`.
    static ReportTable ranking(const List &file, EntryKind kind);

    // The report grid takes the table in one step: its columns, then its rows; an empty table
    // leaves one blank row. The grid shares the source's texts.
    static void fill(List &grid, const ReportTable &table);
};
