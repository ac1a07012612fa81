#pragma once

#include <QString>

class HelpWindow;

// The compiled-help viewer: shows a topic page of a help file in the viewer's own window,
// which belongs to no window of the program. The viewer knows one window type, "Main".
class HelpViewer
{
public:
    // `fileArgument` is the help file's path, optionally followed by ">" and a window type.
    // An empty topic shows the file's default page. False, with nothing shown, when the file,
    // the window type or the topic cannot be found.
    static bool displayTopic(const QString &fileArgument, const QString &topic);

    // The viewer's window once it has been opened, else null.
    static HelpWindow *window();
};
