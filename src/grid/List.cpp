#include "grid/List.h"

#include "grid/GridColors.h"
#include "grid/ListViewHooks.h"
#include "grid/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <span>

List::List(QObject *parent) : QObject(parent)
{
    // Column 0 is the template: enabled, so that an appended column starts editable.
    using namespace gridcolors;
    BorderColor = BorderColorValue;
    SelectedColor = blendColor(0xFFFFFF, BorderColor, 130);
    ScrollForeColor = ScrollForeColorValue;
    ScrollBackColor = blendColor(0xFFFFFF, 0xD4D4D4, 170);
    HeaderBorderColor = blendColor(0, 0xD4D4D4, 60);
    HeaderBackColor = HeaderBackColorValue;
    SelectedRowColor = blendColor(ControlBack, SelectedColor, 190);
    m_columns.resize(1);
    m_columns[0].width = 1;
    AddColumn(0, 100, QString());
    AddRow(QString(), 0);
    RenderColumn(-1);
    ClearUndoRedo();
    placeHeaders();
    fitRowNumbers();
}

List::~List() = default;

// ---------------------------------------------------------------------------------------------
// Cells

bool List::inCells(qint32 row, int column) const
{
    return row >= 1 && row <= ListCount && column >= 1 && column <= ColumnCount;
}

const CellRecord &List::cellAt(qint32 row, int column) const
{
    static const CellRecord empty;
    if (row < 1 || row > ListCount || column < 1 || column > MaxColumns) return empty;
    return rowAt(row).cell(column);
}

qint32 List::firstRowWithoutText(int column) const
{
    // One pass over the stored rows in order: a row that was never given storage is empty.
    qint32 next = 1;
    m_rows.eachStoredWhile(ListCount, [&](qint32 row, const GridRow &stored) {
        if (row != next || stored.cell(column).Text.isEmpty()) return false;
        ++next;
        return true;
    });
    return std::min(next, ListCount + 1);
}

std::vector<int> List::widestTexts(std::span<const int> columns, TextMeasure &measure) const
{
    std::vector<int> widths(columns.size(), 0);
    std::vector<int> whole; // the columns to measure text by text
    for (size_t i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        if (c < 1 || c > ColumnCount) continue;
        if (const std::optional<int> kept = m_widest.widest(c, measure))
            widths[i] = *kept;
        else if (std::find(whole.begin(), whole.end(), c) == whole.end())
            whole.push_back(c);
    }
    if (whole.empty()) return widths;
    int widest[MaxColumns + 1] = {};
    qint64 count[MaxColumns + 1] = {};
    forEachTextInMemoryOrder(whole, 1, ListCount, [&](qint32, int c, const QString &text) {
        const int width = measure.width(c, text);
        if (width > widest[c]) {
            widest[c] = width;
            count[c] = 0;
        }
        if (width == widest[c]) ++count[c];
    });
    for (const int c : whole)
        m_widest.keep(c, measure.key(c), widest[c], count[c]);
    for (size_t i = 0; i < columns.size(); ++i) {
        if (std::find(whole.begin(), whole.end(), columns[i]) != whole.end()) widths[i] = widest[columns[i]];
    }
    return widths;
}

QString List::GetItem(qint32 line, int Colum) const
{
    if (line < 1 || line > ListCount || Colum < 1 || Colum > GetItemColumns) return QString();
    return rowAt(line).cell(Colum).Text;
}

void List::ChangeItem(qint32 Row, int Column, const QString &Text)
{
    CellRecord *cell = shownCellRef(Row, Column);
    if (!cell) return;
    pushUndoAndClearRedo(JournalEntry::cellText(Row, Column, cell->Text));
    m_widest.changed(Column, cell->Text, Text);
    cell->Text = Text;
    // A cell emptied again gives its storage back.
    if (cell->isNew()) rowRef(Row)->resetCell(Column);
    if (!DoNotRender) RenderColumn(Column);
}

bool List::GetBold(qint32 line, int Column) const
{
    return inCells(line, Column) && rowAt(line).cell(Column).Bold;
}

bool List::GetItallic(qint32 line, int Column) const
{
    return inCells(line, Column) && rowAt(line).cell(Column).Italic;
}

bool List::GetUnderlined(qint32 line, int Column) const
{
    return inCells(line, Column) && rowAt(line).cell(Column).Underlined;
}

