#pragma once

#include "output/PageLabel.h"

#include <QHash>
#include <QSize>
#include <QString>

#include <functional>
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

    // The window's text output. A page is printed from its labels alone, so a line written on
    // the hidden window never reaches the paper and nothing is kept of it; a watcher, when one is
    // set, sees each line.
    void printLine(const QString &line);
    void setTextWatcher(std::function<void(const QString &)> watcher) { m_textWatcher = std::move(watcher); }

protected:
    PageLabel &addLabel(const QString &name, const QString &caption, const QRect &place,
                        double pointSize = 9.75);

private:
    QString m_name;
    QSize m_size;
    QColor m_background;
    std::vector<PageLabel> m_labels;
    QHash<QString, int> m_index;
    std::function<void(const QString &)> m_textWatcher;
};
