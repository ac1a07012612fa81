#include "support/EditorRow.h"

#include "grid/GridColors.h"
#include "grid/List.h"
#include "grid/ui/ListControl.h"
#include "grid/ui/PictureBox.h"
#include "grid/ui/lblTxt.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>

#include <algorithm>
#include <cstdlib>

namespace {

// The text's ink in an image, each pixel told from the top pixel of its pixel column, which lies
// above the letters. Strong ink is the glyphs' body; faint ink includes
// their smoothed edges, which two ways of drawing the same glyphs place a little differently.
struct Ink
{
    QImage strong;
    QImage faint;
    int first = -1; // the first and last pixel column with strong ink
    int last = -1;
};

Ink inkOf(const QImage &image)
{
    Ink ink;
    ink.strong = QImage(image.size(), QImage::Format_Grayscale8);
    ink.faint = QImage(image.size(), QImage::Format_Grayscale8);
    ink.strong.fill(0);
    ink.faint.fill(0);
    for (int x = 0; x < image.width(); ++x) {
        const QRgb back = image.pixel(x, 0);
        for (int y = 0; y < image.height(); ++y) {
            const QRgb p = image.pixel(x, y);
            const int diff = std::max({std::abs(qRed(p) - qRed(back)), std::abs(qGreen(p) - qGreen(back)),
                                       std::abs(qBlue(p) - qBlue(back))});
            if (diff > 24) ink.faint.setPixel(x, y, 255);
            if (diff > 96) {
                ink.strong.setPixel(x, y, 255);
                if (ink.first < 0) ink.first = x;
                ink.last = x;
            }
        }
    }
    return ink;
}

// Every strong pixel of `a` has ink in `b` on its line, at most a pixel to either side.
bool covered(const Ink &a, const Ink &b)
{
    for (int y = 0; y < a.strong.height(); ++y)
        for (int x = 0; x < a.strong.width(); ++x) {
            if (!qGray(a.strong.pixel(x, y))) continue;
            bool found = false;
            for (int dx = -1; dx <= 1 && !found; ++dx)
                found = x + dx >= 0 && x + dx < b.faint.width() && qGray(b.faint.pixel(x + dx, y));
            if (!found) return false;
        }
    return true;
}

QString where(const Ink &ink)
{
    return QStringLiteral("ink from x %1 to %2").arg(ink.first).arg(ink.last);
}

} // namespace

namespace editorrow {

QString mismatch(ListControl &grid)
{
    const List &list = *grid.list();
    for (int c = 1; c <= list.ColumnCount; ++c) {
        lblTxt *editor = grid.editor(c);
        if (!editor || !editor->isVisible()) continue;
        const CellRecord &cell = list.cellAt(list.iSelected, c);
        const PictureBox *column = grid.columnPicture(c);
        QLineEdit *box = editor->textBox();
        const QImage shownImage = editor->grab().toImage(); // the text box scrolls as it paints
        const QString said = QStringLiteral("column %1, \"%2\": ").arg(c).arg(cell.Text);
        // What the editor shows at its edges, as the text box reads its own place.
        const int middle = box->height() / 2;
        const int first = box->cursorPositionAt(QPoint(1, middle));
        if (first != 0) return said + QStringLiteral("the editor shows it from character %1").arg(first);
        const bool whole = QFontMetricsF(column->font()).horizontalAdvance(cell.Text) <= column->width();
        const int last = box->cursorPositionAt(QPoint(box->width() - 1, middle));
        if (whole && last != cell.Text.size())
            return said +
                   QStringLiteral("the column shows it whole, the editor up to character %1").arg(last);
        // The caret and the selection of the active editor are no part of the cell.
        if (box->hasFocus()) continue;
        // The cell as its column would draw it on the editor's place: the editor begins one pixel
        // below the row's top, where the column draws the cell's text. An editor in the display
        // font's face draws that face's glyphs, so the picture takes the face, the size and the
        // place stay the column's.
        QFont face = box->font();
        face.setBold(false);
        face.setItalic(false);
        face.setUnderline(false);
        PictureBox picture(QStringLiteral("expected"), nullptr);
        picture.setFont(face);
        picture.setBackColor(editor->backColor());
        picture.resize(editor->size());
        picture.print(0, -1, cell.Text, cell.Bold, cell.Italic, cell.Underlined, cell.Color);
        const Ink expected = inkOf(picture.grab().toImage());
        const Ink shown = inkOf(shownImage);
        if (std::abs(expected.first - shown.first) > 1 || std::abs(expected.last - shown.last) > 1 ||
            !covered(expected, shown) || !covered(shown, expected))
            return said + QStringLiteral("the editor shows %1 in %2, the column %3 in %4")
                              .arg(where(shown), box->font().family(), where(expected), face.family());
    }
    return QString();
}

} // namespace editorrow
