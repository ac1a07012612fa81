/*
 * Keeps two stacks of JournalEntry values, m_undoLog and m_redoLog, each with its newest entry at
 * the back, and replays them through replayTop. Undo and redo set m_inUndo or m_inRedo around the
 * replay, so pushStandard files whatever a replayed operation records into the opposite log. The
 * replay handlers also push mirror entries of their own. A clear or a column removal is stored as
 * a group: its start entry on top, its row entries beneath it and an end entry at the bottom, all
 * consumed in one step. A ClearRun entry stands for several empty rows at once, and m_undoRunExtra
 * counts the rows such entries stand for beyond one each.
 */
#include "grid/List.h"

#include <algorithm>

// The journal: the entries each change pushes, and undo and redo carrying them out again.

void List::pushStandard(JournalEntry &&entry)
{
    // While an undo replays an operation, what that operation records is the way forward again, so
    // it goes to the redo log.
    if (m_inUndo) {
        m_redoLog.push_back(std::move(entry));
        return;
    }
    m_undoLog.push_back(std::move(entry));
    // An ordinary new change makes the redo log stale; during a redo that log is still being
    // consumed, so it is kept.
    emptyRedoUnlessInRedo();
}

void List::pushUndoAndClearRedo(JournalEntry &&entry)
{
    m_undoLog.push_back(std::move(entry));
    // Unlike pushStandard, this ignores the undo and redo flags and always empties the redo log.
    m_redoLog.clear();
}

void List::pushEmptyRun(qint32 first, qint32 last)
{
    if (last < first) return;
    JournalEntry run = JournalEntry::simple(JournalTag::ClearRun, first);
    // With first 5 and last 9, b is 5 rows in one entry, and m_undoRunExtra grows by 4.
    run.b = last - first + 1;
    m_undoRunExtra += run.b - 1;
    m_undoLog.push_back(std::move(run));
}

qint32 List::popRowEntry(Journal &log)
{
    const JournalEntry &entry = log.back();
    // A run weighs its row count, at least 1, so a caller walking rows can advance by it; every
    // other entry weighs one row.
    const qint32 rows = entry.tag == JournalTag::ClearRun ? std::max(entry.b, 1) : 1;
    // Only runs in the undo log are counted in m_undoRunExtra, so popping a run from the redo log
    // leaves the count alone.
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
    // shrink_to_fit also gives back the capacity a long history took, not only its entries.
    m_undoLog.shrink_to_fit();
    m_redoLog.clear();
    m_redoLog.shrink_to_fit();
}

QString List::entryText(const Journal &log, int i)
{
    // i counts from the newest entry: 1 is the back and log.size() the oldest; anything outside
    // that range gives an empty string.
    if (i < 1 || i > int(log.size())) return QString();
    return log[log.size() - size_t(i)].toText();
}

QString List::loggedEntryText(const Journal &log, int i)
{
    // Positions count rows, not entries: with a run of 3 on top and an older entry X below it, i
    // from 1 to 3 gives the run's text and 4 gives X's.
    for (auto it = log.rbegin(); it != log.rend() && i >= 1; ++it) {
        const int weight = it->tag == JournalTag::ClearRun ? std::max(it->b, 1) : 1;
        if (i <= weight) return it->toText();
        i -= weight;
    }
    return QString();
}

QString List::UndoLogEntry(int i) const
{
    // The slower weighted walk gives a different answer only when some run in the undo log stands
    // for more than one row.
    return m_undoRunExtra ? loggedEntryText(m_undoLog, i) : entryText(m_undoLog, i);
}

QString List::RedoLogEntry(int i) const
{
    return entryText(m_redoLog, i);
}

void List::writeCellsFromImage(qint32 row, GridRow &&image, int columns, bool textOnly)
{
    // An image with no stored cells writes nothing, and then rowRef is never asked for the target
    // row.
    GridRow *target = image.storedCount() ? rowRef(row) : nullptr;
    if (!target) return;
    for (int c = 1; c <= columns; ++c) {
        const CellRecord &source = image.cell(c);
        // In text-only mode, an empty source cell leaves both the text and the format of the
        // target cell untouched.
        if (textOnly && source.Text.isEmpty()) continue;
        if (source.isNew() && target->cell(c).isNew()) continue; // keeps storage sparse
        if (CellRecord *cell = target->cellRef(c)) {
            writeCellText(*cell, c, source.Text);
            cell->takeFormat(source);
        }
    }
}

