#include "reports/ReportBuilder.h"

#include "grid/List.h"
#include "records/ShortDateReader.h"
#include "reports/ReportAmount.h"

#include <algorithm>
#include <array>
#include <numeric>

const std::vector<int> &ReportBuilder::logColumns()
{
    static const std::vector<int> columns{MoneyTables::LogDate,    MoneyTables::LogName,
                                          MoneyTables::LogIncome,  MoneyTables::LogExpense,
                                          MoneyTables::LogBalance, MoneyTables::LogNote};
    return columns;
}

namespace {

// A cell's text without a copy: a report reads one or two cells of every row of the grid.
const QString &text(const List &file, qint32 row, int column)
{
    return file.cellAt(row, column).Text;
}

ReportTable transactionTable(const List &file)
{
    ReportTable table;
    table.columns = ReportBuilder::transactionColumns();
    table.source = &file;
    table.sourceColumns = ReportBuilder::logColumns();
    return table;
}

// The rows of `picked` (grid row numbers, ascending) highest first. A first row without a date
// is dropped, as a report that lists newest first never starts with a blank line.
ReportTable newestFirst(const List &file, const std::vector<qint32> &picked)
{
    ReportTable table = transactionTable(file);
    auto it = picked.rbegin();
    if (it != picked.rend() && text(file, *it, MoneyTables::LogDate).isEmpty()) ++it;
    table.rows.assign(it, picked.rend());
    return table;
}

// Sorts (rank, row) pairs by rank, highest first, keeping the order of equal ranks: a radix sort,
// which spends the same on each pair however many there are, where a comparison sort spends more
// on each as a grid grows. It sorts on the distance below the highest rank, byte by byte, and
// only on the bytes in which the ranks differ at all.
void sortByRankDescending(std::vector<std::pair<qint64, qint32>> &ranked)
{
    if (ranked.size() < 2) return;
    const auto [low, high] = std::minmax_element(ranked.begin(), ranked.end());
    const quint64 top = quint64(high->first);
    const quint64 span = top - quint64(low->first);
    auto key = [top](qint64 rank) { return top - quint64(rank); };
    std::vector<std::pair<qint64, qint32>> sorted(ranked.size());
    for (int shift = 0; shift < 64 && (span >> shift) != 0; shift += 8) {
        std::array<size_t, 257> starts{};
        for (const auto &r : ranked)
            ++starts[((key(r.first) >> shift) & 0xFF) + 1];
        // A digit that every key shares leaves the order as it is.
        if (std::find(starts.begin(), starts.end(), ranked.size()) != starts.end()) continue;
        for (size_t d = 1; d < starts.size(); ++d)
            starts[d] += starts[d - 1];
        for (const auto &r : ranked)
            sorted[starts[(key(r.first) >> shift) & 0xFF]++] = r;
        ranked.swap(sorted);
    }
}

// The rows of `file` whose cell in `column` is not empty, in the order of the selection that
// picks, pass by pass, the first row of the highest rank above `start`: ranked rows by rank,
// highest first, ties in grid order; then every other row in grid order.
std::vector<qint32> rankedRows(const List &file, int column, qint32 start)
{
    std::vector<std::pair<qint64, qint32>> ranked; // rank, row
    // Ranks beyond 64 bits above the start: every one of them lies above all the others.
    std::vector<std::pair<ReportAmount::Rank, qint32>> beyond;
    std::vector<qint32> rest;
    ranked.reserve(size_t(file.ListCount));
    for (qint32 r = 1; r <= file.ListCount; ++r) {
        const QString &key = text(file, r, column);
        if (key.isEmpty()) continue;
        std::optional<ReportAmount::Rank> rank = ReportAmount::rank(key);
        if (!rank || rank->value <= start)
            rest.push_back(r);
        else if (!rank->beyond.empty())
            beyond.emplace_back(std::move(*rank), r);
        else
            ranked.emplace_back(rank->value, r);
    }
    std::stable_sort(beyond.begin(), beyond.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    sortByRankDescending(ranked);
    std::vector<qint32> order;
    order.reserve(beyond.size() + ranked.size() + rest.size());
    for (const auto &r : beyond)
        order.push_back(r.second);
    for (const auto &r : ranked)
        order.push_back(r.second);
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

// A report that lists highest first never ends with a row whose first cell is empty.
void dropBlankLast(ReportTable &table)
{
    if (!table.rows.empty() && table.cell(table.rowCount() - 1, 0).isEmpty()) table.rows.pop_back();
}

// Every row of `file` for which `keep` holds, in grid order.
template <class Keep> std::vector<qint32> rowsWhere(const List &file, Keep &&keep)
{
    std::vector<qint32> picked;
    picked.reserve(size_t(file.ListCount));
    for (qint32 r = 1; r <= file.ListCount; ++r) {
        if (keep(r)) picked.push_back(r);
    }
    return picked;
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
    ReportTable table = transactionTable(file);
    table.rows.resize(size_t(file.ListCount));
    std::iota(table.rows.begin(), table.rows.end(), 1);
    return table;
}

ReportTable ReportBuilder::lastOnTop(const List &file)
{
    return newestFirst(file, rowsWhere(file, [&file](qint32 r) {
                           return !text(file, r, MoneyTables::LogIncome).isEmpty() ||
                                  !text(file, r, MoneyTables::LogExpense).isEmpty();
                       }));
}

ReportTable ReportBuilder::descending(const List &file, int logColumn, qint32 start)
{
    ReportTable table = transactionTable(file);
    table.rows = rankedRows(file, logColumn, start);
    dropBlankLast(table);
    return table;
}

ReportTable ReportBuilder::singleName(const List &file, const QString &name)
{
    return newestFirst(
        file, rowsWhere(file, [&](qint32 r) { return text(file, r, MoneyTables::LogName) == name; }));
}

ReportTable ReportBuilder::dateRange(const List &file, const QDate &from, const QDate &to, qsizetype *unread)
{
    const ShortDateReader reader;
    // A log holds many transactions of a day one after the other: a date like the row's before
    // is not read again.
    QStringView last;
    bool lastInRange = false;
    bool lastUnread = false;
    qsizetype unreadRows = 0;
    std::vector<qint32> picked;
    // Every row's date is read, so in the order the cells lie in memory, each asked for ahead.
    file.forEachTextInMemoryOrder(MoneyTables::LogDate, 1, file.ListCount,
                                  [&](qint32 r, const QString &date) {
                                      if (date != last) {
                                          const QDate day = reader.read(date);
                                          last = date;
                                          // A date that does not read lies outside every range.
                                          lastInRange = day.isValid() && day >= from && day <= to;
                                          lastUnread = !day.isValid();
                                      }
                                      if (lastInRange)
                                          picked.push_back(r);
                                      else if (lastUnread)
                                          ++unreadRows;
                                  });
    if (!std::is_sorted(picked.begin(), picked.end())) std::sort(picked.begin(), picked.end());
    if (unread) *unread = unreadRows;
    return newestFirst(file, picked);
}

QString ReportBuilder::unreadDatesText(qsizetype unread)
{
    if (unread == 1) return QStringLiteral("1 transaction was left out: its date could not be read.");
    return QStringLiteral("%1 transactions were left out: their dates could not be read.").arg(unread);
}

ReportTable ReportBuilder::ranking(const List &file, EntryKind kind)
{
    ReportTable table;
    table.columns = {
        {MoneyTables::kindText(kind), 140}, {QStringLiteral("Current"), 140}, {QStringLiteral("Note"), 160}};
    table.source = &file;
    table.sourceColumns = {MoneyTables::keyColumn(kind), MoneyTables::currentColumn(kind),
                           MoneyTables::noteColumn(kind)};
    table.rows = rankedRows(file, MoneyTables::currentColumn(kind), AmountStart);
    dropBlankLast(table);
    return table;
}

void ReportBuilder::fill(List &grid, const ReportTable &table)
{
    // A table without a source has no rows to read.
    grid.replaceTable(table.columns, table.source ? *table.source : grid, table.rows, table.sourceColumns);
}
