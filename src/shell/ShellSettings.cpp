/*
 * Gives the no-password line from the environment, or its default.
 */
#include "shell/ShellSettings.h"

QString ShellSettings::noPasswordValue()
{
    const QString value = qEnvironmentVariable("PENVARA_NO_PASSWORD_VALUE");
    return value.isEmpty() ? QStringLiteral("#Kup&7=Q") : value;
}
