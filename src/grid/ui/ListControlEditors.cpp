/*
 * Keeps the strip of cell editors over the selected row, and carries the editing done in them back
 * into the List. selectRow places the editors and loads the row's cells into them. endEdit hides
 * the editors, and a focus change that leaves the control calls it too. On focus, an editor stores
 * a "row|column|text" snapshot. On losing focus, the editor compares that snapshot with the cell
 * and journals a change. gridkeys decides which keys and Left/Right moves become list operations,
 * and after each one the selected row or column is scrolled into view.
 */
#include "grid/ui/ListControl.h"

#include "grid/GridColors.h"
#include "grid/GridKeys.h"
#include "grid/List.h"
#include "grid/ui/PictureBox.h"
#include "grid/ui/lblTxt.h"

#include <QLabel>

// ---------------------------------------------------------------------------------------------
// Selection

void ListControl::focusScrollStrip()
{
    // Taking the focus off the editors ends the visit of the focused cell before the grid changes
    // its rows.
    m_PicScrV->setFocus(Qt::OtherFocusReason);
}

void ListControl::tint(int c, qint32 colour)
{
    PictureBox *pic = columnPicture(c);
    // This skips the template column, a missing picture, and a colour already set, so an unchanged
    // colour causes no redraw.
    if (!pic || c == 0 || pic->backColor() == colour) return;
    pic->setBackColor(colour);
    renderColumn(c);
}

QRect ListControl::editorPlace(int c, int top, int height) const
{
    // The grid's left offset shifts the column's own left. With columnLeft 120 and gridLeft -40,
    // the editor stands at x 80.
    return QRect(m_list->columnLeft(c) + m_list->gridLeft(), top, m_list->GetWidthColumn(c), height);
}

void ListControl::selectRow(qint32 row, int iX)
{
    const int n = int(m_lblTxt.size()) - 1;
    // This is row 1's top below the header, moved by the scroll. With rowHeight 20, row 3 and
    // scrollTop -20, top is HeaderHeight + 21.
    const int top = List::HeaderHeight + (row - 1) * m_list->rowHeight() + m_list->scrollTop() + 1;
    for (int c = 1; c <= n; ++c) {
        lblTxt *ed = editor(c);
        if (!ed) continue;
        // One pixel less than the row keeps the row's border line visible below the editor.
        ed->setGeometry(editorPlace(c, top, m_list->rowHeight() - 1));
        const CellRecord &cell = m_list->cellAt(row, c);
        ed->setForeColor(cell.Color);
        ed->setBold(cell.Bold);
        ed->setItallic(cell.Italic);
        ed->setUnderlined(cell.Underlined);
        ed->setText(cell.Text);
        // The editor of column iX gets the selected colour and its column the row colour. The
        // other editors get the row colour, and their columns go back to the plain back colour.
        if (c == iX) {
            ed->setBackColor(m_list->SelectedColor);
            tint(c, m_list->SelectedRowColor);
        } else {
            ed->setBackColor(m_list->SelectedRowColor);
            tint(c, gridcolors::ControlBack);
        }
        ed->show();
    }
    // The background goes below its sibling widgets so it cannot cover the editors or columns.
    m_picOzadje->lower();
    // The number marker sits beside the row, measured in the number strip's coordinates, and shows
    // the row's number.
    m_PicEdit->setGeometry(0, top - List::HeaderHeight - 1, m_PicEdit->width(), m_list->rowHeight() + 1);
    m_lblEdit->move(0, 0);
    m_lblEdit->setText(QString::number(row));
    m_lblEdit->adjustSize();
    if (m_PicEdit->isHidden()) m_PicEdit->show();
    // With no column chosen, the focus stays where it is.
    if (iX < 1) return;
    if (lblTxt *ed = editor(iX)) {
        ed->Selected();
        ed->setFocus(Qt::OtherFocusReason);
    }
}

void ListControl::endEdit()
{
    for (int c = 1; c < int(m_lblTxt.size()); ++c) {
        if (lblTxt *ed = editor(c)) ed->hide();
        tint(c, gridcolors::ControlBack);
    }
    m_PicEdit->hide();
}

