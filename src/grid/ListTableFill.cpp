#include "grid/List.h"

#include <algorithm>
#include <limits>
#include <span>

// The rows of replaceTable: which cells of a source row go over and where, and the order in
// which the source is read.
class List::TableFill
{
public:
    // sourceColumns[c]: the source column that the grid's column c + 1 takes.
    TableFill(List &grid, const List &source, const std::vector<qint32> &rows,
              std::span<const int> sourceColumns);
    void fill();

private:
    struct Pick
    {
        int column;
        const QString *text;
    };

    void takeInSourceOrder();
    void takeInStep(bool forward);
    // After the walk over the source, the rows still in `made`: those whose source row was never
    // written, lies outside the source, or is listed again.
    void takeRowsNotWalked(const std::vector<GridRow *> &made);
    void takeInReportOrder();
    // Row `at` takes the picked cells of `from`; `made` is the row's storage when the caller has
    // it already.
    void take(qint32 at, GridRow *made, const GridRow &from)
    {
        bool plain = true;
        const int filled = pick(from, plain);
        if (holdsPicks(made ? *made : m_grid.rowAt(at), filled)) return;
        GridRow *row = made ? made : m_grid.rowRef(at);
        if (filled && m_consecutive && plain && filled == from.storedCount() && row->share(from, m_shift))
            return;
        *row = GridRow();
        // One block of exactly the row's filled cells.
        for (int k = 0; k < filled; ++k) {
            if (CellRecord *cell = row->appendCell(m_picks[k].column, filled))
                m_grid.writeCellText(*cell, m_picks[k].column, *m_picks[k].text);
        }
    }
    // Gathers the cells of `from` that go over into m_picks, in column order; gives how many, and
    // whether every one is without a format.
    int pick(const GridRow &from, bool &plain)
    {
        int filled = 0;
        for (int k = 0; k < from.storedCount(); ++k) {
            const int to = m_target[from.storedColumn(k)];
            const CellRecord &cell = from.storedCell(k);
            if (!to || cell.Text.isEmpty()) continue;
            m_picks[filled++] = {to, &cell.Text};
            plain = plain && cell.Color == 0 && !cell.Bold && !cell.Italic && !cell.Underlined;
        }
        if (!m_inOrder)
            std::sort(m_picks, m_picks + filled,
                      [](const Pick &a, const Pick &b) { return a.column < b.column; });
        return filled;
    }
    // A row kept from before holds exactly the picked cells, each the very text of the source (the
    // same characters in memory, which a literal has too), with no format: what a fresh row would
    // hold.
    bool holdsPicks(const GridRow &row, int filled) const
    {
        if (row.storedCount() != filled) return false;
        for (int k = 0; k < filled; ++k) {
            const CellRecord &cell = row.storedCell(k);
            const QString &text = *m_picks[k].text;
            if (row.storedColumn(k) != m_picks[k].column || cell.Text.constData() != text.constData() ||
                cell.Text.size() != text.size() || cell.Color != 0 || cell.Bold || cell.Italic ||
                cell.Underlined)
                return false;
        }
        return true;
    }

    List &m_grid;
    const List &m_source;
    const std::vector<qint32> &m_rows;
    // The column each source column goes to, 0 for none; whether they keep their order.
    int m_target[MaxColumns + 1] = {};
    bool m_inOrder = true;
    // Source columns that follow one another land in the same order, `m_shift` columns to the
    // left: a source row that holds nothing else, in plain text, is then shared whole instead of
    // copied.
    int m_shift = 0;
    bool m_consecutive = false;
    Pick m_picks[MaxColumns];
};

List::TableFill::TableFill(List &grid, const List &source, const std::vector<qint32> &rows,
                           std::span<const int> sourceColumns)
    : m_grid(grid), m_source(source), m_rows(rows)
{
    const int count = int(sourceColumns.size());
    for (int c = 0; c < count; ++c) {
        const int from = sourceColumns[size_t(c)];
        if (from >= 1 && from <= MaxColumns) m_target[from] = c + 1;
    }
    m_inOrder = std::is_sorted(sourceColumns.begin(), sourceColumns.end());
    m_shift = count ? sourceColumns[0] - 1 : 0;
    m_consecutive = count > 0 && m_shift >= 0;
    for (int c = 0; c < count && m_consecutive; ++c)
        m_consecutive = sourceColumns[size_t(c)] == m_shift + c + 1 && m_shift + c + 1 <= MaxColumns;
}

void List::TableFill::fill()
{
    static const GridRow none;
    // Rows are shared whole, past the door of each cell's text.
    m_grid.writeTextsInBulk();
    // With no rows to take, the one row left must still be emptied.
    if (m_rows.empty()) take(1, nullptr, none);
    // A report of many rows reads much of its source. Taken in the report's order, its rows jump
    // all over the source's memory, and on a large grid every read waits for the memory. Taken in
    // the source's order, which is the order of its cells in memory, they are read as they lie;
    // then it is this grid's rows that are written out of order, which are far fewer bytes.
    if (m_rows.size() > size_t(m_source.storedRows()) / 8)
        takeInSourceOrder();
    else
        takeInReportOrder();
}

