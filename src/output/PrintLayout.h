#pragma once

#include "output/PageLabel.h"

#include <QHash>
#include <QSize>
#include <QStringList>

#include <vector>

// A layout window that is never shown: labels placed in twips, filled with one page and printed
// whole. It keeps whatever it was given from one page and one run to the next.
class PrintLayout
{
public:
    PrintLayout(const QString &name, const QSize &sizeTwips, const QColor &background);
    virtual ~PrintLayout() = default;

    // The face that stands in for "Arial" on every page: metric-compatible Liberation Sans.
    static QString arial();

    QString name() const { return m_name; }
    QSize size() const { return m_size; }
    QColor background() const { return m_background; }

    // The label of that name; asking for a name the layout does not have is a programming error.
    PageLabel &label(const QString &name);
    const PageLabel &label(const QString &name) const;
    bool hasLabel(const QString &name) const { return m_index.contains(name); }
    const std::vector<PageLabel> &labels() const { return m_labels; }

    // The window's text output: each line is written at the text position, which then moves
    // down a line. The lines are kept, not painted on the printed page.
    void printLine(const QString &line) { m_printedLines << line; }
    const QStringList &printedLines() const { return m_printedLines; }
    void clearPrintedLines() { m_printedLines.clear(); }

protected:
    PageLabel &addLabel(const QString &name, const QString &caption, const QRect &place,
                        double pointSize = 9.75);

private:
    QString m_name;
    QSize m_size;
    QColor m_background;
    std::vector<PageLabel> m_labels;
    QHash<QString, int> m_index;
    QStringList m_printedLines;
};
