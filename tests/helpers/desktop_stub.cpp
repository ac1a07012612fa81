// Stands in for Penvara on the VNC desktop of scripts/vnc.sh, and holds the desktop as Penvara
// does. It appends to the file named by DESKTOP_STUB_REPORT, once it has reached the display and
// shown its window, "<pid> started umask <mode> display <DISPLAY>"; and where SIGTERM ends it,
// "<pid> ended framed", "... unframed" or "... lost": whether the window manager still framed its
// window, or else whether its display still answered. SIGUSR1 makes it start itself anew and end,
// as a backup restore makes Penvara do. Closing its window leaves it running, as Penvara's windows
// do.
#include "shell/DesktopHold.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {
volatile std::sig_atomic_t g_restartAsked = 0;
volatile std::sig_atomic_t g_endAsked = 0;

void askRestart(int)
{
    g_restartAsked = 1;
}

void askEnd(int)
{
    g_endAsked = 1;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void report(const QString &line)
{
    QFile file(qEnvironmentVariable("DESKTOP_STUB_REPORT"));
    if (file.open(QIODevice::Append))
        file.write(QStringLiteral("%1 %2\n").arg(::getpid()).arg(line).toUtf8());
}

// What the X server says of the window, on this program's own connection: a window manager puts
// the windows that it frames in a window of its own, and gives them back to the root as it ends.
QString windowState(const QWidget &window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection) return QStringLiteral("lost");
    xcb_query_tree_reply_t *tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, xcb_window_t(window.winId())), nullptr);
    QString state = QStringLiteral("lost");
    if (tree && !xcb_connection_has_error(connection))
        state = tree->parent != tree->root ? QStringLiteral("framed") : QStringLiteral("unframed");
    std::free(tree);
    return state;
}
} // namespace

int main(int argc, char *argv[])
{
    // Read before Qt could change it: the test compares it with the umask run.sh was started with.
    const mode_t mask = currentUmask();
    DesktopHold::settle();
    std::signal(SIGUSR1, askRestart);
    std::signal(SIGTERM, askEnd);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Stand-in %1").arg(::getpid()));
    window.resize(320, 200);
    window.show();

    QTimer::singleShot(0, [mask] {
        report(QStringLiteral("started umask %1 display %2")
                   .arg(mask, 4, 8, QLatin1Char('0'))
                   .arg(qEnvironmentVariable("DISPLAY")));
    });

    QTimer asked;
    QObject::connect(&asked, &QTimer::timeout, [&window] {
        if (g_endAsked) {
            report(QStringLiteral("ended ") + windowState(window));
            // Ended by the signal, as Penvara is, for the script's exit status.
            std::signal(SIGTERM, SIG_DFL);
            std::raise(SIGTERM);
        }
        if (!g_restartAsked) return;
        // As the restore does it: the new copy is detached, and this one ends at once.
        DesktopHold::handOn(
            [] { return QProcess::startDetached(QCoreApplication::applicationFilePath(), {}); });
        QCoreApplication::exit(0);
    });
    asked.start(50);
    return QApplication::exec();
}
