#pragma once

#include <QString>

// How wide a view draws the texts of a grid's columns, for the widest widths that the grid keeps
// (List::widestTexts).
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    // What the widths of column `column` depend on, such as the font: widths kept under another
    // key are measured again.
    virtual QString key(int column) = 0;
    // The width of `text` in column `column`, in whole pixels.
    virtual int width(int column, const QString &text) = 0;
};
