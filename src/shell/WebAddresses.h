#pragma once

#include <QString>
#include <QUrl>

// The Online window's three web addresses. Each is a setting (environment variable) whose
// built-in value is a placeholder: no maker's site is known yet. A test or a mirror points the
// program at a real one.
class WebAddresses
{
public:
    static QString versionPage();   // PENVARA_VERSION_URL   (TextSoftwareVersionPage)
    static QString upgradeFolder(); // PENVARA_UPGRADE_URL   (TextSoftwareNewFilesLocation)
    static QString communityPage(); // PENVARA_COMMUNITY_URL (TextSoftwareHomePAGE)

    // Whether the current-version page and the upgrade folder are real addresses. With a
    // placeholder there is nothing to check and nothing to download from.
    static bool updateAddressSet();

    // Downloads go over HTTPS only; plain HTTP is allowed to this machine's loopback address,
    // where nobody can tamper with the traffic.
    static bool isAllowed(const QUrl &url);
    // The upgrade folder's address with a file name appended.
    static QUrl upgradeFile(const QString &folder, const QString &fileName);
};