qint32 List::GetColor(qint32 line, int Column) const
{
    return inCells(line, Column) ? rowAt(line).cell(Column).Color : 0;
}

void List::setFlag(JournalTag tag, qint32 line, int Column, bool value)
{
    CellRecord *cell = shownCellRef(line, Column);
    if (!cell) return;
    const bool before = tag == JournalTag::SetBld   ? cell->Bold
                        : tag == JournalTag::SetIta ? cell->Italic
                                                    : cell->Underlined;
    pushStandard(JournalEntry::flag(tag, line, Column, before));
    if (tag == JournalTag::SetBld)
        cell->Bold = value;
    else if (tag == JournalTag::SetIta)
        cell->Italic = value;
    else
        cell->Underlined = value;
    RenderColumn(Column);
}

void List::SetBold(qint32 line, int Column, bool Vrednost)
{
    setFlag(JournalTag::SetBld, line, Column, Vrednost);
}

void List::SetItallic(qint32 line, int Column, bool Vrednost)
{
    setFlag(JournalTag::SetIta, line, Column, Vrednost);
}

void List::SetUnderlined(qint32 line, int Column, bool Vrednost)
{
    setFlag(JournalTag::SetUnd, line, Column, Vrednost);
}

void List::SetColor(qint32 line, int Column, qint32 Vrednost)
{
    CellRecord *cell = shownCellRef(line, Column);
    if (!cell) return;
    pushStandard(JournalEntry::color(line, Column, cell->Color));
    cell->Color = Vrednost;
    RenderColumn(Column);
}

void List::DisableEdit(int Stol)
{
    if (Stol < 1 || Stol > ColumnCount) return;
    m_columns[size_t(Stol)].editEnabled = false;
    if (m_view) m_view->editEnabledChanged(Stol);
}

void List::EnableEdit(int Stol)
{
    if (Stol < 1 || Stol > ColumnCount) return;
    m_columns[size_t(Stol)].editEnabled = true;
    if (m_view) m_view->editEnabledChanged(Stol);
}

bool List::isEditEnabled(int column) const
{
    return column >= 0 && column <= ColumnCount && m_columns[size_t(column)].editEnabled;
}

void List::COLUMNUMBER()
{
    emit activeColumnChanged(QString::number(m_editColumn));
}

// ---------------------------------------------------------------------------------------------
// Rows

GridRow *List::rowRef(qint32 row)
{
    return row <= ListCount ? m_rows.ref(row) : nullptr;
}

CellRecord *List::cellRef(qint32 row, int column)
{
    GridRow *stored = rowRef(row);
    return stored ? stored->cellRef(column) : nullptr;
}

CellRecord *List::shownCellRef(qint32 row, int column)
{
    return inCells(row, column) ? cellRef(row, column) : nullptr;
}

const GridRow &List::rowAt(qint32 row) const
{
    return m_rows.at(row);
}

std::vector<std::pair<qint32, const GridRow *>> List::rowsInMemoryOrder(qint32 first, qint32 last) const
{
    // Sorted by the 2 MiB stretch of memory that holds the row's first cell, with a counting sort
    // over a few thousand stretches: rows whose cells lie in one stretch are then read together,
    // which is all the order needs. Stretches 8 GiB apart share a count, which only mixes them.
    constexpr int StretchShift = 21;
    constexpr size_t Stretches = 4096;
    auto stretch = [](const GridRow &row) {
        return size_t(reinterpret_cast<quintptr>(&row.storedCell(0)) >> StretchShift) % Stretches;
    };
    std::vector<std::pair<qint32, const GridRow *>> stored;
    first = std::max<qint32>(first, 1);
    last = std::min(last, ListCount);
    if (first > last) return stored;
    std::vector<qint32> starts(Stretches + 1, 0);
    m_rows.eachStoredWhile(last, [&](qint32 row, const GridRow &cells) {
        if (row >= first && cells.storedCount()) {
            stored.emplace_back(row, &cells);
            ++starts[stretch(cells) + 1];
        }
        return true;
    });
    for (size_t s = 1; s <= Stretches; ++s)
        starts[s] += starts[s - 1];
    std::vector<std::pair<qint32, const GridRow *>> ordered(stored.size());
    for (const auto &entry : stored)
        ordered[size_t(starts[stretch(*entry.second)]++)] = entry;
    return ordered;
}

