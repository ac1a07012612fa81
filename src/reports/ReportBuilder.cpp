#include "reports/ReportBuilder.h"

#include "grid/List.h"
#include "records/AmountText.h"
#include "reports/ReportAmount.h"

#include <algorithm>

namespace {
constexpr int LogColumns = 6;

void appendLogRow(ReportTable &table, const List &file, qint32 r)
{
    for (int c = MoneyTables::LogDate; c <= MoneyTables::LogNote; ++c)
        table.cells.push_back(file.GetItem(r, c));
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
    auto it = picked.rbegin();
    if (it != picked.rend() && file.GetItem(*it, MoneyTables::LogDate).isEmpty()) ++it;
    table.cells.reserve(size_t(picked.rend() - it) * LogColumns);
    for (; it != picked.rend(); ++it)
        appendLogRow(table, file, *it);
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

// Reads dates in the records' short-date pattern. A pattern of numeric fields and separators
// (M/d/yyyy, dd.MM.yyyy, yyyy-MM-dd ...) is read field by field, which a log of a hundred thousand
// rows needs; any other pattern goes through the records' own reader.
class DateReader
{
public:
    DateReader() : m_pattern(AmountText::datePattern())
    {
        for (qsizetype i = 0; i < m_pattern.size();) {
            const QChar c = m_pattern[i];
            qsizetype run = 1;
            while (i + run < m_pattern.size() && m_pattern[i + run] == c)
                ++run;
            if (c == u'd' || c == u'M' || c == u'y') {
                const bool ok = (c == u'y' && run == 4) || (c != u'y' && run <= 2);
                if (!ok) {
                    m_fields.clear();
                    m_numeric = false;
                    return;
                }
                m_fields.push_back({c.unicode(), int(run), QString()});
            } else if (c.isLetter() || c == u'\'') {
                m_fields.clear();
                m_numeric = false;
                return;
            } else {
                m_fields.push_back({0, 0, m_pattern.mid(i, run)});
            }
            i += run;
        }
    }

    QDate read(const QString &text) const
    {
        if (!m_numeric) return AmountText::toDate(text);
        int day = 0;
        int month = 0;
        int year = 0;
        qsizetype pos = 0;
        for (const Field &f : m_fields) {
            if (f.kind == 0) {
                if (!QStringView(text).mid(pos).startsWith(f.literal)) return {};
                pos += f.literal.size();
                continue;
            }
            const int most = f.kind == u'y' ? 4 : 2;
            const int least = f.kind == u'y' ? 4 : f.width;
            int value = 0;
            int digits = 0;
            while (pos < text.size() && digits < most && text[pos].isDigit() && text[pos].unicode() < 128) {
                value = value * 10 + (text[pos].unicode() - u'0');
                ++pos;
                ++digits;
            }
            if (digits < least) return {};
            (f.kind == u'd' ? day : f.kind == u'M' ? month : year) = value;
        }
        if (pos != text.size()) return {};
        return QDate(year, month, day);
    }

private:
    struct Field
    {
        char16_t kind; // 'd', 'M', 'y', or 0 for a separator
        int width;
        QString literal;
    };
    QString m_pattern;
    std::vector<Field> m_fields;
    bool m_numeric = true;
};

// A report that lists highest first never ends with a row whose first cell is empty.
void dropBlankLast(ReportTable &table)
{
    const qsizetype rows = table.rowCount();
    if (rows > 0 && table.cell(rows - 1, 0).isEmpty())
        table.cells.resize(size_t((rows - 1) * table.columnCount()));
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
    table.cells.reserve(size_t(file.ListCount) * LogColumns);
    for (qint32 r = 1; r <= file.ListCount; ++r)
        appendLogRow(table, file, r);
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
    table.cells.reserve(rows.size() * LogColumns);
    for (size_t i : rankedOrder(keys, start))
        appendLogRow(table, file, rows[i]);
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
    const DateReader reader;
    for (qint32 r = 1; r <= file.ListCount; ++r) {
        const QString text = file.GetItem(r, MoneyTables::LogDate);
        if (text.isEmpty()) continue;
        const QDate day = reader.read(text);
        // A date that does not read lies outside every range.
        if (day.isValid() && day >= from && day <= to) picked.push_back(r);
    }
    return newestFirst(file, picked);
}

ReportTable ReportBuilder::ranking(const List &file, EntryKind kind)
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
    table.cells.reserve(rows.size() * 3);
    for (size_t i : rankedOrder(keys, AmountStart)) {
        const qint32 r = rows[i];
        table.cells.push_back(file.GetItem(r, nameColumn));
        table.cells.push_back(keys[i]);
        table.cells.push_back(file.GetItem(r, noteColumn));
    }
    dropBlankLast(table);
    return table;
}

void ReportBuilder::fill(List &grid, ReportTable &&table)
{
    grid.replaceTable(table.columns, std::move(table.cells));
    table.cells.clear();
}
