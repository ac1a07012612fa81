#include "grid/WidestTexts.h"

#include "grid/TextMeasure.h"

void WidestTexts::note(int column, const QString &before, const QString &after)
{
    Kept &kept = m_columns[size_t(column)];
    if (kept.came.size() + kept.left.size() >= WaitingLimit) {
        forget(column);
        return;
    }
    if (!before.isEmpty()) kept.left.push_back(before);
    if (!after.isEmpty()) kept.came.push_back(after);
}

void WidestTexts::forget(int column)
{
    if (!keeps(column)) return;
    m_kept &= ~(quint64(1) << column);
    m_columns[size_t(column)] = Kept();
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
    Kept &kept = m_columns[size_t(column)];
    if (kept.key != measure.key(column)) {
        forget(column);
        return std::nullopt;
    }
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
            forget(column);
            return std::nullopt;
        }
        if (width == widest) --count;
    }
    kept.came.clear();
    kept.left.clear();
    if (widest > 0 && count <= 0) {
        forget(column);
        return std::nullopt;
    }
    kept.widest = widest;
    kept.count = count;
    return widest;
}

void WidestTexts::keep(int column, const QString &key, int widest, qint64 count)
{
    if (column < 0 || column >= 64) return;
    if (m_columns.size() <= size_t(column)) m_columns.resize(size_t(column) + 1);
    m_columns[size_t(column)] = Kept{key, widest, count, {}, {}};
    m_kept |= quint64(1) << column;
}