void List::noteRowsGone(qint32 first, qint32 last)
{
    if (!m_widest.keepsAny()) return;
    for (qint32 r = m_rows.lastUsed(last); r >= first; r = m_rows.lastUsed(r - 1)) {
        const GridRow &row = rowAt(r);
        for (int k = 0; k < row.storedCount(); ++k)
            m_widest.changed(row.storedColumn(k), row.storedCell(k).Text, QString());
    }
}

void List::resizeRows(qint32 count)
{
    count = std::max<qint32>(count, 0);
    noteRowsGone(count + 1, ListCount);
    m_rows.truncate(count);
    ListCount = count;
}

qint32 List::AddRow(const QString &St1, qint32 Index)
{
    const bool insert = Index >= 1 && Index <= ListCount;
    if (Index < 0) return Index;
    if (ListCount >= m_rowLimit) return 0;
    if (insert) {
        m_rows.insertEmpty(Index);
        ++ListCount;
    } else {
        ++ListCount;
        Index = ListCount;
    }
    fitRowNumbers();
    if (CellRecord *cell = St1.isEmpty() ? nullptr : cellRef(Index, 1)) {
        m_widest.changed(1, cell->Text, St1);
        cell->Text = St1;
    }
    if (!insert) layoutChanged();
    pushStandard(JournalEntry::simple(JournalTag::AddItm, Index));
    RenderAll();
    SetScrollers();
    return Index;
}

void List::AddMoreThanOneRow(qint32 NumberOfRows)
{
    if (NumberOfRows < 0 || NumberOfRows > m_rowLimit - ListCount) return;
    resizeRows(ListCount + NumberOfRows);
    fitRowNumbers();
    pushStandard(JournalEntry::simple(JournalTag::AddMt1, NumberOfRows));
    RenderAll();
    SetScrollers();
    endEdit();
}

void List::RemoveItem(qint32 Index, bool NeIzrisi)
{
    if (Index < 1 || Index > ListCount) return;
    noteRowsGone(Index, Index);
    if (ListCount == 1) {
        // Removing the only row leaves one empty row and no journal entry behind.
        if (!m_inUndo && !m_inRedo) m_redoLog.clear();
        m_rows.clear();
    } else {
        JournalEntry entry = JournalEntry::simple(JournalTag::RemItm, Index);
        entry.b = ColumnCount;
        entry.row() = m_rows.take(Index);
        --ListCount;
        pushStandard(std::move(entry));
    }
    if (!NeIzrisi) {
        const qint32 viewport = m_controlHeight - HeaderHeight - HScrollHeight;
        const qint32 rows = ListCount * m_rowHeight;
        if (viewport - rows > m_scrollTop) m_scrollTop = std::min<qint32>(viewport - rows, 0);
        RenderColumn(-1);
    }
    fitRowNumbers();
    SetScrollers();
}

void List::Clear()
{
    m_widest.forgetAll();
    const qint32 n = ListCount;
    m_undoLog.push_back(JournalEntry::simple(JournalTag::ClearEnd));
    // Empty rows are journaled as runs, not one entry each: a grid may hold millions of them.
    qint32 above = n; // the rows after this one are journaled
    for (qint32 r = m_rows.lastUsed(n); r >= 1; r = m_rows.lastUsed(r - 1)) {
        pushEmptyRun(r + 1, above);
        JournalEntry row = JournalEntry::simple(JournalTag::ClearRow, r);
        row.row() = std::move(*m_rows.ref(r));
        m_undoLog.push_back(std::move(row));
        above = r - 1;
    }
    pushEmptyRun(1, above);
    m_undoLog.push_back(JournalEntry::simple(JournalTag::ClearStart, n));
    emptyRedoUnlessInRedo();

    m_rows.clear();
    resizeRows(1);
    fitRowNumbers();
    m_scrollTop = 0;
    RenderColumn(-1);
    SetScrollers();
}

void List::ClearEntireList()
{
    clearTable(false);
}

