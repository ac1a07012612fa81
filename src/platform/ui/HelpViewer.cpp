/*
 * Keeps one help window for the whole process. It is made when the first topic is asked for and
 * deleted by a post routine that runs as the application object goes. displayTopic() splits the
 * window type off the file argument, has the window open the file and the topic, and brings it to
 * the front.
 */
#include "platform/ui/HelpViewer.h"

#include "platform/ui/HelpWindow.h"

#include <QCoreApplication>

namespace {
HelpWindow *g_window = nullptr;

// The window outlives every window of the program; it goes with the application object.
void deleteHelpWindow()
{
    delete g_window;
    g_window = nullptr;
}

HelpWindow &helpWindow()
{
    if (!g_window) {
        g_window = new HelpWindow;
        // Registered only when the window is made, so the routine runs once.
        qAddPostRoutine(deleteHelpWindow);
    }
    return *g_window;
}
} // namespace

bool HelpViewer::displayTopic(const QString &fileArgument, const QString &topic)
{
    QString file = fileArgument;
    QString windowType;
    // The last ">" splits the argument: "help.qch>Main" gives the file "help.qch" and the type
    // "Main"; without a ">" the whole argument is the file.
    const qsizetype mark = fileArgument.lastIndexOf(QLatin1Char('>'));
    if (mark >= 0) {
        file = fileArgument.left(mark);
        windowType = fileArgument.mid(mark + 1).trimmed();
    }
    // Both checks come before helpWindow(), so a refused argument never makes the window.
    if (!windowType.isEmpty() && windowType != QLatin1String("Main")) return false;
    if (file.trimmed().isEmpty()) return false;

    HelpWindow &window = helpWindow();
    if (!window.openHelpFile(file) || !window.showTopic(topic)) return false;
    window.show();
    window.raise();
    window.activateWindow();
    return true;
}

HelpWindow *HelpViewer::window()
{
    // Null until some displayTopic() got past its checks.
    return g_window;
}
