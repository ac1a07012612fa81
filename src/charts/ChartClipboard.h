#pragma once

#include <QImage>

// The chart picture on the system clipboard. The picture carries a mark of ours, so that the
// chart windows clear the clipboard on closing only while it still holds their picture and
// never throw away what the user copied since.
class ChartClipboard
{
public:
    static void copy(const QImage &picture);
    static bool holdsOurs();
    // Clears the clipboard when it holds our picture; true when it did.
    static bool clearIfOurs();
    static QImage picture();
};