void List::clearTable(bool keepRows)
{
    m_widest.forgetAll();
    for (int c = ColumnCount; c >= 2; --c) {
        if (m_view) m_view->columnUnloaded(c);
        m_columns.pop_back();
    }
    ColumnCount = 1;
    if (keepRows) {
        // The grid shows one empty row, as after a clear; the stored rows wait for the caller.
        ListCount = 1;
    } else {
        m_rows.clear();
        resizeRows(1);
    }
    fitRowNumbers();
    ClearUndoRedo();
    m_scrollTop = 0;
    m_gridLeft = m_rowNumberWidth;
    layoutChanged();
    SetScrollers();
}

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
            if (CellRecord *cell = row->appendCell(m_picks[k].column, filled)) cell->Text = *m_picks[k].text;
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

// ---------------------------------------------------------------------------------------------
// Columns

int List::columnLeft(int column) const
{
    // The template column sits at -2 and is 1 pixel wide, so column 1 starts at 0.
    int left = -2;
    for (int k = 1; k <= column && k <= ColumnCount; ++k)
        left += m_columns[size_t(k - 1)].width + 1;
    return left;
}

int List::columnsWidth() const
{
    int width = 0;
    for (int k = 1; k <= ColumnCount; ++k)
        width += m_columns[size_t(k)].width + 1;
    return width;
}

int List::AddColumn(int Index, int Width, const QString &HeaderTitle, int *WidthOut)
{
    Width = std::max(Width, int(MinColumnWidth));
    if (WidthOut) *WidthOut = Width;
    if (Index < 0 || Index > ColumnCount + 1) return Index;
    // The kept widths go by column number, which a new column may move.
    m_widest.forgetAll();
    if (Index == 0) {
        Index = ColumnCount + 1;
        if (Index > MaxColumns) return Index;
        Column column;
        column.width = column.fileWidth = Width;
        column.caption = HeaderTitle;
        column.editEnabled = m_columns[0].editEnabled;
        m_columns.push_back(column);
        ColumnCount = Index;
        if (m_view) m_view->columnLoaded(Index);
        RenderColumn(Index);
    } else {
        if (ColumnCount >= MaxColumns) return Index;
        Column column;
        column.width = column.fileWidth = Width;
        column.caption = HeaderTitle;
        column.editEnabled = m_columns[size_t(Index - 1)].editEnabled;
        m_columns.insert(m_columns.begin() + Index, column);
        ++ColumnCount;
        m_rows.forEachStored(storedRows(), [Index](qint32, GridRow &row) { row.insertCell(Index); });
        if (m_view) m_view->columnLoaded(ColumnCount);
        for (int k = Index; k <= ColumnCount; ++k)
            RenderColumn(k);
    }
    layoutChanged();
    RenderColumn(-2);
    placeHeaders();
    SetScrollers();
    if (!m_inUndo && !m_inColumnUndo) {
        m_undoLog.push_back(JournalEntry::simple(JournalTag::AddClm, Index));
        emptyRedoUnlessInRedo();
    }
    return Index;
}

void List::RemoveColumn(int Index)
{
    if (ColumnCount < 2) {
        Clear();
        return;
    }
    if (Index < 1 || Index > ColumnCount) return;
    m_widest.forgetAll();
    // The removed cells move straight into the journal group, one pass over the rows.
    if (!m_inColumnUndo) {
        const Column &column = m_columns[size_t(Index)];
        m_undoLog.push_back(JournalEntry::simple(JournalTag::RemClEnd, Index));
        qint32 above = ListCount; // the rows after this one are journaled
        for (qint32 r = m_rows.lastUsed(ListCount); r >= 1; r = m_rows.lastUsed(r - 1)) {
            CellRecord cell = m_rows.ref(r)->removeCell(Index);
            if (cell.Text.isEmpty()) continue; // an undo gives back texts only
            pushEmptyRun(r + 1, above);
            m_undoLog.push_back(JournalEntry::columnCell(r, std::move(cell)));
            above = r - 1;
        }
        pushEmptyRun(1, above);
        JournalEntry start = JournalEntry::simple(JournalTag::RemClStart, Index);
        start.text = column.caption;
        start.value = column.width;
        m_undoLog.push_back(std::move(start));
        emptyRedoUnlessInRedo();
    } else {
        m_rows.forEachStored(ListCount, [Index](qint32, GridRow &row) { row.removeCell(Index); });
    }
    m_columns.erase(m_columns.begin() + Index);
    --ColumnCount;
    RenderAll();
    if (m_view) m_view->columnUnloaded(ColumnCount + 1);
    layoutChanged();
    placeHeaders();
    SetScrollers();
}

