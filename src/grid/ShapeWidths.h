#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class TextMeasure;

// The widths of the texts of one column, as `measure` gives them, measuring only the texts that
// can reach a given width, and each shape of text once. Amounts and dates are made of a few
// characters, and in most fonts every digit has the same advance: a column of a million amounts
// holds only a few dozen shapes, and only its longest can be the widest.
//
// It stays exact for any measure. Only characters whose advances the measure declares to add up
// (TextMeasure::summedAdvance) enter a bound or a shape; a text with any other character is
// measured. Two texts whose characters have the same advances one by one are then as wide as
// each other, and none is wider than the sum of its advances rounded up.
class ShapeWidths
{
public:
    ShapeWidths(TextMeasure &measure, int column) : m_measure(&measure), m_column(column) {}

    // The width of `text` as the measure gives it; nothing when the text is surely narrower than
    // `least`, and then it is not measured.
    std::optional<int> widthFrom(const QString &text, int least);

    // What a walk over texts gathers without measuring any, so that one walk over a grid's rows
    // serves several columns: how many texts of each shape of figures (amounts, dates) it met,
    // and the other texts.
    class Tally
    {
    public:
        struct Shape
        {
            quint64 shape;
            quint64 bound;
            qint64 count;
            const QString *text; // one text of the shape
        };
        void add(quint64 shape, quint64 bound, const QString *text, qint64 count);
        const std::vector<Shape> &shapes() const { return m_shapes; }
        std::vector<const QString *> others;

    private:
        std::vector<Shape> m_shapes;
        std::vector<qint32> m_slots = std::vector<qint32>(256, -1); // open addressing into m_shapes
        qint32 m_last = -1;                                         // the shape added last
    };
    // Looks up what tally() reads; before any tally().
    void prepare();
    // Counts `text`, which must outlive `into`, by its shape when it has one (a date written
    // with the month's name has one as well as an amount). Measures nothing.
    void tally(const QString &text, Tally &into);
    // The widest width of the texts counted in `tallies`, and how many are that wide; measures
    // a text of each shape that can reach the widest, and the other texts one by one.
    std::pair<int, qint64> widest(std::span<const Tally> tallies);

private:
    // Characters past this are not looked up: a text with one is measured.
    static constexpr char16_t Looked = 0x530;
    // A shape is a class per character, 4 bits each, in 64 bits.
    static constexpr int ShapeLength = 16;
    static constexpr int Classes = 15;
    static constexpr quint8 Unknown = 0;
    static constexpr quint8 Alone = 0xFF; // a character whose text must be measured
    // Past this many shapes kept, a shape that is not kept is measured and not kept.
    static constexpr size_t KeptShapes = size_t(1) << 16;

    quint8 classOf(char16_t c);
    int measured(const QString &text);
    std::optional<int> keptWidth(quint64 shape) const;
    void keepWidth(quint64 shape, int width);

    // The classes of the characters from ',' to '9' (the digits, the point, the comma, the minus
    // and the slash: amounts and dates), and whether each has a summed advance.
    void lookUpFigures();
    // The shape and bound of `text` (both starting at 0) when it is made of figures alone and
    // short enough for a shape; false for any other text, which the classes of all characters
    // take, or which is measured.
    bool figureShape(const QString &text, quint64 *shape, quint64 *bound) const;
    // The same from the classes of any text's characters, looking up those it meets first; false
    // where one has no summed advance, and the text is measured. A text longer than a shape keeps
    // only its last characters in `shape`, but all of them in `bound`.
    bool classShape(const QString &text, quint64 *shape, quint64 *bound);
    // The width of `text`, whose characters are all in classes, from the width kept for its
    // shape; nothing when its bound is below `least`.
    std::optional<int> widthOfShape(const QString &text, quint64 shape, quint64 bound, int least);

    TextMeasure *m_measure;
    int m_column;
    static constexpr unsigned Figures = u'9' - u',' + 1;
    bool m_figuresLooked = false;
    bool m_figures = false;
    std::array<quint8, 16> m_figureClass{};
    quint64 m_lastShape = 0;
    int m_lastWidth = 0;
    std::vector<quint8> m_classOf = std::vector<quint8>(Looked, Unknown);
    // Each class's advance, and in 1/64 pixel rounded up with one to spare: summed, a bound
    // that rounding in the measure's own sum cannot pass.
    std::array<qreal, Classes + 1> m_advance{};
    std::array<quint64, Classes + 1> m_bound{};
    int m_classes = 0;
    // Open addressing, 0 for a free slot (no shape is 0).
    std::vector<std::pair<quint64, int>> m_shapes = std::vector<std::pair<quint64, int>>(64);
    size_t m_keptShapes = 0;
};
