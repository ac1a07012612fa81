#pragma once

#include <QString>

// The text of the missing-help-file message: the backup window's own help icon gives it without
// the leading blank that every other help icon shows.
enum class HelpMissingText
{
    LeadingBlank,
    NoLeadingBlank
};

// What every help icon does: shows `topic` of the program's help file in the help window
// "Main", or, when the help file is not in the program folder, says so (critical icon) and
// opens nothing. False when the help file was missing.
bool showHelpTopic(const QString &topic, HelpMissingText missingText = HelpMissingText::LeadingBlank);
