#pragma once

#include <QPointer>
#include <QString>

class QWidget;
class frmPassword;

// Marks an action that can keep the user waiting, from the scope's start to its end: the busy
// cursor, and a box on the screen that is painted before the action goes on. What the user types
// or clicks meanwhile waits until the action is over.
class BusyScope
{
public:
    // `box`, when given, is a frame of the window the action runs in (the export's progress), or
    // the password window, which is dressed as the "Please wait..." box over the window that waits.
    explicit BusyScope(QWidget *box = nullptr);
    ~BusyScope();

    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

    // Paints `widget` on the screen now. A window shown a moment ago is first let reach the
    // screen: only the window system's own events run for that, never the user's input.
    static void paint(QWidget *widget);

private:
    QPointer<QWidget> m_shown;       // hidden again at the end
    QPointer<frmPassword> m_dressed; // dressed back at the end, when no one else did
    QString m_caption;
};
