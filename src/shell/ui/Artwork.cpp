/*
 * Draws the program's pictures with QPainter, using sizes relative to the target rectangle so that
 * one routine serves every size. Artwork::icon wraps each picture in a VectorEngine, which calls
 * Artwork::paint whenever Qt asks for the icon at some size and pixel ratio. paint dispatches on
 * the picture to one draw function, and most of those first draw the shared rounded tile.
 * paintBackground and paintMenuFrame paint window backgrounds directly. Each public painter saves
 * and restores the painter state, so its pens, brushes and hints do not reach the caller.
 */
#include "shell/ui/Artwork.h"

#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <cmath>

namespace {
// Draws the picture at whatever size and scale the icon is asked for.
class VectorEngine : public QIconEngine
{
public:
    explicit VectorEngine(Artwork::Picture picture) : m_picture(picture) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        // Disabled icons are drawn at 40 % opacity, and the save/restore pair keeps that opacity
        // from reaching later painting on the same painter.
        if (mode == QIcon::Disabled) painter->setOpacity(0.4);
        Artwork::paint(*painter, QRectF(rect), m_picture);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The pixmap holds size × scale device pixels and carries the scale as its pixel ratio, so
        // painting in logical coordinates fills it: a 32×32 request at scale 2 gives 64×64 pixels
        // drawn through a 32×32 rect.
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    // QIcon copies its engine through clone(), and the copy needs only the picture.
    QIconEngine *clone() const override { return new VectorEngine(m_picture); }

private:
    Artwork::Picture m_picture;
};

// The pen width is 4.5 % of the size, for example 1.44 px at s = 32. Round joins and caps keep
// thick outlines from spiking at corners.
QPen outline(qreal s, const QColor &c = QColor(20, 40, 60))
{
    QPen pen(c, s * 0.045);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// A rounded tile behind every strip icon, so that they read as one family.
void tile(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom)
{
    // The inset (4 % on each side), corner radius (18 %) and border width (3 %) all scale with the
    // width.
    const qreal s = r.width();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    // The border is the bottom colour put through darker(140), one shade below the gradient's
    // foot.
    p.setPen(QPen(bottom.darker(140), s * 0.03));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(s * 0.04, s * 0.04, -s * 0.04, -s * 0.04), s * 0.18, s * 0.18);
}

void drawHelp(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    tile(p, r, QColor(90, 170, 255), QColor(20, 90, 200));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The glyph is 62 % of the width: 19 px for a 32 px icon, since int truncates 19.84.
    f.setPixelSize(int(s * 0.62));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

void drawDeleteTransaction(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    tile(p, r, QColor(255, 130, 120), QColor(190, 30, 30));
    const QPointF o = r.topLeft();
    // A ledger line struck out.
    p.setPen(QPen(QColor(255, 255, 255, 200), s * 0.06, Qt::SolidLine, Qt::RoundCap));
    // Three faint lines sit at 30, 50 and 70 % of the height, and a white cross is drawn over the
    // same span.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(o.x() + s * 0.22, o.y() + s * (0.3 + 0.2 * i)),
                   QPointF(o.x() + s * 0.78, o.y() + s * (0.3 + 0.2 * i)));
    p.setPen(QPen(Qt::white, s * 0.11, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(o.x() + s * 0.3, o.y() + s * 0.3), QPointF(o.x() + s * 0.7, o.y() + s * 0.7));
    p.drawLine(QPointF(o.x() + s * 0.7, o.y() + s * 0.3), QPointF(o.x() + s * 0.3, o.y() + s * 0.7));
}

void drawPassword(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    tile(p, r, QColor(255, 220, 120), QColor(210, 140, 20));
    const QPointF o = r.topLeft();
    p.setPen(outline(s));
    // Shackle
    p.setBrush(Qt::NoBrush);
    QPen shackle(QColor(70, 70, 80), s * 0.08);
    p.setPen(shackle);
    // Qt arc angles are in sixteenths of a degree, so sweeping 180*16 from 0 draws the upper half,
    // the shackle's bend. The two short lines below are its legs down into the body.
    p.drawArc(QRectF(o.x() + s * 0.32, o.y() + s * 0.16, s * 0.36, s * 0.4), 0, 180 * 16);
    p.drawLine(QPointF(o.x() + s * 0.32, o.y() + s * 0.36), QPointF(o.x() + s * 0.32, o.y() + s * 0.46));
    p.drawLine(QPointF(o.x() + s * 0.68, o.y() + s * 0.36), QPointF(o.x() + s * 0.68, o.y() + s * 0.46));
    // Body
    p.setPen(outline(s));
    p.setBrush(QColor(60, 60, 70));
    p.drawRoundedRect(QRectF(o.x() + s * 0.24, o.y() + s * 0.44, s * 0.52, s * 0.38), s * 0.06, s * 0.06);
    p.setBrush(QColor(255, 215, 80));
    p.setPen(Qt::NoPen);
    // The keyhole is a circle with a narrow slot below it, drawn without a pen so it reads as one
    // flat shape.
    p.drawEllipse(QPointF(o.x() + s * 0.5, o.y() + s * 0.6), s * 0.06, s * 0.06);
    p.drawRect(QRectF(o.x() + s * 0.48, o.y() + s * 0.6, s * 0.04, s * 0.12));
}

void drawSetup(QPainter &p, const QRectF &r)
{
    // Uses the shorter side, so the gear stays round and fits inside a non-square rect.
    const qreal s = std::min(r.width(), r.height());
    tile(p, r, QColor(170, 230, 170), QColor(40, 140, 60));
    const QPointF c = r.center();
    QPainterPath gear;
    const int teeth = 8;
    const qreal ro = s * 0.34, ri = s * 0.26;
    // 32 points at 11.25° steps alternate two on the outer radius and two on the inner one (i % 4
    // < 2), giving 8 flat-topped teeth.
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal a = i * M_PI * 2 / (teeth * 4);
        const qreal rad = (i % 4 < 2) ? ro : ri;
        const QPointF pt(c.x() + rad * std::cos(a), c.y() + rad * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    gear.addEllipse(c, s * 0.1, s * 0.1);
    // With odd-even filling, the inner circle added to the path becomes a hole.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(outline(s));
    p.setBrush(QColor(235, 240, 245));
    p.drawPath(gear);
}

void drawTransactions(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    tile(p, r, QColor(255, 190, 150), QColor(200, 80, 30));
    const QPointF o = r.topLeft();
    p.setPen(outline(s));
    // The coins stack upward with tops at 56, 44 and 32 % of the height, and each later coin
    // overlaps the one below it.
    for (int i = 0; i < 3; ++i) {
        const QRectF coin(o.x() + s * 0.2, o.y() + s * (0.56 - i * 0.12), s * 0.42, s * 0.2);
        p.setBrush(QColor(250, 210, 60));
        p.drawEllipse(coin);
    }
    // Arrows in and out
    QPen arrow(Qt::white, s * 0.07);
    arrow.setCapStyle(Qt::RoundCap);
    p.setPen(arrow);
    const qreal x = o.x() + s * 0.74;
    // Two arrows share one column: a shaft from 22 to 50 % with its head at the top, and one from
    // 56 to 80 % with its head at the bottom.
    p.drawLine(QPointF(x, o.y() + s * 0.22), QPointF(x, o.y() + s * 0.5));
    p.drawLine(QPointF(x - s * 0.08, o.y() + s * 0.3), QPointF(x, o.y() + s * 0.22));
    p.drawLine(QPointF(x + s * 0.08, o.y() + s * 0.3), QPointF(x, o.y() + s * 0.22));
    p.drawLine(QPointF(x, o.y() + s * 0.56), QPointF(x, o.y() + s * 0.8));
    p.drawLine(QPointF(x - s * 0.08, o.y() + s * 0.72), QPointF(x, o.y() + s * 0.8));
    p.drawLine(QPointF(x + s * 0.08, o.y() + s * 0.72), QPointF(x, o.y() + s * 0.8));
}

void drawReports(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    tile(p, r, QColor(210, 180, 255), QColor(110, 60, 190));
    const QPointF o = r.topLeft();
    p.setPen(outline(s));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(o.x() + s * 0.22, o.y() + s * 0.16, s * 0.56, s * 0.68));
    const QColor bars[] = {QColor(40, 160, 80), QColor(220, 60, 60), QColor(40, 110, 220)};
    const qreal heights[] = {0.3, 0.45, 0.22};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(bars[i]);
        const qreal h = s * heights[i];
        // The bars share a baseline at 76 % of the height. They rise by 30, 45 and 22 % of the
        // size and stand at x 30, 44 and 58 %.
        p.drawRect(QRectF(o.x() + s * (0.3 + i * 0.14), o.y() + s * 0.76 - h, s * 0.1, h));
    }
}

void drawBackup(QPainter &p, const QRectF &r)
{
    const qreal s = r.width();
    tile(p, r, QColor(160, 210, 230), QColor(30, 100, 140));
    const QPointF o = r.topLeft();
    p.setPen(outline(s));
    const qreal left = o.x() + s * 0.25, w = s * 0.5, eh = s * 0.16;
    // Drawn from the lowest cylinder (i = 2) upward, so each higher disk's top ellipse lies over
    // the one below it.
    for (int i = 2; i >= 0; --i) {
        const qreal top = o.y() + s * (0.2 + i * 0.17);
        QPainterPath body;
        body.moveTo(left, top + eh / 2);
        body.lineTo(left, top + eh / 2 + s * 0.17);
        // The arc sweeps 180° from the left side through the bottom, closing each body's lower
        // rim.
        body.arcTo(QRectF(left, top + s * 0.17, w, eh), 180, 180);
        body.lineTo(left + w, top + eh / 2);
        body.closeSubpath();
        p.setBrush(QColor(220, 225, 235));
        p.drawPath(body);
        p.setBrush(QColor(245, 248, 252));
        p.drawEllipse(QRectF(left, top, w, eh));
    }
}

void drawOnline(QPainter &p, const QRectF &r, bool selected)
{
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    // Only the selected globe gets a glow: opaque yellow out to 60 % of its radius, fading to
    // clear at the edge.
    if (selected) {
        QRadialGradient glow(c, s * 0.5);
        glow.setColorAt(0.6, QColor(255, 255, 160, 220));
        glow.setColorAt(1, QColor(255, 255, 160, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, s * 0.5, s * 0.5);
    }
    const qreal rad = s * 0.38;
    QRadialGradient sea(c - QPointF(rad * 0.3, rad * 0.3), rad * 1.4);
    sea.setColorAt(0, selected ? QColor(120, 200, 255) : QColor(90, 160, 230));
    sea.setColorAt(1, selected ? QColor(20, 90, 200) : QColor(20, 60, 150));
    p.setPen(outline(s, QColor(10, 30, 80)));
    p.setBrush(sea);
    p.drawEllipse(c, rad, rad);
    QPen grid(QColor(255, 255, 255, 190), s * 0.03);
    p.setPen(grid);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, rad * 0.45, rad);
    p.drawLine(QPointF(c.x(), c.y() - rad), QPointF(c.x(), c.y() + rad));
    p.drawLine(QPointF(c.x() - rad, c.y()), QPointF(c.x() + rad, c.y()));
    const qreal dy = rad * 0.5;
    // Each latitude line ends on the circle because its half-chord is √(r² − dy²); for r = 10 and
    // dy = 5 that is about 8.66.
    const qreal half = std::sqrt(rad * rad - dy * dy);
    p.drawLine(QPointF(c.x() - half, c.y() - dy), QPointF(c.x() + half, c.y() - dy));
    p.drawLine(QPointF(c.x() - half, c.y() + dy), QPointF(c.x() + half, c.y() + dy));
}

void drawWait(QPainter &p, const QRectF &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(230, 250, 255));
    g.setColorAt(1, QColor(150, 220, 235));
    p.fillRect(r, g);
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    // Eight dots sit at 45° steps on a ring whose radius is 25 % of the shorter side. Their alpha
    // grows 60, 84 … 228, so the ring fades round in one direction.
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 90, 160, 60 + i * 24));
        p.drawEllipse(QPointF(c.x() + s * 0.25 * std::cos(a), c.y() + s * 0.25 * std::sin(a)), s * 0.05,
                      s * 0.05);
    }
}
} // namespace