void ListControl::focusChanged(QWidget *old, QWidget *now)
{
    if (!old || !now) return; // the window itself lost or got the focus
    // Editing ends only when the focus leaves the control entirely. Moving between editors or to
    // the scroll strip keeps the editors shown.
    const bool wasInside = old == this || isAncestorOf(old);
    const bool isInside = now == this || isAncestorOf(now);
    if (wasInside && !isInside) endEdit();
}

// ---------------------------------------------------------------------------------------------
// Editing

void ListControl::colourEditors(int active)
{
    for (int i = 1; i < int(m_lblTxt.size()); ++i)
        if (lblTxt *ed = editor(i))
            ed->setBackColor(i == active ? m_list->SelectedColor : m_list->SelectedRowColor);
}

void ListControl::editorChange(int c)
{
    // Every change of an editor's text is written straight into the selected row's cell.
    if (lblTxt *ed = editor(c)) m_list->setCellTextFromEditor(m_list->iSelected, c, ed->Text());
}

void ListControl::editorGotFocus(int c)
{
    lblTxt *ed = editor(c);
    if (!ed) return;
    // The row, column and text are fixed at the moment of focus, so a later change of selection
    // does not change what the lost-focus check compares with.
    ed->Tag = QStringLiteral("%1|%2|%3")
                  .arg(m_list->iSelected)
                  .arg(c)
                  .arg(m_list->cellAt(m_list->iSelected, c).Text);
    m_list->setEditColumn(c);
    for (int i = 1; i < int(m_lblTxt.size()); ++i) {
        lblTxt *other = editor(i);
        if (!other) continue;
        if (i == c) {
            other->setBackColor(m_list->SelectedColor);
            tint(i, m_list->SelectedRowColor);
        } else {
            other->setBackColor(m_list->SelectedRowColor);
            tint(i, gridcolors::ControlBack);
        }
    }
    m_list->COLUMNUMBER();
    emit editorFocused(c);
}

void ListControl::editorLostFocus(int c)
{
    lblTxt *ed = editor(c);
    if (!ed) return;
    // The snapshot is "row|column|text"; the text is everything after the second bar, so that a
    // text holding "|" is kept whole.
    const QString tag = ed->Tag;
    const int first = int(tag.indexOf(QLatin1Char('|')));
    const int second = first < 0 ? -1 : int(tag.indexOf(QLatin1Char('|'), first + 1));
    // A snapshot without two bars is ignored. For "4|2|a|b", first is 1, second is 3 and the text
    // is "a|b".
    if (second < 0) return;
    bool rowOk = false;
    bool columnOk = false;
    const qint32 row = tag.left(first).toInt(&rowOk);
    const int column = tag.mid(first + 1, second - first - 1).toInt(&columnOk);
    // A row removed while its editor had the focus has no text to compare with.
    if (!rowOk || !columnOk || row < 1 || row > m_list->ListCount || column < 1 ||
        column > m_list->ColumnCount)
        return;
    const QString before = tag.mid(second + 1);
    // An unchanged text leaves no journal entry.
    if (before == m_list->cellAt(row, column).Text) return;
    m_list->journalEditorVisit(row, column, before);
}

void ListControl::editorKeyDown(int c, int &keyCode, int &shift)
{
    using gridkeys::EditorAction;
    List &l = *m_list;
    // The action depends on the selected row and the row count as well as the key, so the same key
    // can act differently at the first or last row.
    const EditorAction action = gridkeys::editorAction(keyCode, shift, l.iSelected, l.ListCount);
    switch (action) {
    case EditorAction::SelectPrevious:
        l.SelectItem(l.iSelected - 1, 1, c);
        break;
    case EditorAction::SelectNext:
        l.SelectItem(l.iSelected + 1, 1, c);
        break;
    case EditorAction::InsertBefore:
        // The visit of the cell ends before the rows move, so that its journal entry names the
        // cell it visited and lies under the insert, not over it.
        focusScrollStrip();
        // AddRow returns the new row's number, and the selection moves onto the inserted row.
        l.iSelected = l.AddRow(QString(), l.iSelected);
        l.SelectItem(l.iSelected, 1, c);
        renderColumn(-1);
        m_picOzadje->update();
        break;
    case EditorAction::InsertAfter:
        focusScrollStrip();
        l.AddRow(QString(), l.iSelected + 1);
        l.SelectItem(l.iSelected + 1, 1, c);
        renderColumn(-1);
        m_picOzadje->update();
        break;
    case EditorAction::DeleteRow: {
        const qint32 r = l.iSelected;
        // The editors are hidden before the row goes, so none keeps showing the removed row's
        // cells.
        endEdit();
        l.RemoveItem(r, false);
        renderColumn(-1);
        update();
        break;
    }
    case EditorAction::Raise:
        // Keys the grid does not handle go out through the List's KeyDown signal, with the
        // selected row and this column.
        emit l.KeyDown(keyCode, shift, l.iSelected, c);
        break;
    }
    // The grid has dealt with these keys; the text box must not act on them too (Ctrl+Delete
    // would delete a word of a cell that is no longer there).
    if (action != EditorAction::Raise) keyCode = 0;
    scrollSelectedRowIntoView(c);
}

