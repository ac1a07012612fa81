#pragma once

#include <QColor>
#include <QtGlobal>

// The grid's colour scheme. Colours are kept the way the grid stores them: 32-bit values in
// blue-green-red order (0x00BBGGRR); toQColor turns one into a Qt colour for painting.
namespace gridcolors {

constexpr qint32 ControlBack = 0xFFFFC0; // cell background
constexpr qint32 CellText = 0x404040;    // template column text and header label text
constexpr qint32 HeaderLabelBack = 0xE0E0E0;
constexpr qint32 GridAreaText = 0xFFFFFF; // blanks the gaps below the last row
constexpr qint32 SplitterBack = 0x7E511F;
constexpr qint32 ButtonBack = 0xD4D4D4;
constexpr qint32 RowNumberInk = 0x3E280F;
constexpr qint32 BorderColorValue = 0xE3C1AA;
constexpr qint32 ScrollForeColorValue = 0xD4D4D4;
constexpr qint32 HeaderBackColorValue = 0xD4D4D4;

// Per channel (weight x first + (255 - weight) x second) / 255, rounded: the weight is the
// first colour's share in 255ths. A system colour (high bit set) is taken at its present value.
qint32 blendColor(qint32 first, qint32 second, int weight);

// The row numbers' ink: blendColor(RowNumberInk, BorderColorValue, 180) = 0x6F553D.
qint32 rowNumberColor();

QColor toQColor(qint32 bgr);
qint32 fromQColor(const QColor &color);

} // namespace gridcolors
