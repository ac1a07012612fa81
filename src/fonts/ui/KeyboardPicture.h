#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// The picture of a keyboard layout: the four rows of a US keyboard with, on each key, the letter
// that the layout's font draws for it. Drawn in DejaVu Sans, so the picture shows the layout
// whether or not its font is installed.
class KeyboardPicture
{
public:
    static QPixmap draw(const QString &family);
    // The keys of the rows, left to right, top to bottom.
    static const QStringList &keyRows();
};
