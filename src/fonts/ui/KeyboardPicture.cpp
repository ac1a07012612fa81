/*
 * Draws a 266 by 90 pixel picture on a light grey ground showing the four rows of keyRows(), each
 * row indented as on a keyboard. Each key is a white rounded box with a grey edge, labelled with
 * the upper-cased letter that KeyboardLayouts::letter gives for the family and that key. The key
 * size comes from the widest row, so that every row fits.
 */
#include "fonts/ui/KeyboardPicture.h"

#include "fonts/KeyboardLayouts.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int Width = 266;
constexpr int Height = 90;
constexpr int RowCount = 4;
// How far each row starts to the right, in key widths, as on a real keyboard.
constexpr double RowIndent[RowCount] = {0, 0.5, 0.75, 1.25};
} // namespace

const QStringList &KeyboardPicture::keyRows()
{
    static const QStringList rows{QStringLiteral("`1234567890-="), QStringLiteral("qwertyuiop[]\\"),
                                  QStringLiteral("asdfghjkl;'"), QStringLiteral("zxcvbnm,./")};
    return rows;
}

QPixmap KeyboardPicture::draw(const QString &family)
{
    QPixmap picture(Width, Height);
    picture.fill(QColor(224, 224, 224));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    painter.setFont(font);

    // The widest row, counting its indent, sets the key width. Rows of 13, 13.5, 11.75 and 11.25
    // keys give 13.5, so a key is 264 / 13.5, about 19.6 pixels wide, and 88 / 4 = 22 pixels high.
    double across = 0;
    for (int row = 0; row < RowCount; ++row)
        across = std::max(across, RowIndent[row] + keyRows().at(row).size());
    const double keyWidth = (Width - 2.0) / across;
    const double keyHeight = (Height - 2.0) / RowCount;
    for (int row = 0; row < RowCount; ++row) {
        const QString keys = keyRows().at(row);
        for (int i = 0; i < keys.size(); ++i) {
            const QRectF key(1 + (RowIndent[row] + i) * keyWidth, 1 + row * keyHeight, keyWidth - 2,
                             keyHeight - 2);
            painter.setPen(QColor(128, 128, 128));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(key, 2, 2);
            painter.setPen(Qt::black);
            painter.drawText(key, Qt::AlignCenter, KeyboardLayouts::letter(family, keys.at(i)).toUpper());
        }
    }
    return picture;
}
