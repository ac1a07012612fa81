/*
 * Finds the pixel widths of a column's texts with few real measurements, by caching widths per
 * shape. A shape is the string of a text's character classes: characters of equal advance share a
 * class, and each character takes 4 bits of a 64-bit key. Each class also carries a bound, an
 * upper estimate of its advance in 64ths, so a text's summed bound can rule it out as narrower
 * than a known width without measuring it. Found widths are kept in an open-addressed table.
 * widest merges Tally counts gathered by tally after prepare, and walks the shapes from the
 * largest bound down; texts with a character of no class, or too long for a shape, are measured
 * directly.
 */
#include "grid/ShapeWidths.h"

#include "grid/TextMeasure.h"

#include <algorithm>
#include <cmath>

namespace {
// The first slot of `shape` in a table of mask + 1 slots, open addressing: shapes that differ
// only in their last characters still spread.
size_t firstSlot(quint64 shape, size_t mask)
{
    // The multiplication carries the low bits, where the last characters sit, up into the bits
    // taken.
    return size_t(shape * 0x9E3779B97F4A7C15ull >> 40) & mask;
}
} // namespace

quint8 ShapeWidths::classOf(char16_t c)
{
    // known is a reference into the cache, so every return below also records the class.
    quint8 &known = m_classOf[c];
    const std::optional<qreal> advance = m_measure->summedAdvance(m_column, c);
    known = Alone;
    // A character whose advance is missing, not finite, negative or huge stays Alone, and any text
    // that holds it is measured directly.
    if (!advance || !std::isfinite(*advance) || *advance < 0 || *advance > 1e6) return known;
    // Characters of the same advance share a class: in most fonts, all the digits.
    for (int k = 1; k <= m_classes; ++k) {
        if (m_advance[size_t(k)] == *advance) return known = quint8(k);
    }
    // Once all Classes classes are taken, a new advance leaves the character Alone.
    if (m_classes == Classes) return known;
    ++m_classes;
    m_advance[size_t(m_classes)] = *advance;
    // The bound rounds the advance up to 64ths and adds one: an advance of 7 gives 449.
    m_bound[size_t(m_classes)] = quint64(std::ceil(*advance * 64)) + 1;
    return known = quint8(m_classes);
}

int ShapeWidths::measured(const QString &text)
{
    return m_measure->width(m_column, text);
}

std::optional<int> ShapeWidths::keptWidth(quint64 shape) const
{
    const size_t mask = m_shapes.size() - 1;
    for (size_t i = firstSlot(shape, mask);; i = (i + 1) & mask) {
        // Probing stops at the shape or at an empty slot, marked by a zero key; the table is kept
        // at most half full, so an empty slot is always reached.
        if (m_shapes[i].first == shape) return m_shapes[i].second;
        if (m_shapes[i].first == 0) return std::nullopt;
    }
}

void ShapeWidths::keepWidth(quint64 shape, int width)
{
    // Beyond KeptShapes entries, new widths are not kept.
    if (m_keptShapes >= KeptShapes) return;
    // The table doubles before it would pass half full; the old entries go back in through this
    // same function, with the count rebuilt from zero.
    if (2 * (m_keptShapes + 1) > m_shapes.size()) {
        std::vector<std::pair<quint64, int>> old(m_shapes.size() * 2);
        old.swap(m_shapes);
        m_keptShapes = 0;
        for (const auto &[kept, w] : old)
            if (kept) keepWidth(kept, w);
    }
    const size_t mask = m_shapes.size() - 1;
    size_t i = firstSlot(shape, mask);
    while (m_shapes[i].first != 0)
        i = (i + 1) & mask;
    m_shapes[i] = {shape, width};
    ++m_keptShapes;
}

void ShapeWidths::lookUpFigures()
{
    m_figuresLooked = true;
    m_figures = true;
    // The 14 characters from ',' to '9': the comma, the minus sign, the full stop, the slash and
    // the digits.
    for (char16_t c = u','; c <= u'9'; ++c) {
        const quint8 k = classOf(c);
        // The figure path is used only if every one of these characters has a class.
        m_figures = m_figures && k != Alone;
        m_figureClass[size_t(c - u',')] = k;
    }
}

std::optional<int> ShapeWidths::widthOfShape(const QString &text, quint64 shape, quint64 bound, int least)
{
    // The bound over 64, rounded up, is the most this text can measure; below least it cannot be
    // the widest, so it is not measured.
    if (qint64((bound + 63) / 64) < least) return std::nullopt;
    // Texts of one shape often follow one another, such as the balances of a month.
    if (shape == m_lastShape) return m_lastWidth;
    std::optional<int> width = keptWidth(shape);
    if (!width) {
        width = measured(text);
        keepWidth(shape, *width);
    }
    m_lastShape = shape;
    m_lastWidth = *width;
    return width;
}

std::optional<int> ShapeWidths::widthFrom(const QString &text, int least)
{
    if (!m_figuresLooked) [[unlikely]]
        lookUpFigures();
    quint64 shape = 0;
    quint64 bound = 0;
    if (figureShape(text, &shape, &bound)) return widthOfShape(text, shape, bound, least);
    // classShape resets shape and bound, so what a failed figureShape left in them does no harm. A
    // character with no class means no shape, and the text is measured.
    if (!classShape(text, &shape, &bound)) return measured(text);
    // A longer text has pushed its first characters out of the 64-bit shape, so only its bound is
    // used, to skip it; otherwise it is measured without keeping the width.
    if (text.size() > ShapeLength) {
        if (qint64((bound + 63) / 64) < least) return std::nullopt;
        return measured(text);
    }
    return widthOfShape(text, shape, bound, least);
}