void List::TableFill::takeInSourceOrder()
{
    if (std::is_sorted(m_rows.begin(), m_rows.end())) {
        takeInStep(true);
        return;
    }
    if (std::is_sorted(m_rows.rbegin(), m_rows.rend())) {
        takeInStep(false);
        return;
    }
    const size_t n = m_rows.size();
    const qint32 sourceRows = m_source.storedRows();
    // For each source row, the last row that takes it, or 0.
    std::vector<qint32> takenBy(size_t(sourceRows) + 1, 0);
    for (size_t r = 0; r < n; ++r) {
        if (m_rows[r] >= 1 && m_rows[r] <= sourceRows) takenBy[size_t(m_rows[r])] = qint32(r) + 1;
    }
    std::vector<GridRow *> made(n);
    for (size_t r = 0; r < n; ++r)
        made[r] = m_grid.rowRef(qint32(r) + 1);
    // Unless the report keeps the source's order, the rows it writes lie all over its own
    // memory: each is asked for a few source rows ahead of its turn, with what it held
    // before. Rows written in order need no asking, and lose by it.
    const bool scattered = !std::is_sorted(m_rows.begin(), m_rows.end());
    constexpr qint32 Step = 8;
    auto takerOf = [&](qint32 from) -> GridRow ** {
        const qint32 at = from <= sourceRows ? takenBy[size_t(from)] : 0;
        return at ? &made[size_t(at) - 1] : nullptr;
    };
    m_source.m_rows.eachStoredWhile(sourceRows, [&](qint32 from, const GridRow &stored) {
        if (scattered) {
            if (GridRow **taker = takerOf(from + 3 * Step)) __builtin_prefetch(taker);
            if (GridRow **taker = takerOf(from + 2 * Step); taker && *taker) __builtin_prefetch(*taker);
            if (GridRow **taker = takerOf(from + Step); taker && *taker) (*taker)->prefetchCells();
        }
        if (const qint32 at = takenBy[size_t(from)]) {
            take(at, made[size_t(at) - 1], stored);
            made[size_t(at) - 1] = nullptr;
        }
        return true;
    });
    takeRowsNotWalked(made);
}

// The source's rows and the report's go in step, forward or backward, so that no list of rows
// made or taken is needed: on a large grid such lists are megabytes of memory touched for the
// first time, each page of it a fault, on the first report after a load.
void List::TableFill::takeInStep(bool forward)
{
    const size_t n = m_rows.size();
    // Every row of the report is written: made first, whole pages at a time, rather than one by
    // one as the rows come, or split out of a run when they come backward.
    m_grid.m_rows.makeRowsTo(qint32(n));
    // The report row that takes the i-th of the listed source rows in ascending order.
    auto reportRow = [&](size_t i) { return forward ? i : n - 1 - i; };
    size_t next = 0;
    auto takeUpTo = [&](qint32 from, const GridRow *stored) {
        for (; next < n && m_rows[reportRow(next)] <= from; ++next) {
            const qint32 source = m_rows[reportRow(next)];
            take(qint32(reportRow(next)) + 1, nullptr,
                 source == from && stored ? *stored : m_source.rowAt(source));
        }
    };
    const qint32 sourceRows = m_source.storedRows();
    m_source.m_rows.eachStoredWhile(sourceRows, [&](qint32 from, const GridRow &stored) {
        if (next < n) takeUpTo(from, &stored);
        return next < n;
    });
    takeUpTo(std::numeric_limits<qint32>::max(), nullptr);
}

void List::TableFill::takeRowsNotWalked(const std::vector<GridRow *> &made)
{
    for (size_t r = 0; r < made.size(); ++r) {
        if (made[r]) take(qint32(r) + 1, made[r], m_source.rowAt(m_rows[r]));
    }
}

void List::TableFill::takeInReportOrder()
{
    for (size_t r = 0; r < m_rows.size(); ++r)
        take(qint32(r) + 1, nullptr, m_source.rowAt(m_rows[r]));
}

void List::setTableColumns(const std::vector<std::pair<QString, int>> &columns)
{
    for (int i = 0; i < int(columns.size()) && i < MaxColumns; ++i) {
        if (i == 0) {
            LetWidthColumn(1, columns[0].second);
            m_columns[1].caption = columns[0].first;
            placeHeaders();
        } else {
            AddColumn(0, columns[size_t(i)].second, columns[size_t(i)].first);
        }
    }
}

void List::replaceTable(const std::vector<std::pair<QString, int>> &columns, const List &source,
                        const std::vector<qint32> &rows, const std::vector<int> &sourceColumns)
{
    // Each row would read a table that is being replaced under it.
    if (!rows.empty() && &source == this) return;
    // The editors show cells of the table being replaced, in its column places.
    endEdit();
    // The rows stay until each is compared with what it is to take: a report shown again after a
    // change of a few rows (a deletion) then builds only those.
    clearTable(true);
    setTableColumns(columns);
    resizeRows(qint32(std::max<size_t>(rows.size(), 1)));
    fitRowNumbers();
    // A source column for a grid column that is not there goes nowhere.
    const size_t count = std::min({columns.size(), sourceColumns.size(), size_t(MaxColumns)});
    TableFill(*this, source, rows, std::span(sourceColumns.data(), count)).fill();
    ClearUndoRedo();
    RenderAll();
    SetScrollers();
}
