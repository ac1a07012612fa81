#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QObject;
class QWidget;
class frmPassword;

// Marks an action that can keep the user waiting, from the scope's start to its end: the busy
// cursor, and a box on the screen that is painted before the action goes on. What the user types
// or clicks meanwhile waits until the action is over, and so do the timers; the window and the
// widget that had the focus have it again at the end.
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
    // screen: only the window system's own events and calls queued before run for that, never
    // the user's input or a timer.
    static void paint(QWidget *widget);

    // Runs `call` now, or, while an action runs, from the event loop once the last scope has
    // ended (not at all when `context` is gone by then). A queued call that can end in a prompt
    // or a change of data goes through here, so that it never runs in the middle of an action.
    static void whenIdle(QObject *context, std::function<void()> call);

private:
    QPointer<QWidget> m_shown;       // hidden again at the end
    QPointer<frmPassword> m_dressed; // dressed back at the end, when no one else did
    QString m_caption;
    QPointer<QWidget> m_active; // the window that had the focus, and its widget that had it
    QPointer<QWidget> m_focus;
};
