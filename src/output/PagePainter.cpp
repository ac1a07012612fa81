#include "output/PagePainter.h"

#include "output/PrintLayout.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double twipsPerInch = 1440.0;
constexpr double twipsPerPoint = 20.0;
// Text sits a pixel and a half inside the label, as on the screen.
constexpr int textInset = 23;
// Bordered cells side by side share one border: each reaches this far under the next.
constexpr int borderWidth = 15;

// A face the system lacks prints in the page's own Arial, never in whatever the font matcher
// picks; the answer is kept, since a page asks it for every cell.
QString installedFamily(const QString &family)
{
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it == known.constEnd()) it = known.insert(family, QFontDatabase::hasFamily(family));
    return *it ? family : PrintLayout::arial();
}

QFont labelFont(const PageLabel &l)
{
    QFont font(installedFamily(l.family));
    // Painter units are twips here, so the size is given in them.
    font.setPixelSize(std::max(1, int(std::lround(l.pointSize * twipsPerPoint))));
    font.setBold(l.bold);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// `font` made smaller until `text` takes no more than `width` twips: an amount cut at the cell's
// edge would read as another amount.
QFont fitted(const QFont &font, const QString &text, int width)
{
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= width || width <= 0) return font;
    QFont smaller = font;
    int size = std::max(1, int(std::floor(font.pixelSize() * width / advance)));
    smaller.setPixelSize(size);
    while (size > 1 && QFontMetricsF(smaller).horizontalAdvance(text) > width)
        smaller.setPixelSize(--size);
    return smaller;
}
} // namespace

namespace PagePainter {

void paint(QPainter &painter, const PrintLayout &layout)
{
    QPaintDevice *device = painter.device();
    // What reaches the paper is what the labels cover, not the window's designed size.
    QRect extent(0, 0, 1, 1);
    for (const PageLabel &l : layout.labels())
        if (l.visible) extent = extent.united(l.place);
    const double pageWidth = device ? device->width() : extent.width();
    const double pageHeight = device ? device->height() : extent.height();
    double scaleX = device ? device->logicalDpiX() / twipsPerInch : 1.0;
    double scaleY = device ? device->logicalDpiY() / twipsPerInch : 1.0;
    const double fit =
        std::min({1.0, pageWidth / (extent.right() * scaleX), pageHeight / (extent.bottom() * scaleY)});
    scaleX *= fit;
    scaleY *= fit;

    painter.save();
    painter.scale(scaleX, scaleY);
    painter.fillRect(extent, layout.background());
    QPen border(Qt::black);
    border.setWidth(borderWidth);
    QHash<QString, QFont> fonts;
    for (const PageLabel &l : layout.labels()) {
        if (!l.visible) continue;
        if (l.opaque) painter.fillRect(l.place, l.background);
        if (l.border) {
            painter.setPen(border);
            painter.setBrush(Qt::NoBrush);
            // The border lies inside the label, so neighbouring cells share theirs.
            painter.drawRect(l.place.adjusted(7, 7, -8, -8));
        }
        if (l.caption.isEmpty()) continue;
        const QString key =
            l.family + QLatin1Char('/') + QString::number(l.pointSize) + (l.bold ? u'b' : u'r');
        auto f = fonts.constFind(key);
        if (f == fonts.constEnd()) f = fonts.insert(key, labelFont(l));
        QRect textRect = l.place.adjusted(textInset, l.border ? textInset : 0, -textInset, 0);
        if (l.shrinkToFit) {
            // A text made smaller fills its cell: it keeps its inset from where the next cell
            // begins, under the border they share, as the next cell's text keeps its own.
            // Fitted to the cell's own end, it would run into that text.
            const QFont font = fitted(*f, l.caption, textRect.width() - (l.border ? borderWidth : 0));
            // On the line of its row's other cells.
            textRect.translate(0,
                               int(std::lround(QFontMetricsF(*f).ascent() - QFontMetricsF(font).ascent())));
            painter.setFont(font);
        } else {
            painter.setFont(*f);
        }
        painter.setPen(l.foreground);
        painter.drawText(textRect, int(l.alignment | Qt::AlignTop | Qt::TextSingleLine), l.caption);
    }
    painter.restore();
}

} // namespace PagePainter
