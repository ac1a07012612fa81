#include "shell/ui/BusyScope.h"

#include "shell/ui/Penvara.h"
#include "shell/ui/frmPassword.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {
// How long a window just shown may take to reach the screen; after that it is painted as it is.
constexpr int ExposeWaitMs = 200;

// Scopes open now, and the calls that wait for the last of them to end.
int g_depth = 0;
QList<std::pair<QPointer<QObject>, std::function<void()>>> g_heldCalls;

// While the window system's events run, input that reaches the program in any other way (posted
// to a window) is held back and handed over again once they are done.
class InputHold : public QObject
{
public:
    InputHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHold() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (auto &[receiver, event] : m_held) {
            if (receiver)
                QCoreApplication::postEvent(receiver, event);
            else
                delete event;
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!event->isInputEvent()) return false;
        m_held.append({QPointer<QObject>(watched), event->clone()});
        return true;
    }

private:
    QList<std::pair<QPointer<QObject>, QEvent *>> m_held;
};

// A window is painted only once the window system has put it on the screen; one hidden a moment
// ago may still count as exposed until the window system's word on the hiding has come in.
bool onScreen(QWidget *window)
{
    return window->windowHandle()->isExposed() && window->testAttribute(Qt::WA_Mapped);
}

void waitUntilOnScreen(QWidget *window)
{
    if (!window->windowHandle() || onScreen(window)) return;
    const InputHold hold;
    const QDeadlineTimer deadline(ExposeWaitMs);
    while (!onScreen(window) && !deadline.hasExpired()) {
        // Timers wait too: the ones that come due meanwhile run at their next turn, after the
        // action.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
        if (!onScreen(window)) QThread::msleep(1);
    }
}
} // namespace

BusyScope::BusyScope(QWidget *box)
    : m_active(QApplication::activeWindow()), m_focus(QApplication::focusWidget())
{
    ++g_depth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!box) return;
    if (auto *waitBox = qobject_cast<frmPassword *>(box); waitBox && !waitBox->dressedAsWaitBox()) {
        m_caption = waitBox->windowTitle();
        waitBox->dressAsWaitBox();
        m_dressed = waitBox;
    }
    if (box->isHidden()) {
        if (box->isWindow()) {
            // Over the window that waits, which keeps the focus: the window system keeps a
            // window above the one it belongs to.
            box->setAttribute(Qt::WA_ShowWithoutActivating);
            if (QWidget *waiting = QApplication::activeWindow(); waiting && waiting != box) {
                box->winId();
                box->windowHandle()->setTransientParent(waiting->windowHandle());
            }
            Penvara::centre(box);
        }
        box->show();
        m_shown = box;
    }
    box->raise();
    paint(box);
}

BusyScope::~BusyScope()
{
    if (m_shown) {
        m_shown->hide();
        if (m_shown->isWindow()) {
            m_shown->setAttribute(Qt::WA_ShowWithoutActivating, false);
            m_shown->windowHandle()->setTransientParent(nullptr);
        }
    }
    // A report's last step dresses the box back itself; any other action leaves it as it found it.
    if (m_dressed && m_dressed->dressedAsWaitBox()) {
        m_dressed->dressBack();
        m_dressed->setWindowTitle(m_caption);
    }
    QApplication::restoreOverrideCursor();
    // A window system that does not show the box without activating it gives the activation
    // back to no window when the box goes: it goes back to the window that waited, with the
    // focus where the action left it, or else where it was. A window that the action brought
    // up keeps it.
    if (m_active && m_active->isVisible() && !m_active->isMinimized()) {
        const QWidget *now = QApplication::activeWindow();
        if (!now || !now->isVisible()) m_active->activateWindow();
        if (!m_active->focusWidget() && m_focus && m_focus->window() == m_active && m_focus->isVisible() &&
            m_focus->isEnabled())
            m_focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (--g_depth > 0) return;
    const auto held = std::exchange(g_heldCalls, {});
    for (const auto &[context, call] : held)
        if (context) QMetaObject::invokeMethod(context, call, Qt::QueuedConnection);
}

void BusyScope::whenIdle(QObject *context, std::function<void()> call)
{
    if (g_depth == 0) {
        call();
        return;
    }
    g_heldCalls.append({QPointer<QObject>(context), std::move(call)});
}

void BusyScope::paint(QWidget *widget)
{
    if (!widget || !widget->isVisible()) return;
    waitUntilOnScreen(widget->window());
    widget->repaint();
}