QIcon Artwork::icon(Picture picture)
{
    // Each icon is made on first request and returned as the same QIcon afterwards, so its
    // cacheKey identifies the picture.
    static QHash<int, QIcon> icons;
    auto it = icons.find(int(picture));
    if (it == icons.end()) it = icons.insert(int(picture), QIcon(new VectorEngine(picture)));
    return it.value();
}

void Artwork::paint(QPainter &painter, const QRectF &rect, Picture picture)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The switch has no default, so a Picture value not listed here draws nothing.
    switch (picture) {
    case Picture::Help:
        drawHelp(painter, rect);
        break;
    case Picture::Password:
        drawPassword(painter, rect);
        break;
    case Picture::Setup:
        drawSetup(painter, rect);
        break;
    case Picture::Transactions:
        drawTransactions(painter, rect);
        break;
    case Picture::Reports:
        drawReports(painter, rect);
        break;
    case Picture::Backup:
        drawBackup(painter, rect);
        break;
    case Picture::OnlineNotSelected:
        drawOnline(painter, rect, false);
        break;
    case Picture::OnlineSelected:
        drawOnline(painter, rect, true);
        break;
    case Picture::Wait:
        drawWait(painter, rect);
        break;
    case Picture::DeleteTransaction:
        drawDeleteTransaction(painter, rect);
        break;
    }
    painter.restore();
}

