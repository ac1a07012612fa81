#pragma once

#include <QColor>
#include <QRect>
#include <QString>

// One label of a print layout: its place in twips, its caption and its look. The page painter
// draws it as the layout window would show it.
struct PageLabel
{
    QString name;
    QString caption;
    QRect place; // left, top, width, height in twips
    QString family;
    double pointSize = 9.75;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool visible = true;
    bool opaque = false;
    QColor background = Qt::white;
    QColor foreground = Qt::black;
    bool border = false;
    // The caption prints whole: a text wider than the label is printed smaller, never cut.
    bool shrinkToFit = false;
};
