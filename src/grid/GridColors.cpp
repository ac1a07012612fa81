#include "grid/GridColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace gridcolors {

namespace {

// A system colour is 0x80000000 + the index of a display element; the few a grid could be given
// are mapped onto the palette roles that play the same part.
qint32 translate(qint32 colour)
{
    if ((quint32(colour) & 0x80000000u) == 0) return colour;
    const int index = colour & 0xFF;
    QPalette::ColorRole role = QPalette::Window;
    switch (index) {
    case 5:
        role = QPalette::Base;
        break; // window background
    case 8:
        role = QPalette::WindowText;
        break; // window text
    case 13:
        role = QPalette::Highlight;
        break;
    case 14:
        role = QPalette::HighlightedText;
        break;
    case 15:
        role = QPalette::Button;
        break; // button face
    case 18:
        role = QPalette::ButtonText;
        break;
    default:
        role = QPalette::Window;
        break;
    }
    const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
    return fromQColor(palette.color(role));
}

} // namespace

qint32 blendColor(qint32 first, qint32 second, int weight)
{
    const qint32 a = translate(first);
    const qint32 b = translate(second);
    qint32 result = a & qint32(0xFF000000);
    for (int shift = 0; shift <= 16; shift += 8) {
        const int ca = (a >> shift) & 0xFF;
        const int cb = (b >> shift) & 0xFF;
        const double mixed = (double(255 - weight) * cb + double(weight) * ca) / 255.0;
        result |= qint32(std::lround(mixed) & 0xFF) << shift;
    }
    return result;
}

qint32 rowNumberColor()
{
    return blendColor(RowNumberInk, BorderColorValue, 180);
}

QColor toQColor(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

qint32 fromQColor(const QColor &color)
{
    return qint32(color.red()) | (qint32(color.green()) << 8) | (qint32(color.blue()) << 16);
}

} // namespace gridcolors
