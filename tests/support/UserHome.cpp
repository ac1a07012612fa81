/*
 * Points HOME and XDG_CONFIG_HOME at a temporary folder for the object's lifetime, then puts back
 * the earlier values.
 */
#include "support/UserHome.h"

#include <QDir>
#include <QFile>

namespace {
// nullopt marks a variable that was unset, so restore unsets it again instead of leaving it set
// but empty.
std::optional<QByteArray> variable(const char *name)
{
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qgetenv(name);
}

void restore(const char *name, const std::optional<QByteArray> &value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}
} // namespace

UserHome::UserHome(bool withDocuments) : m_home(variable("HOME")), m_config(variable("XDG_CONFIG_HOME"))
{
    if (withDocuments) QDir().mkpath(documents());
    qputenv("HOME", QFile::encodeName(path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path() + QStringLiteral("/.config")));
}

UserHome::~UserHome()
{
    restore("HOME", m_home);
    restore("XDG_CONFIG_HOME", m_config);
}

QString UserHome::documents() const
{
    return path() + QStringLiteral("/Documents");
}
