#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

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
    // The advance of `c` in column `column`, for a character that neither kerning nor shaping nor
    // another font touches: a text made only of such characters is exactly as wide as their
    // advances summed in order and rounded up, so that texts whose characters advance alike are
    // as wide as each other. Nothing for any other character: a text with one is measured.
    virtual std::optional<qreal> summedAdvance(int column, char16_t c)
    {
        Q_UNUSED(column);
        Q_UNUSED(c);
        return std::nullopt;
    }
};
