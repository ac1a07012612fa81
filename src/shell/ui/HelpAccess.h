#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every help icon of the program comes here with its window's topic page.
class HelpAccess
{
public:
    // Shows `topic` ("Welcome.htm") of the program's help file. When the help file is missing
    // from the program folder it says so instead (critical icon); `leadingBlank` keeps the
    // blank that most windows put in front of that message.
    static void openHelpTopic(QWidget *owner, const QString &topic, bool leadingBlank = true);

    // What shows a topic instead of the help window (HTMLHelp); tests record here.
    using Viewer = std::function<void(QWidget *owner, const QString &topic)>;
    static void setViewer(Viewer viewer);

    static QString missingFileMessage(bool leadingBlank);
};
