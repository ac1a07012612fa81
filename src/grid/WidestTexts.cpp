/*
 * Keeps, per column and per measure key, the widest width and how many texts reach it, and brings
 * it up to date when asked. note() queues the texts that came and left for every key of a kept
 * column, widest() measures only those queues, and keep() stores a result measured over the whole
 * column. The bits of m_kept mark which of the 64 columns hold any key, so changed() costs one
 * test for any other column.
 */
#include "grid/WidestTexts.h"

#include "grid/TextMeasure.h"

#include <algorithm>

void WidestTexts::note(int column, const QString &before, const QString &after)
{
    for (Kept &kept : m_columns[size_t(column)]) {
        if (!kept.used) continue;
        // A key whose queues have reached the limit is dropped instead of queued further, and the
        // next ask measures the column whole.
        if (kept.came.size() + kept.left.size() >= WaitingLimit) {
            forget(column, kept);
            continue;
        }
        if (!before.isEmpty()) kept.left.push_back(before);
        if (!after.isEmpty()) kept.came.push_back(after);
    }
}

void WidestTexts::forget(int column)
{
    if (!keeps(column)) return;
    m_kept &= ~(quint64(1) << column);
    m_columns[size_t(column)] = Column();
}

void WidestTexts::forget(int column, Kept &kept)
{
    kept = Kept();
    const Column &all = m_columns[size_t(column)];
    if (std::none_of(all.begin(), all.end(), [](const Kept &k) { return k.used; }))
        m_kept &= ~(quint64(1) << column);
}

WidestTexts::Kept *WidestTexts::keptUnder(Column &column, const QString &key)
{
    const auto found =
        std::find_if(column.begin(), column.end(), [&](const Kept &k) { return k.used && k.key == key; });
    return found == column.end() ? nullptr : &*found;
}

void WidestTexts::forgetAll()
{
    if (!m_kept) return;
    m_kept = 0;
    m_columns.clear();
}

std::optional<int> WidestTexts::widest(int column, TextMeasure &measure)
{
    if (!keeps(column)) return std::nullopt;
    Kept *found = keptUnder(m_columns[size_t(column)], measure.key(column));
    if (!found) return std::nullopt;
    Kept &kept = *found;
    kept.asked = ++m_asks;
    int widest = kept.widest;
    qint64 count = kept.count;
    for (const QString &text : kept.came) {
        const int width = measure.width(column, text);
        if (width > widest) {
            widest = width;
            count = 0;
        }
        if (width == widest) ++count;
    }
    // Every text that left was there before it left, so none is wider than the widest.
    for (const QString &text : kept.left) {
        const int width = measure.width(column, text);
        if (width > widest) {
            forget(column, kept);
            return std::nullopt;
        }
        // Each text that left at exactly the widest width takes one off the count. For example,
        // widest 120 counted 2: a text of 130 comes, giving 130 counted 1, and a text of 120 that
        // leaves then changes nothing.
        if (width == widest) --count;
    }
    kept.came.clear();
    kept.left.clear();
    // Every text at the kept width has left, so some narrower text is now widest, and only a
    // measure of the whole column can say which.
    if (widest > 0 && count <= 0) {
        forget(column, kept);
        return std::nullopt;
    }
    kept.widest = widest;
    kept.count = count;
    return widest;
}

void WidestTexts::keep(int column, const QString &key, int widest, qint64 count)
{
    // Only columns 0 to 63 have a bit in m_kept; any other column is silently not kept.
    if (column < 0 || column >= 64) return;
    if (m_columns.size() <= size_t(column)) m_columns.resize(size_t(column) + 1);
    Column &all = m_columns[size_t(column)];
    // The same key's place, else a free one, else the one asked for least lately.
    Kept *place = keptUnder(all, key);
    if (!place)
        place = &*std::min_element(all.begin(), all.end(), [](const Kept &a, const Kept &b) {
            // Free places rank 0 and used ones their ask number plus one, so any free place wins
            // over a used one, and among used ones the smallest ask number wins.
            return (a.used ? a.asked + 1 : 0) < (b.used ? b.asked + 1 : 0);
        });
    *place = Kept{true, key, widest, count, ++m_asks, {}, {}};
    m_kept |= quint64(1) << column;
}
