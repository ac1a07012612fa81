/*
 * Searches the grid's cells for a text, and replaces it, starting after or at the selected row and
 * wrapping round to the top. Comparison goes through FoldCase, which upper-cases ASCII letters and
 * a fixed set of accented letters unless ExactMatch is set. FindText takes its column range from
 * the optional m_search labels and clears them after each search. On a hit it calls showFound,
 * which scrolls the row and column into view, selects the row and tells the view which characters
 * to mark. FindAndReplaceText records an undo entry before every single replacement and writes
 * each changed cell only once.
 */
#include "grid/GridSearchParameters.h"
#include "grid/List.h"
#include "grid/ListViewHooks.h"

#include <algorithm>
#include <optional>

namespace {
std::optional<int> columnNumber(const QString &caption)
{
    bool ok = false;
    // The trimmed text of a 16-bit signed value is a column number; anything else, an empty string
    // included, gives none.
    const int value = caption.trimmed().toInt(&ok);
    if (!ok || value < -32768 || value > 32767) return std::nullopt;
    return value;
}

// 1-based position of the hit in `cell`, 0 when the cell is no hit.
int matchCell(const QString &cell, const QString &foldedText, bool exactMatch, const GridSearchParameters &p,
              QString (*fold)(const QString &, bool))
{
    if (cell.size() < foldedText.size()) return 0;
    // At the same length, the whole folded cell must equal the folded search text, and the hit is
    // at position 1.
    if (cell.size() == foldedText.size()) return fold(cell, exactMatch) == foldedText ? 1 : 0;
    // A longer cell must equal the box's text as a whole while the box is ticked, wherever the
    // search text sits in it.
    if (p.exactMatch && cell != p.text) return 0;
    // indexOf gives -1 when the text is absent, so adding 1 turns no hit into 0; searching "total
    // 12" for "12" without exact match finds it at 6 and gives 7.
    return int(fold(cell, exactMatch).indexOf(foldedText)) + 1;
}
} // namespace

QString List::FoldCase(const QString &text, bool ExactMatch)
{
    if (ExactMatch) return text;
    QString folded = text;
    for (QChar &ch : folded) {
        const char16_t c = ch.unicode();
        if (c >= u'a' && c <= u'z') {
            // ASCII lower-case letters sit 0x20 above their capitals.
            ch = QChar(char16_t(c - 0x20));
            continue;
        }
        // A fixed set of accented lower-case letters maps to their capitals; every other character
        // stays as it is.
        switch (c) {
        case 0x00E8:
            ch = QChar(0x00C8);
            break;
        case 0x00E6:
            ch = QChar(0x00C6);
            break;
        case 0x0161:
            ch = QChar(0x0160);
            break;
        case 0x017E:
            ch = QChar(0x017D);
            break;
        case 0x00F0:
            ch = QChar(0x00D0);
            break;
        case 0x00F6:
            ch = QChar(0x00D6);
            break;
        case 0x00E4:
            ch = QChar(0x00C4);
            break;
        case 0x00EB:
            ch = QChar(0x00CB);
            break;
        default:
            break;
        }
    }
    return folded;
}

bool List::FindText(const QString &Text, bool ExactMatch)
{
    GridSearchParameters none;
    // Without m_search the labels belong to a local default, so the defaults set below last for
    // this call only.
    GridSearchParameters &p = m_search ? *m_search : none;
    if (p.fromColumn.isEmpty()) p.fromColumn = QStringLiteral("1");
    if (p.toColumn.isEmpty()) p.toColumn = QString::number(ColumnCount);
    const std::optional<int> from = columnNumber(p.fromColumn);
    const std::optional<int> to = columnNumber(p.toColumn);
    // A label that holds no number is the caller's mistake: no search, and the labels keep it.
    if (!from || !to) return false;
    // Row 0, column 0 and the cells after the last column hold no data.
    const int first = std::max(*from, 1);
    const int last = std::min(*to, ColumnCount);

    const QString foldedText = FoldCase(Text, ExactMatch);
    // The scan starts on the row after the selection: with ListCount 10 and row 4 selected it
    // covers rows 5 to 10, then wraps to rows 1 to 4. A selection at or past the last row starts
    // from row 1 with no wrap.
    const qint32 start = iSelected < ListCount ? std::max<qint32>(iSelected + 1, 1) : 1;
    qint32 hitRow = 0;
    int hitColumn = 0;
    int position = 0;
    auto scan = [&](qint32 fromRow, qint32 toRow) {
        for (qint32 r = fromRow; r <= toRow; ++r) {
            const GridRow &row = rowAt(r);
            for (int c = first; c <= last; ++c) {
                position = matchCell(row.cell(c).Text, foldedText, ExactMatch, p, &List::FoldCase);
                if (position > 0) {
                    hitRow = r;
                    hitColumn = c;
                    return true;
                }
            }
        }
        return false;
    };
    const bool found = scan(start, ListCount) || (start >= 2 && scan(1, start - 1));
    if (found) showFound(hitRow, hitColumn, position, int(Text.size()));
    // The labels apply to a single search.
    p.fromColumn.clear();
    p.toColumn.clear();
    return found;
}

