#include "reports/ReportBuilder.h"

#include "grid/List.h"
#include "records/AmountText.h"
#include "reports/ReportAmount.h"

#include <QHash>

#include <algorithm>

namespace {
constexpr int LogColumns = 6;

ReportTable::Row logRow(const List &file, qint32 r)
{
    ReportTable::Row row;
    row.reserve(LogColumns);
    for (int c = MoneyTables::LogDate; c <= MoneyTables::LogNote; ++c)
        row.push_back(file.GetItem(r, c));
    return row;
}

ReportTable transactionTable()
{
    ReportTable table;
    table.columns = ReportBuilder::transactionColumns();
    return table;
}

// The rows of `picked` (grid row numbers, ascending) highest first. A first row without a date
// is dropped, as a report that lists newest first never starts with a blank line.
ReportTable newestFirst(const List &file, const std::vector<qint32> &picked)
{
    ReportTable table = transactionTable();
    table.rows.reserve(picked.size());
    for (auto it = picked.rbegin(); it != picked.rend(); ++it)
        table.rows.push_back(logRow(file, *it));
    if (!table.rows.empty() && table.rows.front().front().isEmpty()) table.rows.erase(table.rows.begin());
    return table;
}

// The order of the selection that picks, pass by pass, the first row of the highest rank above
// `start`: ranked rows by rank, highest first, ties in grid order; then every other row in
// grid order. `keys` holds the key text of each candidate row, in grid order.
std::vector<size_t> rankedOrder(const std::vector<QString> &keys, qint32 start)
{
    std::vector<std::pair<qint32, size_t>> ranked;
    std::vector<size_t> rest;
    ranked.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::optional<qint32> rank = ReportAmount::rank(keys[i]);
        if (rank && *rank > start)
            ranked.emplace_back(*rank, i);
        else
            rest.push_back(i);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<size_t> order;
    order.reserve(keys.size());
    for (const auto &r : ranked)
        order.push_back(r.second);
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

// A report that lists highest first never ends with a row whose first cell is empty.
void dropBlankLast(ReportTable &table)
{
    if (!table.rows.empty() && table.rows.back().front().isEmpty()) table.rows.pop_back();
}
} // namespace

std::vector<std::pair<QString, int>> ReportBuilder::transactionColumns()
{
    return {{QStringLiteral("Date"), 65},    {QStringLiteral("Transaction"), 120},
            {QStringLiteral("Income"), 60},  {QStringLiteral("Expense"), 60},
            {QStringLiteral("Balance"), 60}, {QStringLiteral("Note"), 90}};
}

ReportTable ReportBuilder::enteringOrder(const List &file)
{
    ReportTable table = transactionTable();
    table.rows.reserve(size_t(file.ListCount));
    for (qint32 r = 1; r <= file.ListCount; ++r)
        table.rows.push_back(logRow(file, r));
    return table;
}

ReportTable ReportBuilder::lastOnTop(const List &file)
{
    std::vector<qint32> picked;
    for (qint32 r = 1; r <= file.ListCount; ++r) {
        if (!file.GetItem(r, MoneyTables::LogIncome).isEmpty() ||
            !file.GetItem(r, MoneyTables::LogExpense).isEmpty())
            picked.push_back(r);
    }
    return newestFirst(file, picked);
}

ReportTable ReportBuilder::descending(const List &file, int logColumn, qint32 start)
{
    std::vector<qint32> rows;
    std::vector<QString> keys;
    for (qint32 r = 1; r <= file.ListCount; ++r) {
        QString key = file.GetItem(r, logColumn);
        if (key.isEmpty()) continue;
        rows.push_back(r);
        keys.push_back(std::move(key));
    }
    ReportTable table = transactionTable();
    table.rows.reserve(rows.size());
    for (size_t i : rankedOrder(keys, start))
        table.rows.push_back(logRow(file, rows[i]));
    dropBlankLast(table);
    return table;
}

ReportTable ReportBuilder::singleName(const List &file, const QString &name)
{
    std::vector<qint32> picked;
    for (qint32 r = 1; r <= file.ListCount; ++r) {
        if (file.GetItem(r, MoneyTables::LogName) == name) picked.push_back(r);
    }
    return newestFirst(file, picked);
}

ReportTable ReportBuilder::dateRange(const List &file, const QDate &from, const QDate &to)
{
    std::vector<qint32> picked;
    // A log holds few distinct dates: each is read once.
    QHash<QString, QDate> days;
    for (qint32 r = 1; r <= file.ListCount; ++r) {
        const QString text = file.GetItem(r, MoneyTables::LogDate);
        if (text.isEmpty()) continue;
        auto it = days.constFind(text);
        if (it == days.constEnd()) it = days.insert(text, AmountText::toDate(text));
        // A date that does not read lies outside every range.
        if (it->isValid() && *it >= from && *it <= to) picked.push_back(r);
    }
    return newestFirst(file, picked);
}

ReportTable ReportBuilder::ranking(const List &file, const List &notes, EntryKind kind)
{
    const int nameColumn = MoneyTables::keyColumn(kind);
    const int currentColumn = MoneyTables::currentColumn(kind);
    const int noteColumn = MoneyTables::noteColumn(kind);
    std::vector<qint32> rows;
    std::vector<QString> keys;
    for (qint32 r = 1; r <= file.ListCount; ++r) {
        QString key = file.GetItem(r, currentColumn);
        if (key.isEmpty()) continue;
        rows.push_back(r);
        keys.push_back(std::move(key));
    }
    ReportTable table;
    table.columns = {
        {MoneyTables::kindText(kind), 140}, {QStringLiteral("Current"), 140}, {QStringLiteral("Note"), 160}};
    table.rows.reserve(rows.size());
    for (size_t i : rankedOrder(keys, AmountStart)) {
        const qint32 r = rows[i];
        table.rows.push_back({file.GetItem(r, nameColumn), keys[i], notes.GetItem(r, noteColumn)});
    }
    dropBlankLast(table);
    return table;
}

void ReportBuilder::fill(List &grid, const ReportTable &table)
{
    grid.replaceTable(table.columns, table.rows);
}
