#pragma once

#include <QRect>

// Window and control sizes are given in twips; 15 twips make a pixel at 96 dots per inch.
namespace twips {
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

constexpr QRect rect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}
} // namespace twips