void Artwork::paintBackground(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The background colour is cyan; the picture softens it towards the bottom right.
    QLinearGradient g(rect.topLeft(), rect.bottomRight());
    g.setColorAt(0, QColor(0, 255, 255));
    g.setColorAt(0.55, QColor(120, 235, 240));
    g.setColorAt(1, QColor(200, 245, 250));
    painter.fillRect(rect, g);
    // Faint rising bars, a quiet nod to what the program is about.
    painter.setPen(Qt::NoPen);
    const qreal w = rect.width(), h = rect.height();
    const int bars = 9;
    for (int i = 0; i < bars; ++i) {
        // Nine bars grow by 6 % of the height each, from 12 % to 60 %. They start at 30 % of the
        // width and step 1.4 bar widths (7 %), so the last one starts at 86 %.
        const qreal bh = h * (0.12 + 0.06 * i);
        const qreal bw = w * 0.05;
        const qreal x = rect.left() + w * 0.3 + i * bw * 1.4;
        painter.setBrush(QColor(255, 255, 255, 55));
        painter.drawRoundedRect(QRectF(x, rect.bottom() - bh, bw, bh), bw * 0.2, bw * 0.2);
    }
    // The line width follows the height but never drops below 1.5 px.
    QPen line(QColor(0, 120, 140, 70), std::max<qreal>(1.5, h * 0.006));
    line.setCapStyle(Qt::RoundCap);
    painter.setPen(line);
    QPainterPath trend;
    // The trend runs from 28 % of the width near the bottom up to 98 % of the width at 70 % of the
    // height, above the bars.
    trend.moveTo(rect.left() + w * 0.28, rect.bottom() - h * 0.18);
    trend.cubicTo(rect.left() + w * 0.5, rect.bottom() - h * 0.25, rect.left() + w * 0.7,
                  rect.bottom() - h * 0.5, rect.left() + w * 0.98, rect.bottom() - h * 0.7);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trend);
    painter.restore();
}

void Artwork::paintMenuFrame(QPainter &painter, const QRectF &rect)
{
    painter.save();
    QLinearGradient g(rect.topLeft(), rect.topRight());
    g.setColorAt(0, QColor(0, 90, 110));
    g.setColorAt(1, QColor(0, 140, 160));
    painter.fillRect(rect, g);
    painter.setPen(QPen(QColor(0, 60, 75), 1));
    // The line is offset by half a pixel so the 1 px edge falls on a pixel centre inside the rect
    // instead of straddling its right boundary.
    painter.drawLine(rect.topRight() - QPointF(0.5, 0), rect.bottomRight() - QPointF(0.5, 0));
    painter.restore();
}