int List::GetWidthColumn(int Index) const
{
    return Index >= 1 && Index <= ColumnCount ? m_columns[size_t(Index)].width : 0;
}

int List::LetWidthColumn(int Index, int Width)
{
    Width = std::min(Width, int(MaxColumnWidth));
    if (Index < 1 || Index > ColumnCount) return Width;
    const int old = m_columns[size_t(Index)].width;
    m_columns[size_t(Index)].fileWidth = Width;
    applyWidth(Index, Width);

    JournalEntry entry = JournalEntry::simple(JournalTag::SetWdt, Index);
    entry.value = old;
    pushStandard(std::move(entry));
    return Width;
}

void List::showColumnAtLeast(int Index, int Width)
{
    Width = std::min(Width, int(MaxColumnWidth));
    if (Index < 1 || Index > ColumnCount || m_columns[size_t(Index)].width >= Width) return;
    applyWidth(Index, Width);
}

void List::applyWidth(int Index, int Width)
{
    m_columns[size_t(Index)].width = Width;
    const int w = columnsWidth();
    const int room = m_controlWidth - m_rowNumberWidth - VScrollWidth;
    const int roomRight = m_controlWidth - VScrollWidth;
    if (room > w)
        m_gridLeft = m_rowNumberWidth;
    else if (m_gridLeft + w < roomRight)
        m_gridLeft = roomRight - w;
    layoutChanged();
    RenderColumn(Index);
    placeHeaders();
    SetScrollers();
}

QString List::GetColumnHeader(int Index) const
{
    return Index >= 1 && Index <= ColumnCount ? m_columns[size_t(Index)].caption : QString();
}

void List::SetColumnHeader(int Index, const QString &NovNaslov)
{
    if (Index < 1 || Index > ColumnCount) return;
    JournalEntry entry = JournalEntry::simple(JournalTag::SetClh, Index);
    entry.text = m_columns[size_t(Index)].caption;
    m_columns[size_t(Index)].caption = NovNaslov;
    pushStandard(std::move(entry));
    placeHeaders();
}

// ---------------------------------------------------------------------------------------------
// Journal

void List::pushStandard(JournalEntry &&entry)
{
    if (m_inUndo) {
        m_redoLog.push_back(std::move(entry));
        return;
    }
    m_undoLog.push_back(std::move(entry));
    emptyRedoUnlessInRedo();
}

void List::pushUndoAndClearRedo(JournalEntry &&entry)
{
    m_undoLog.push_back(std::move(entry));
    m_redoLog.clear();
}

void List::pushEmptyRun(qint32 first, qint32 last)
{
    if (last < first) return;
    JournalEntry run = JournalEntry::simple(JournalTag::ClearRun, first);
    run.b = last - first + 1;
    m_undoRunExtra += run.b - 1;
    m_undoLog.push_back(std::move(run));
}

qint32 List::popRowEntry(Journal &log)
{
    const JournalEntry &entry = log.back();
    const qint32 rows = entry.tag == JournalTag::ClearRun ? std::max(entry.b, 1) : 1;
    if (entry.tag == JournalTag::ClearRun && &log == &m_undoLog) m_undoRunExtra -= rows - 1;
    log.pop_back();
    return rows;
}

void List::emptyRedoUnlessInRedo()
{
    if (!m_inRedo) m_redoLog.clear();
}

void List::ClearUndoRedo()
{
    m_undoRunExtra = 0;
    m_undoLog.clear();
    m_undoLog.shrink_to_fit();
    m_redoLog.clear();
    m_redoLog.shrink_to_fit();
}

QString List::entryText(const Journal &log, int i)
{
    if (i < 1 || i > int(log.size())) return QString();
    return log[log.size() - size_t(i)].toText();
}

QString List::loggedEntryText(const Journal &log, int i)
{
    for (auto it = log.rbegin(); it != log.rend() && i >= 1; ++it) {
        const int weight = it->tag == JournalTag::ClearRun ? std::max(it->b, 1) : 1;
        if (i <= weight) return it->toText();
        i -= weight;
    }
    return QString();
}

