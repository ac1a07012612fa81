#pragma once

#include <QRect>
#include <QSize>

// Window and control sizes are given in twips; 15 twips make a pixel at 96 dots per inch.
namespace twips {
constexpr int PerPixel = 15;

constexpr int px(int twips)
{
    return (twips + PerPixel / 2) / PerPixel;
}

constexpr QSize size(QSize twips)
{
    return QSize(px(twips.width()), px(twips.height()));
}

constexpr QRect rect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}
} // namespace twips