void ListControl::scrollSelectedRowIntoView(int c)
{
    // gridgeo gives no value while the row is already in view, and then nothing is redrawn.
    const auto scrollTop = gridgeo::scrollTopToShowRow(m_list->iSelected, viewState());
    if (!scrollTop) return;
    m_list->setScrollTop(*scrollTop);
    renderColumn(-1);
    // Selecting again places the editors at the row's new height.
    m_list->SelectItem(m_list->iSelected, 1, c);
    setScrollers();
    update();
}

void ListControl::editorRight(int c)
{
    const int n = int(m_lblTxt.size()) - 1;
    const gridkeys::CellMove move = gridkeys::moveRight(c, n, m_list->iSelected, m_list->ListCount);
    // A move with row 0 stays in the row and passes the focus to the next editor. Any other move
    // selects that row at its first column.
    if (move.moves && move.row == 0) {
        if (lblTxt *next = editor(move.column)) next->setFocus(Qt::OtherFocusReason);
    } else if (move.moves) {
        m_list->SelectItem(move.row, 1, 1);
    }
    if (move.moves) {
        m_list->setEditColumn(move.column);
        colourEditors(move.column);
    }
    // The column is scrolled into view even when no move was made.
    scrollColumnIntoView(m_list->editColumn());
}

void ListControl::editorLeft(int c)
{
    const int n = int(m_lblTxt.size()) - 1;
    const gridkeys::CellMove move = gridkeys::moveLeft(c, n, m_list->iSelected);
    if (move.moves && move.row == 0) {
        if (lblTxt *previous = editor(move.column)) previous->setFocus(Qt::OtherFocusReason);
    } else if (move.moves) {
        // Moving left past the first column selects the previous row at its last column, n.
        m_list->SelectItem(move.row, 1, n);
    }
    if (move.moves) {
        m_list->setEditColumn(move.column);
        colourEditors(move.column);
    }
    scrollColumnIntoView(m_list->editColumn());
}

void ListControl::scrollColumnIntoView(int e)
{
    if (e < 1 || e > m_list->ColumnCount) return;
    // gridgeo gives no value while the column is already wholly in view.
    const auto left = gridgeo::gridLeftToShowColumn(span(e), viewState());
    if (!left) return;
    setGridLeft(*left);
    m_list->SelectItem(m_list->iSelected, 1, e);
    setScrollers();
}

void ListControl::markFound(int column, int start, int length)
{
    // The hit's editor got the focus from SelectItem; keep that focus from selecting all of it.
    if (lblTxt *e = editor(column)) {
        e->DisableSelectAll = true;
        e->SelectText(start, length);
    }
}

void ListControl::setEditorFont(const QString &family)
{
    m_editorFont = family;
    for (int k = 1; k < int(m_lblTxt.size()); ++k)
        if (lblTxt *ed = editor(k)) {
            ed->setDisplayFamily(family);
            ed->Enabled();
        }
    // The columns fitted to their texts widen to them in the editors' new face, or the row under
    // the editors would show a figure cut that its column shows whole.
    m_editorFaces.clear();
    std::vector<int> fitted;
    // m_list may already be gone, and then no column is refitted.
    for (int k = 1; m_list && k <= m_list->ColumnCount; ++k)
        if (m_fitted >> k & 1) fitted.push_back(k);
    if (!fitted.empty()) fitColumnsOf(fitted);
}

void ListControl::editEnabledChanged(int column)
{
    // The editor follows the list's edit setting for its column.
    if (lblTxt *ed = editor(column)) ed->setEditorEnabled(m_list->isEditEnabled(column));
}
