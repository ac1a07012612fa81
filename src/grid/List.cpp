#include "grid/List.h"

#include "grid/GridColors.h"
#include "grid/ListViewHooks.h"
#include "grid/ShapeWidths.h"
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
    // Only the texts that can reach the widest are measured, each shape of text once.
    std::vector<std::optional<ShapeWidths>> shapes(MaxColumns + 1);
    int place[MaxColumns + 1] = {}; // the column's place in `whole`, plus one: 0 for no column
    for (size_t i = 0; i < whole.size(); ++i) {
        shapes[size_t(whole[i])].emplace(measure, whole[i]);
        shapes[size_t(whole[i])]->prepare();
        place[whole[i]] = int(i) + 1;
    }
    // The texts are counted by shape in one walk over the rows in their order, which for a grid
    // loaded from its file is the order their cells lie in memory: a list of the rows in memory
    // order would cost more memory, touched for the first time, than it saves. Each row is asked
    // for ahead of its turn, its cells and then its texts.
    std::vector<ShapeWidths::Tally> tallies(whole.size());
    auto eachWanted = [&](const GridRow &row, auto &&f) {
        for (int k = 0; k < row.storedCount(); ++k) {
            const int c = row.storedColumn(k);
            if (c >= 1 && c <= MaxColumns && place[c]) f(c, row.storedCell(k).Text);
        }
    };
    auto tallyRow = [&](const GridRow &row) {
        eachWanted(row, [&](int c, const QString &text) {
            if (!text.isEmpty()) shapes[size_t(c)]->tally(text, tallies[size_t(place[c] - 1)]);
        });
    };
    constexpr size_t Ahead = 16; // a power of two
    const GridRow *ahead[Ahead] = {};
    size_t seen = 0;
    m_rows.eachStoredWhile(ListCount, [&](qint32, const GridRow &row) {
        if (!row.storedCount()) return true;
        row.prefetchCells();
        if (seen >= Ahead / 2)
            eachWanted(*ahead[(seen - Ahead / 2) % Ahead],
                       [](int, const QString &text) { __builtin_prefetch(text.constData()); });
        const GridRow *&slot = ahead[seen++ % Ahead];
        if (slot) tallyRow(*slot);
        slot = &row;
        return true;
    });
    for (size_t i = seen > Ahead ? seen - Ahead : 0; i < seen; ++i)
        tallyRow(*ahead[i % Ahead]);
    for (size_t i = 0; i < whole.size(); ++i) {
        const int c = whole[i];
        const auto [width, count] = shapes[size_t(c)]->widest(std::span(&tallies[i], 1));
        widest[c] = width;
        m_widest.keep(c, measure.key(c), width, count);
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        if (std::find(whole.begin(), whole.end(), columns[i]) != whole.end()) widths[i] = widest[columns[i]];
    }
    return widths;
}

void List::writeTextsInBulk()
{
    m_widest.forgetAll();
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
    writeCellText(*cell, Column, Text);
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
    std::vector<std::pair<qint32, const GridRow *>> ordered;
    first = std::max<qint32>(first, 1);
    last = std::min(last, ListCount);
    if (first > last) return ordered;
    // Two walks over the rows, the first to count, so that the one list is made at its size: on
    // a large grid its memory is new, and every page of it first touched costs a fault.
    std::vector<qint32> starts(Stretches + 1, 0);
    m_rows.eachStoredWhile(last, [&](qint32 row, const GridRow &cells) {
        if (row >= first && cells.storedCount()) ++starts[stretch(cells) + 1];
        return true;
    });
    for (size_t s = 1; s <= Stretches; ++s)
        starts[s] += starts[s - 1];
    ordered.resize(size_t(starts[Stretches]));
    m_rows.eachStoredWhile(last, [&](qint32 row, const GridRow &cells) {
        if (row >= first && cells.storedCount()) ordered[size_t(starts[stretch(cells)]++)] = {row, &cells};
        return true;
    });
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
    if (CellRecord *cell = St1.isEmpty() ? nullptr : cellRef(Index, 1)) writeCellText(*cell, 1, St1);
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
    writeTextsInBulk();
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
    writeTextsInBulk();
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
    writeTextsInBulk();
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
    writeTextsInBulk();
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
    writeCellText(*cell, column, text);
    RenderColumn(column);
}

void List::setCellTextQuietly(qint32 row, int column, const QString &text)
{
    if (CellRecord *cell = shownCellRef(row, column)) writeCellText(*cell, column, text);
}

void List::journalEditorVisit(qint32 row, int column, const QString &before)
{
    pushUndoAndClearRedo(JournalEntry::cellText(row, column, before));
}