QString List::UndoLogEntry(int i) const
{
    return m_undoRunExtra ? loggedEntryText(m_undoLog, i) : entryText(m_undoLog, i);
}

QString List::RedoLogEntry(int i) const
{
    return entryText(m_redoLog, i);
}

void List::writeCellsFromImage(qint32 row, GridRow &&image, int columns, bool textOnly)
{
    GridRow *target = image.storedCount() ? rowRef(row) : nullptr;
    if (!target) return;
    for (int c = 1; c <= columns; ++c) {
        const CellRecord &source = image.cell(c);
        if (textOnly && source.Text.isEmpty()) continue;
        if (source.isNew() && target->cell(c).isNew()) continue; // keeps storage sparse
        if (CellRecord *cell = target->cellRef(c)) {
            m_widest.changed(c, cell->Text, source.Text);
            *cell = source;
        }
    }
}

int List::replayTop(Journal &log, Replay mode)
{
    // The entry is taken off first: the operations below may push onto either journal.
    JournalEntry e = std::move(log.back());
    log.pop_back();
    int used = 1;
    Journal &mirror = mode == Replay::Undo ? m_redoLog : m_undoLog;

    switch (e.tag) {
    case JournalTag::AddItm:
        RemoveItem(e.a, false);
        break;
    case JournalTag::RemItm: {
        const qint32 row = AddRow(QString(), e.a);
        writeCellsFromImage(row, std::move(e.row()), e.b, false);
        break;
    }
    case JournalTag::SetBld:
        SetBold(e.a, e.b, e.value != -1);
        break;
    case JournalTag::SetIta:
        SetItallic(e.a, e.b, e.value != -1);
        break;
    case JournalTag::SetUnd:
        SetUnderlined(e.a, e.b, e.value != -1);
        break;
    case JournalTag::SetClr:
        SetColor(e.a, e.b, e.value);
        break;
    case JournalTag::SetTxt: {
        QString present;
        if (CellRecord *cell = cellRef(e.a, e.b)) {
            present = cell->Text;
            m_widest.changed(e.b, present, e.text);
            cell->Text = e.text;
        }
        mirror.push_back(JournalEntry::cellText(e.a, e.b, present));
        break;
    }
    case JournalTag::SetWdt:
        LetWidthColumn(e.a, e.value);
        break;
    case JournalTag::SetClh:
        SetColumnHeader(e.a, e.text);
        break;
    case JournalTag::AddMt1:
        if (mode == Replay::Undo) {
            if (e.a >= 0 && e.a < ListCount) {
                resizeRows(ListCount - e.a);
                fitRowNumbers();
            }
            mirror.push_back(JournalEntry::simple(JournalTag::RemMt1, e.a));
        }
        break;
    case JournalTag::RemMt1:
        if (mode == Replay::Redo) AddMoreThanOneRow(e.a);
        break;
    case JournalTag::ClearStart:
        if (mode == Replay::Undo) {
            const qint32 n = e.a;
            if (n >= 1) {
                resizeRows(n);
                fitRowNumbers();
            }
            // The group's row entries and runs of empty rows, up to its end.
            for (qint32 r = 1; r <= n && !log.empty();) {
                JournalEntry &rowEntry = log.back();
                if (rowEntry.tag == JournalTag::ClearRow)
                    writeCellsFromImage(rowEntry.a, std::move(rowEntry.row()), MaxColumns, true);
                r += popRowEntry(log);
                ++used;
            }
            if (!log.empty()) { // the end entry closes the group
                log.pop_back();
                ++used;
            }
            mirror.push_back(JournalEntry::simple(JournalTag::ClearDone));
        }
        break;
    case JournalTag::ClearDone:
        if (mode == Replay::Redo) Clear();
        break;
    case JournalTag::AddClm:
        if (mode == Replay::Undo) {
            m_inColumnUndo = true;
            JournalEntry redoEntry = JournalEntry::simple(JournalTag::AddClm, e.a);
            redoEntry.hasCaption = true;
            redoEntry.text = GetColumnHeader(e.a);
            redoEntry.value = GetWidthColumn(e.a);
            mirror.push_back(std::move(redoEntry));
            RemoveColumn(e.a);
            m_inColumnUndo = false;
        } else {
            AddColumn(e.a, e.value, e.text);
        }
        break;
    case JournalTag::RemClStart:
        if (mode == Replay::Undo) {
            m_inColumnUndo = true;
            AddColumn(e.a, e.value, e.text);
            for (qint32 r = 1; r <= ListCount && !log.empty();) {
                JournalEntry &rowEntry = log.back();
                CellRecord *cell = rowEntry.tag == JournalTag::ColumnRow && !rowEntry.text.isEmpty()
                                       ? shownCellRef(r, e.a)
                                       : nullptr;
                if (cell) {
                    CellRecord record = rowEntry.columnCellRecord();
                    m_widest.changed(e.a, cell->Text, record.Text);
                    *cell = std::move(record);
                }
                r += popRowEntry(log);
                ++used;
            }
            if (!log.empty()) {
                log.pop_back();
                ++used;
            }
            mirror.push_back(JournalEntry::simple(JournalTag::RemClm, e.a));
            m_inColumnUndo = false;
        }
        break;
    case JournalTag::RemClm:
        if (mode == Replay::Redo) RemoveColumn(e.a);
        break;
    case JournalTag::ClearEnd:
    case JournalTag::RemClEnd:
    case JournalTag::ClearRow:
    case JournalTag::ClearRun:
    case JournalTag::ColumnRow:
        break;
    }
    return used;
}

