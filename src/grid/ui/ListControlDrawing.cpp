/*
 * Draws the grid's visible rows into the column pictures and the row-number strip, and fills the
 * area below the last row. renderColumn picks the work from its argument, and the other two
 * methods do it. Both methods take the drawn rows from gridgeo::drawnRows, so the columns and the
 * number strip line up row for row. Drawing stops entirely while the list's DoNotRender is set.
 */
#include "grid/ui/ListControl.h"

#include "grid/GridColors.h"
#include "grid/List.h"
#include "grid/ui/PictureBox.h"

// ---------------------------------------------------------------------------------------------
// Drawing

void ListControl::renderColumn(int stol)
{
    if (m_list->DoNotRender) return;
    // -1 redraws every column and then the numbers. -2 redraws the number strip, and -3 only
    // places it and redraws the background lines. Column numbers of 1 or more draw that column
    // alone. 0 and other negatives draw nothing.
    if (stol == -1) {
        const int n = int(m_Stolpec.size()) - 1;
        for (int c = 1; c <= n; ++c)
            renderOneColumn(c);
        renderRowNumbers(true);
    } else if (stol == -2 || stol == -3) {
        renderRowNumbers(stol == -2);
    } else if (stol >= 1) {
        renderOneColumn(stol);
    }
}

void ListControl::renderOneColumn(int c)
{
    const int area = m_picOzadje->height();
    const int rh = m_list->rowHeight();
    const qint32 count = m_list->ListCount;
    if (c < int(m_Stolpec.size())) {
        PictureBox *pic = m_Stolpec[size_t(c)];
        const gridgeo::DrawnRows rows = gridgeo::drawnRows(m_list->scrollTop(), rh, area, count);
        // The picture starts at the first drawn row's top and runs to the bottom of the area, so a
        // part-scrolled first row can stand above the area's top.
        const QRect place(pic->x(), rows.top, pic->width(), area - rows.top);
        if (pic->geometry() != place) pic->setGeometry(place);
        pic->cls();
        for (qint32 i = rows.first; i <= rows.last; ++i) {
            const CellRecord &cell = m_list->cellAt(i, c);
            // Each row is printed one row height below the last. With rh 20 and rows.first 5, row
            // 5 prints at y 0 and row 6 at y 20.
            pic->print(0, (i - rows.first) * rh, cell.Text, cell.Bold, cell.Italic, cell.Underlined,
                       cell.Color);
        }
        pic->setForeColor(m_list->BorderColor);
        const int w = pic->width();
        for (qint32 i = rows.first; i <= rows.last; ++i) {
            // The border line goes under each row. With rh 20, row rows.first gets its line at y
            // 20.
            const int y = (i - rows.first + 1) * rh;
            pic->line(0, y, w, y);
        }
    }
    // The product is taken in 64 bits so that a large row count cannot overflow. When every row
    // fits, the hiding picture covers the rest of the area. With rh 20, 3 rows and an area of 100,
    // it covers 61 to 100.
    if (qint64(area) > qint64(rh) * count) {
        const int top = rh * count + 1;
        m_StolpecHide->setGeometry(0, top, m_picOzadje->width(), area - top);
        m_StolpecHide->show();
    } else if (m_StolpecHide->isVisibleTo(m_picOzadje)) {
        m_StolpecHide->hide();
    }
}

void ListControl::renderRowNumbers(bool numbers)
{
    const int area = m_picOzadje->height();
    const int rh = m_list->rowHeight();
    const gridgeo::DrawnRows rows = gridgeo::drawnRows(m_list->scrollTop(), rh, area, m_list->ListCount);
    const QRect place(0, rows.top, m_picCnt->width(), area - rows.top);
    if (m_Cnt->geometry() != place) m_Cnt->setGeometry(place);
    if (numbers) {
        m_Cnt->cls();
        const qint32 ink = gridcolors::rowNumberColor();
        for (qint32 i = rows.first; i <= rows.last; ++i)
            m_Cnt->print(0, (i - rows.first) * rh, QString::number(i), false, false, false, ink);
        m_Cnt->setForeColor(m_list->BorderColor);
        m_Cnt->line(m_Cnt->width() - 1, 0, m_Cnt->width() - 1, m_Cnt->height());
        // The ink goes back to the number colour after the border line.
        m_Cnt->setForeColor(ink);
    }
    m_picOzadje->cls();
    // The background lines are drawn only where the area reaches below the last drawn row.
    if (qint64(area) <= qint64(rh) * rows.last) return;
    for (int k = 1; k < int(m_Stolpec.size()); ++k) {
        const PictureBox *pic = m_Stolpec[size_t(k)];
        const int x = pic->x() + pic->width();
        // Each column's right edge gets a line from under the last row to the bottom.
        m_picOzadje->line(x, rh * rows.last + 1, x, area);
    }
}
