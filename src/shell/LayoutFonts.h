#pragma once

#include <QString>
#include <QStringList>

// The three keyboard-layout fonts below System/UVEN, added to the process's font database
// while the program runs. Adding a font already added keeps one registration, so that the
// single removal at the end always takes it away.
class LayoutFonts
{
public:
    struct Layout
    {
        QString fileName; // "ORVE1.ovf"
        QString link;     // the setup window's link label that the font makes visible
    };

    // In installation (and removal) order.
    static const QList<Layout> &layouts();
    // The program folder's font file, else the one the build made (ProgramFolder::suppliedFile).
    static QString fontPath(const Layout &layout);

    // False when the file could not be added as a font.
    static bool install(const QString &path);
    // Removes every layout font this process added (GASIFONT). Fonts never added are passed over.
    static void removeAll();
    static bool isInstalled(const QString &path);
    // Family names of the fonts currently added, for the keyboard-layout panel.
    static QStringList installedFamilies();
};
