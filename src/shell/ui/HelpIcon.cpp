/*
 * Fills the shared help object's file, window and topic, then displays the topic, after a
 * missing-file check of its own.
 */
#include "shell/ui/HelpIcon.h"

#include "platform/Prompter.h"
#include "shell/HelpFileLocation.h"
#include "shell/ui/HTMLHelp.h"

#include <QFileInfo>

bool showHelpTopic(const QString &topic, HelpMissingText missingText)
{
    if (!QFileInfo::exists(helpFilePath())) {
        const QString text = QStringLiteral("Help file doesn't exist in the expected location");
        Prompter::instance().show(missingText == HelpMissingText::LeadingBlank ? QLatin1Char(' ') + text
                                                                               : text,
                                  Prompter::Icon::Critical);
        return false;
    }
    HTMLHelp &help = HTMLHelp::shared();
    // Selector 1 gives the program's help file; any other selector would leave the file empty.
    help.CHMFile(help.HHSetHelpFile(1));
    help.HHWindow(QStringLiteral("Main"));
    help.HHTopicURL(topic);
    help.HHDisplayTopicURL();
    return true;
}
