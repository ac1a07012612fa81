/*
 * Sends help icons either to a replaceable viewer or to the shared help path, after checking that
 * the help file exists.
 */
#include "shell/ui/HelpAccess.h"

#include "platform/Prompter.h"
#include "shell/AppFolders.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/HelpIcon.h"

namespace {
HelpAccess::Viewer &viewer()
{
    // A function-local static made on first use; it stays empty until setViewer is called.
    static HelpAccess::Viewer v;
    return v;
}
} // namespace

void HelpAccess::setViewer(Viewer v)
{
    viewer() = std::move(v);
}

QString HelpAccess::missingFileMessage(bool leadingBlank)
{
    const QString text = QStringLiteral("Help file doesn't exist in the expected location");
    return leadingBlank ? QLatin1Char(' ') + text : text;
}

void HelpAccess::openHelpTopic(QWidget *owner, const QString &topic, bool leadingBlank)
{
    // The check comes first, so even a set viewer is never called when the help file is missing.
    if (!AppFolders::FileExists(ProgramFolder::helpFile())) {
        Prompter::instance().show(missingFileMessage(leadingBlank), Prompter::Icon::Critical);
        return;
    }
    // A help window that cannot show the topic is passed over without a message.
    if (viewer())
        viewer()(owner, topic);
    else
        showHelpTopic(topic, leadingBlank ? HelpMissingText::LeadingBlank : HelpMissingText::NoLeadingBlank);
}