int List::replayTop(Journal &log, Replay mode)
{
    // The entry is taken off first: the operations below may push onto either journal.
    JournalEntry e = std::move(log.back());
    log.pop_back();
    int used = 1;
    // mirror is the log opposite the one being replayed; the handlers record there how to go back
    // the other way.
    Journal &mirror = mode == Replay::Undo ? m_redoLog : m_undoLog;
    const bool undoing = mode == Replay::Undo;

    switch (e.tag) {
    case JournalTag::AddItm:
        RemoveItem(e.a, false);
        break;
    case JournalTag::RemItm:
        restoreRemovedRow(e);
        break;
    case JournalTag::SetBld:
        // e.value of -1 turns the style off; any other value turns it on.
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
    case JournalTag::SetTxt:
        swapCellText(e, mirror);
        break;
    case JournalTag::SetWdt:
        LetWidthColumn(e.a, e.value);
        break;
    case JournalTag::SetClh:
        SetColumnHeader(e.a, e.text);
        break;
    case JournalTag::AddMt1:
        // Row-count entries act in one direction each: undoing an addition drops the rows, and the
        // redo is then carried out by the RemMt1 entry that dropAddedRows leaves in the redo log.
        if (undoing) dropAddedRows(e.a, mirror);
        break;
    case JournalTag::RemMt1:
        if (!undoing) AddMoreThanOneRow(e.a);
        break;
    case JournalTag::ClearStart:
        // A group's later entries are taken from the same log, and used adds them so the caller
        // knows how many entries this step consumed.
        if (undoing) used += restoreClearedRows(e.a, log, mirror);
        break;
    case JournalTag::ClearDone:
        if (!undoing) Clear();
        break;
    case JournalTag::AddClm:
        if (undoing)
            removeAddedColumn(e.a, mirror);
        else
            AddColumn(e.a, e.value, e.text);
        break;
    case JournalTag::RemClStart:
        if (undoing) used += restoreRemovedColumn(e, log, mirror);
        break;
    case JournalTag::RemClm:
        if (!undoing) RemoveColumn(e.a);
        break;
    // These tags only mark places inside groups, and the group handlers consume them, so reaching
    // one on its own does nothing.
    case JournalTag::ClearEnd:
    case JournalTag::RemClEnd:
    case JournalTag::ClearRow:
    case JournalTag::ClearRun:
    case JournalTag::ColumnRow:
        break;
    }
    return used;
}

void List::restoreRemovedRow(JournalEntry &entry)
{
    const qint32 row = AddRow(QString(), entry.a);
    // entry.b is passed as the column count of the stored row image.
    writeCellsFromImage(row, std::move(entry.row()), entry.b, false);
}

void List::swapCellText(const JournalEntry &entry, Journal &mirror)
{
    QString present;
    if (CellRecord *cell = cellRef(entry.a, entry.b)) {
        // The text being overwritten goes into the mirror entry, so replaying that entry swaps the
        // two texts back.
        present = cell->Text;
        writeCellText(*cell, entry.b, entry.text);
    }
    mirror.push_back(JournalEntry::cellText(entry.a, entry.b, present));
}

void List::dropAddedRows(qint32 count, Journal &mirror)
{
    // With ListCount 10 and count 3, 7 rows stay. A count that is negative, or not below
    // ListCount, drops nothing, but the mirror entry is pushed either way.
    if (count >= 0 && count < ListCount) {
        resizeRows(ListCount - count);
        fitRowNumbers();
    }
    mirror.push_back(JournalEntry::simple(JournalTag::RemMt1, count));
}

int List::restoreClearedRows(qint32 rows, Journal &log, Journal &mirror)
{
    int used = 0;
    if (rows >= 1) {
        resizeRows(rows);
        fitRowNumbers();
    }
    // The group's row entries and runs of empty rows, up to its end.
    for (qint32 r = 1; r <= rows && !log.empty();) {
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
    return used;
}

void List::removeAddedColumn(int column, Journal &mirror)
{
    m_inColumnUndo = true;
    // The header text and width are read before RemoveColumn discards them, so a redo can add the
    // column back as it was.
    JournalEntry redoEntry = JournalEntry::simple(JournalTag::AddClm, column);
    redoEntry.hasCaption = true;
    redoEntry.text = GetColumnHeader(column);
    redoEntry.value = GetWidthColumn(column);
    mirror.push_back(std::move(redoEntry));
    RemoveColumn(column);
    m_inColumnUndo = false;
}

int List::restoreRemovedColumn(const JournalEntry &entry, Journal &log, Journal &mirror)
{
    int used = 0;
    m_inColumnUndo = true;
    AddColumn(entry.a, entry.value, entry.text);
    for (qint32 r = 1; r <= ListCount && !log.empty();) {
        JournalEntry &rowEntry = log.back();
        // Only ColumnRow entries that hold text write a cell; every other entry, runs included,
        // just advances r by its weight.
        CellRecord *cell = rowEntry.tag == JournalTag::ColumnRow && !rowEntry.text.isEmpty()
                               ? shownCellRef(r, entry.a)
                               : nullptr;
        if (cell) {
            CellRecord record = rowEntry.columnCellRecord();
            writeCellText(*cell, entry.a, std::move(record.Text));
            cell->takeFormat(record);
        }
        r += popRowEntry(log);
        ++used;
    }
    if (!log.empty()) {
        log.pop_back();
        ++used;
    }
    mirror.push_back(JournalEntry::simple(JournalTag::RemClm, entry.a));
    m_inColumnUndo = false;
    return used;
}

bool List::undo(int Number, int *NumberOut)
{
    if (m_undoLog.empty()) return false;
    m_inUndo = true;
    // Number is kept between 1 and UndoLogCount(), and NumberOut receives the count actually used.
    // Each step is one replayTop, which may consume a whole group.
    Number = std::clamp(Number, 1, UndoLogCount());
    if (NumberOut) *NumberOut = Number;
    // Drawing is held off while the steps replay; afterwards everything is drawn once and the
    // scrollbars are refitted.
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
    // Here the limit is the redo log's entry count.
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
