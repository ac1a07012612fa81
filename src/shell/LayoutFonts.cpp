/*
 * Tracks the layout fonts this process added to Qt's font database, in a function-local hash from
 * absolute path to the id the database returned. Each path is registered only once, and its id is
 * what later removes it. install fills the hash, removeAll empties it and takes every id out of
 * the database, and the lookups only read it.
 */
#include "shell/LayoutFonts.h"

#include "shell/ProgramFolder.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

namespace {
QHash<QString, int> &added()
{
    static QHash<QString, int> ids;
    return ids;
}

// An absolute path lets a relative and an absolute name of one file share a single entry.
QString key(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}
} // namespace

const QList<LayoutFonts::Layout> &LayoutFonts::layouts()
{
    static const QList<Layout> list{
        {QStringLiteral("ORVE1.ovf"), QStringLiteral("English1")},
        {QStringLiteral("ORVR1.ovf"), QStringLiteral("Russian1")},
        {QStringLiteral("ORVR2.ovf"), QStringLiteral("Russian2")},
    };
    return list;
}

QString LayoutFonts::fontPath(const Layout &layout)
{
    return ProgramFolder::suppliedFile(QStringLiteral("/System/UVEN/") + layout.fileName);
}

bool LayoutFonts::install(const QString &path)
{
    const QString k = key(path);
    if (added().contains(k)) return true;
    const int id = QFontDatabase::addApplicationFont(k);
    // A negative id means Qt could not load the file; nothing is recorded, so a later call tries
    // again.
    if (id < 0) return false;
    added().insert(k, id);
    return true;
}

void LayoutFonts::removeAll()
{
    for (const Layout &layout : layouts()) {
        const QString k = key(fontPath(layout));
        auto it = added().find(k);
        if (it == added().end()) continue;
        QFontDatabase::removeApplicationFont(it.value());
        added().erase(it);
    }
    // Fonts added from an earlier program folder (tests switch folders) go as well.
    for (int id : std::as_const(added()))
        QFontDatabase::removeApplicationFont(id);
    added().clear();
}

bool LayoutFonts::isInstalled(const QString &path)
{
    return added().contains(key(path));
}

QStringList LayoutFonts::installedFamilies()
{
    QStringList families;
    // One font id can yield several family names; all of them are listed.
    for (int id : std::as_const(added()))
        families += QFontDatabase::applicationFontFamilies(id);
    return families;
}