void List::showFound(qint32 row, int column, int position, int length)
{
    // top is the row's upper edge within the visible area; rows are 1-based.
    const qint64 top = qint64(m_scrollTop) + qint64(m_rowHeight) * (row - 1);
    if (top < 0) {
        // A row above the view is scrolled up to the top edge.
        m_scrollTop = qint32(-qint64(m_rowHeight) * (row - 1));
        RenderAll();
        SetScrollers();
    } else {
        const qint64 room = m_controlHeight - HScrollHeight - HeaderHeight;
        const qint64 bottom = qint64(m_scrollTop) + qint64(m_rowHeight) * row;
        if (bottom > room) {
            // A row below the view is scrolled until its lower edge meets the bottom of the room:
            // rowHeight 20, row 30, m_scrollTop 0 and room 400 give a bottom of 600 and a new
            // m_scrollTop of -200.
            m_scrollTop = qint32(room - qint64(m_rowHeight) * row);
            RenderAll();
            SetScrollers();
        }
    }

    const int left = columnLeft(column);
    const int width = m_columns[size_t(column)].width;
    // Here the column's left edge is visible to the right of the row-number strip, so only its
    // right edge may need pulling in to the vertical scroll strip.
    if (m_gridLeft + left >= m_rowNumberWidth) {
        const int room = m_controlWidth - VScrollWidth;
        if (m_gridLeft + left + width > room) {
            m_gridLeft = room - (left + width);
            layoutChanged();
            SetScrollers();
        }
    } else {
        // A column hidden behind the row numbers is moved to start just right of them.
        m_gridLeft = m_rowNumberWidth - left;
        layoutChanged();
        SetScrollers();
    }

    SelectItem(row, 1, column);
    // position comes 1-based from matchCell; the view takes a 0-based start.
    if (m_view) m_view->markFound(column, position - 1, length);
}

bool List::FindAndReplaceText(const QString &SrcText, const QString &NewText, bool All, bool ExactMatch)
{
    const QString foldedSource = FoldCase(SrcText, ExactMatch);
    const qsizetype sourceLength = SrcText.size();
    // The selected row itself is scanned first; row 0 holds no data.
    const qint32 start = iSelected < ListCount ? std::max<qint32>(iSelected, 1) : 1;
    bool replaced = false;

    // Returns true when the operation is done (one replacement made without All).
    auto replaceInCell = [&](qint32 r, int c) {
        const QString &present = rowAt(r).cell(c).Text;
        if (present.size() < sourceLength) return false;
        QString text = present;
        QString folded = FoldCase(text, ExactMatch);
        bool changed = false;
        // Left to right without overlap: the scan goes on right after each inserted text.
        qsizetype k = folded.indexOf(foldedSource);
        while (k >= 0) {
            // Each replacement gets its own undo entry, holding the text as it was just before it,
            // so one cell may add several entries.
            pushUndoAndClearRedo(JournalEntry::cellText(r, c, text));
            text = text.left(k) + NewText + text.mid(k + sourceLength);
            changed = replaced = true;
            if (!All) break;
            folded = FoldCase(text, ExactMatch);
            // An empty source text would match again at the same place.
            const qsizetype next = k + NewText.size() + (sourceLength == 0 ? 1 : 0);
            k = next > text.size() ? -1 : folded.indexOf(foldedSource, next);
        }
        // The cell is written once, with all of its replacements in it.
        if (CellRecord *cell = changed ? cellRef(r, c) : nullptr) writeCellText(*cell, c, std::move(text));
        return changed && !All;
    };
    auto scan = [&](qint32 fromRow, qint32 toRow) {
        for (qint32 r = fromRow; r <= toRow; ++r)
            for (int c = 1; c <= ColumnCount; ++c)
                if (replaceInCell(r, c)) return true;
        return false;
    };
    const bool done = scan(start, ListCount);
    // Rows above the start are scanned too when replacing all, or when a single replacement found
    // nothing from the start onward.
    if (!done && (All || (start > 1 && !replaced))) scan(1, start - 1);
    RenderAll();
    return replaced;
}
