/*
 * Supplies the program's web addresses from environment variables with built-in fallbacks, and
 * tells whether both update addresses differ from their placeholders. It also limits which URLs
 * may be fetched and builds a download URL from the upgrade folder and a file name.
 */
#include "shell/WebAddresses.h"

namespace {
constexpr const char *VersionPagePlaceholder = "https://www.penvara.example/penvara/current-version.html";
constexpr const char *UpgradeFolderPlaceholder = "https://www.penvara.example/penvara/upgrade";

QString setting(const char *name, const char *fallback)
{
    // Blanks around the value are trimmed, so a variable holding only spaces falls back like an
    // unset one.
    const QString value = qEnvironmentVariable(name).trimmed();
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}
} // namespace

QString WebAddresses::versionPage()
{
    return setting("PENVARA_VERSION_URL", VersionPagePlaceholder);
}

QString WebAddresses::upgradeFolder()
{
    return setting("PENVARA_UPGRADE_URL", UpgradeFolderPlaceholder);
}

QString WebAddresses::communityPage()
{
    return setting("PENVARA_COMMUNITY_URL", "https://www.penvara.example/penvara/community.html");
}

bool WebAddresses::updateAddressSet()
{
    return versionPage() != QLatin1String(VersionPagePlaceholder) &&
           upgradeFolder() != QLatin1String(UpgradeFolderPlaceholder);
}

bool WebAddresses::isAllowed(const QUrl &url)
{
    // A URL needs to be valid and have a host. Then https is accepted for any host and http only
    // for the three loopback names; every other scheme is refused.
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
           host == QLatin1String("::1");
}

QUrl WebAddresses::upgradeFile(const QString &folder, const QString &fileName)
{
    QString base = folder;
    // Every trailing slash is dropped, so "a/upgrade//" and "a/upgrade" both give
    // "a/upgrade/Upgrade.exe".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QLatin1Char('/') + fileName);
}