void ShapeWidths::Tally::add(quint64 shape, quint64 bound, const QString *text, qint64 count)
{
    // Texts of one shape often follow one another, such as the balances of a month.
    if (m_last >= 0 && m_shapes[size_t(m_last)].shape == shape) {
        m_shapes[size_t(m_last)].count += count;
        return;
    }
    // m_slots holds indices into m_shapes, with -1 for an empty slot.
    size_t mask = m_slots.size() - 1;
    size_t i = firstSlot(shape, mask);
    for (; m_slots[i] >= 0; i = (i + 1) & mask) {
        Shape &known = m_shapes[size_t(m_slots[i])];
        if (known.shape == shape) {
            known.count += count;
            m_last = m_slots[i];
            return;
        }
    }
    m_last = qint32(m_shapes.size());
    m_shapes.push_back({shape, bound, count, text});
    // While at most half the slots are in use, the new shape takes the empty slot the probe ended
    // on; otherwise the slots double and every shape, the new one included, is placed again.
    if (2 * m_shapes.size() <= m_slots.size()) {
        m_slots[i] = qint32(m_shapes.size() - 1);
        return;
    }
    m_slots.assign(m_slots.size() * 2, -1);
    mask = m_slots.size() - 1;
    for (size_t k = 0; k < m_shapes.size(); ++k) {
        size_t j = firstSlot(m_shapes[k].shape, mask);
        while (m_slots[j] >= 0)
            j = (j + 1) & mask;
        m_slots[j] = qint32(k);
    }
}

void ShapeWidths::prepare()
{
    // tally does not look up the figures itself, so prepare must run before it.
    if (!m_figuresLooked) lookUpFigures();
}

void ShapeWidths::tally(const QString &text, Tally &into)
{
    quint64 shape = 0;
    quint64 bound = 0;
    // The figure shape is tried first, and only short texts get a class shape. The others are kept
    // as pointers, so the texts must outlive the tally.
    if (figureShape(text, &shape, &bound) || (text.size() <= ShapeLength && classShape(text, &shape, &bound)))
        into.add(shape, bound, &text, 1);
    else
        into.others.push_back(&text);
}

bool ShapeWidths::classShape(const QString &text, quint64 *shape, quint64 *bound)
{
    const char16_t *c = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    *shape = 0;
    *bound = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Characters at or above Looked have no cache slot and count as Alone.
        quint8 k = c[i] < Looked ? m_classOf[c[i]] : Alone;
        if (k == Unknown) [[unlikely]]
            k = classOf(c[i]);
        // A character of no class ends the shape.
        if (k == Alone) return false;
        *shape = *shape << 4 | k;
        *bound += m_bound[k];
    }
    return true;
}

bool ShapeWidths::figureShape(const QString &text, quint64 *shape, quint64 *bound) const
{
    const char16_t *c = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    if (!m_figures || n > ShapeLength) return false;
    // Amounts and dates: their characters' classes from a table of 14, with no branch.
    bool others = false;
    for (qsizetype i = 0; i < n; ++i) {
        // Characters below ',' wrap round to large unsigned values, so they too fail the figure
        // test.
        const unsigned figure = unsigned(c[i] - u',');
        others |= figure >= Figures;
        // The modulo keeps every index inside the table; for a text with other characters, the
        // shape built here is discarded through the result.
        const quint8 k = m_figureClass[figure % m_figureClass.size()];
        *shape = *shape << 4 | k;
        *bound += m_bound[k];
    }
    return !others;
}

std::pair<int, qint64> ShapeWidths::widest(std::span<const Tally> tallies)
{
    Tally all;
    for (const Tally &tally : tallies)
        for (const Tally::Shape &shape : tally.shapes())
            all.add(shape.shape, shape.bound, shape.text, shape.count);
    std::vector<Tally::Shape> shapes = all.shapes();
    // With the largest bound first, once the current widest rules out one shape, it rules out
    // every later one too.
    std::sort(shapes.begin(), shapes.end(),
              [](const Tally::Shape &a, const Tally::Shape &b) { return a.bound > b.bound; });
    int widest = 0;
    qint64 count = 0;
    // A wider width restarts the count and an equal width adds its texts, so count ends as the
    // number of texts that reach the widest width.
    auto take = [&](int width, qint64 texts) {
        if (width > widest) {
            widest = width;
            count = 0;
        }
        if (width == widest) count += texts;
    };
    for (const Tally::Shape &shape : shapes) {
        // widest is passed as least, so a shape that cannot reach it comes back empty.
        const std::optional<int> width = widthOfShape(*shape.text, shape.shape, shape.bound, widest);
        // Every shape after it is bounded lower still.
        if (!width) break;
        take(*width, shape.count);
    }
    // Texts with no shape are checked last, against the widest width found so far; those holding a
    // character of no class are measured whatever their width.
    for (const Tally &tally : tallies)
        for (const QString *text : tally.others)
            if (const std::optional<int> width = widthFrom(*text, widest)) take(*width, 1);
    return {widest, count};
}
