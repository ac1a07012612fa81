#pragma once

#include <QRect>

class QWidget;

// Where the program's windows open: each one wholly inside the available area of its screen,
// whatever size it was given and wherever the window manager would have put it.
class ScreenPlace
{
public:
    // `frame` moved to the centre of `area`, and shrunk first where it is larger than the area,
    // down to `smallest`. A frame that still does not fit keeps its top left corner, and with it
    // the title bar, on the area.
    static QRect centred(const QRect &frame, const QRect &area, const QSize &smallest = QSize());

    // Centres `window` on the available area of its screen, shrinking it where it is larger.
    static void centre(QWidget *window);

    // A window holds one and calls this from its showEvent. Left to the window manager, a
    // window may open partly below the screen; it is centred the first time only, so that where
    // the user moves it afterwards, it stays.
    void centreOnFirstShow(QWidget *window);
    // For a window its caller has placed before showing it: the first show keeps that place.
    void markPlaced();

private:
    bool m_placed = false;
};