bool List::undo(int Number, int *NumberOut)
{
    if (m_undoLog.empty()) return false;
    m_inUndo = true;
    Number = std::clamp(Number, 1, UndoLogCount());
    if (NumberOut) *NumberOut = Number;
    DoNotRender = true;
    for (int step = 0; step < Number && !m_undoLog.empty(); ++step)
        replayTop(m_undoLog, Replay::Undo);
    m_inUndo = false;
    DoNotRender = false;
    RenderAll();
    SetScrollers();
    return true;
}

bool List::redo(int Number, int *NumberOut)
{
    if (m_redoLog.empty()) return false;
    m_inRedo = true;
    Number = std::clamp(Number, 1, int(m_redoLog.size()));
    if (NumberOut) *NumberOut = Number;
    DoNotRender = true;
    for (int step = 0; step < Number && !m_redoLog.empty(); ++step)
        replayTop(m_redoLog, Replay::Redo);
    m_inRedo = false;
    DoNotRender = false;
    RenderAll();
    SetScrollers();
    return true;
}

// ---------------------------------------------------------------------------------------------
// View seam

void List::RenderColumn(int Stol)
{
    if (DoNotRender || !m_view) return;
    m_view->renderColumn(Stol);
}

void List::RenderAll()
{
    RenderColumn(-1);
}

void List::SetScrollers()
{
    if (m_view) m_view->setScrollers();
}

void List::fitRowNumbers()
{
    if (m_view) m_view->fitRowNumbers();
}

void List::placeHeaders()
{
    if (m_view) m_view->placeHeaders();
}

void List::endEdit()
{
    if (m_view) m_view->endEdit();
}

void List::layoutChanged()
{
    if (m_view) m_view->layoutChanged();
}

void List::setControlSize(int width, int height)
{
    m_controlWidth = width;
    m_controlHeight = height;
}

void List::SelectItem(qint32 Index, int Button, int iX)
{
    // The focus goes to the vertical scroll strip first, so that an editor being left journals
    // its visit before the strip moves.
    if (m_view) m_view->focusScrollStrip();
    if (Button != 1) return;
    if (Index < 1 || Index > ListCount) {
        endEdit();
        return;
    }
    // Selecting the same row again only moves the strip; a new row hides it first.
    if (Index != iSelected) endEdit();
    iSelected = Index;
    if (m_view) m_view->selectRow(Index, iX);
}

void List::setCellTextFromEditor(qint32 row, int column, const QString &text)
{
    CellRecord *cell = shownCellRef(row, column);
    if (!cell || cell->Text == text) return;
    m_widest.changed(column, cell->Text, text);
    cell->Text = text;
    RenderColumn(column);
}

void List::setCellTextQuietly(qint32 row, int column, const QString &text)
{
    if (CellRecord *cell = shownCellRef(row, column)) {
        m_widest.changed(column, cell->Text, text);
        cell->Text = text;
    }
}

void List::journalEditorVisit(qint32 row, int column, const QString &before)
{
    pushUndoAndClearRedo(JournalEntry::cellText(row, column, before));
}
