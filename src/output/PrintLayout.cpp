/*
 * Keeps a layout's labels in a vector, in the order they were added, and finds one by name through
 * a hash from name to vector index; printLine only passes text on to the watcher, when one is set.
 */
#include "output/PrintLayout.h"

#include <QtGlobal>

PrintLayout::PrintLayout(const QString &name, const QSize &sizeTwips, const QColor &background)
    : m_name(name), m_size(sizeTwips), m_background(background)
{
}

QString PrintLayout::arial()
{
    return QStringLiteral("Liberation Sans");
}

void PrintLayout::printLine(const QString &line)
{
    if (m_textWatcher) m_textWatcher(line);
}

PageLabel &PrintLayout::label(const QString &name)
{
    const auto it = m_index.constFind(name);
    Q_ASSERT_X(it != m_index.constEnd(), "PrintLayout::label", qPrintable(name));
    return m_labels[size_t(*it)];
}

const PageLabel &PrintLayout::label(const QString &name) const
{
    return const_cast<PrintLayout *>(this)->label(name);
}

PageLabel &PrintLayout::addLabel(const QString &name, const QString &caption, const QRect &place,
                                 double pointSize)
{
    PageLabel l;
    l.name = name;
    l.caption = caption;
    l.place = place;
    l.family = arial();
    l.pointSize = pointSize;
    // The current size is the index the new label takes; a repeated name replaces the hash entry,
    // so lookups find the later label.
    m_index.insert(name, int(m_labels.size()));
    m_labels.push_back(l);
    return m_labels.back();
}
