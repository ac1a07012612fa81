#pragma once

#include <QString>
#include <QUrl>

// The Online window's three web addresses. Each is a setting (environment variable) with the
// maker's address as its default, so a test or a mirror can point the program elsewhere.
class WebAddresses
{
public:
    static QString versionPage();   // PENVARA_VERSION_URL   (TextSoftwareVersionPage)
    static QString upgradeFolder(); // PENVARA_UPGRADE_URL   (TextSoftwareNewFilesLocation)
    static QString communityPage(); // PENVARA_COMMUNITY_URL (TextSoftwareHomePAGE)

    // Downloads go over HTTPS only; plain HTTP is allowed to this machine's loopback address,
    // where nobody can tamper with the traffic.
    static bool isAllowed(const QUrl &url);
    // The upgrade folder's address with a file name appended.
    static QUrl upgradeFile(const QString &folder, const QString &fileName);
};
