/*
 * Lists the three keyboard layouts the panels offer and, for each layout font family, a table from
 * US key to drawn letter built from the rows of KeyboardLayoutKeys.def. Each row pairs a key
 * string with a letter string by position. letter() looks the key up in its family's table and
 * falls back to the key itself.
 */
#include "fonts/KeyboardLayouts.h"

#include <QHash>

namespace {
// One row of the key file: a family name and two UTF-8 strings whose characters pair up by
// position.
struct KeyRow
{
    const char *family;
    const char *keys;
    const char *letters;
};

// The rows the build's font maker makes the fonts from.
constexpr KeyRow keyRows[] = {
#define LAYOUT_KEYS(family, keys, letters) {family, keys, letters},
#include "fonts/KeyboardLayoutKeys.def"
#undef LAYOUT_KEYS
};

using KeyMap = QHash<QChar, QString>;

// Built once on first use and kept for the program's life. A family named by several rows gets one
// merged map, where a later row's key replaces an earlier one's. Characters past the end of the
// shorter of the two strings are skipped.
const QHash<QString, KeyMap> &keyMaps()
{
    static const QHash<QString, KeyMap> maps = [] {
        QHash<QString, KeyMap> m;
        for (const KeyRow &row : keyRows) {
            const QString keys = QString::fromUtf8(row.keys);
            const QString letters = QString::fromUtf8(row.letters);
            KeyMap &map = m[QString::fromLatin1(row.family)];
            // Every letter the tables hold lies in the Basic Multilingual Plane.
            for (qsizetype i = 0; i < keys.size() && i < letters.size(); ++i)
                map.insert(keys.at(i), QString(letters.at(i)));
        }
        return m;
    }();
    return maps;
}
} // namespace

const QList<KeyboardLayouts::Layout> &KeyboardLayouts::all()
{
    static const QList<Layout> list{
        {QStringLiteral("English1"), QStringLiteral("English (US)"), QStringLiteral("ORVE1"),
         QStringLiteral("Orvanta English One Font is not properly installed")},
        {QStringLiteral("Russian1"), QStringLiteral("Russian 1"), QStringLiteral("ORVR1"),
         QStringLiteral("Orvanta Russian One Font is not properly installed")},
        {QStringLiteral("Russian2"), QStringLiteral("Russian 2"), QStringLiteral("ORVR2"),
         QStringLiteral("Orvanta Russian Two Font is not properly installed")},
    };
    return list;
}

const KeyboardLayouts::Layout *KeyboardLayouts::byFamily(const QString &family)
{
    for (const Layout &layout : all())
        if (layout.family == family) return &layout;
    return nullptr;
}

QString KeyboardLayouts::letter(const QString &family, QChar key)
{
    const auto maps = keyMaps().constFind(family);
    if (maps != keyMaps().constEnd()) {
        const auto it = maps->constFind(key);
        if (it != maps->constEnd()) return *it;
    }
    // An unknown family or key gives the key back unchanged, so a key that is not in the table
    // prints as itself.
    return QString(key);
}
