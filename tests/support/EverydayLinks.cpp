/*
 * Builds the data-driven rows for the link tests and lays out the files they need below a home
 * folder. addRows fills a QTest table whose "real" column is a path relative to home. make creates
 * the folders from folders() and the two links from links(): link.pnvr, which points at real.pnvr,
 * and 0.pnvr, which holds the row's link text with {home} filled in. besideData predicts the
 * sorted listing of System/Vok, and really resolves a path's folder while leaving its last name as
 * written.
 */
#include "support/EverydayLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace everydaylinks {
namespace {
// The real file's path when the link resolves inside System/Vok itself; besideData compares
// against it to decide whether real.pnvr lies in the data file's own folder.
const QString InDataFolder = QStringLiteral("/System/Vok/real.pnvr");
} // namespace

void addRows(const QString &prefix)
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("real");
    const struct
    {
        const char *name;
        const char *link;
        QString real;
    } shapes[] = {
        {"beside it", "real.pnvr", InDataFolder},
        {"beside it, through its folder", "./real.pnvr", InDataFolder},
        {"to a link beside it", "link.pnvr", InDataFolder},
        {"below it", "sub/real.pnvr", QStringLiteral("/System/Vok/sub/real.pnvr")},
        {"up and over", "../Over/real.pnvr", QStringLiteral("/System/Over/real.pnvr")},
        {"by its full path", "{home}/real.pnvr", QStringLiteral("/real.pnvr")},
    };
    // Without a prefix each row is named by its shape alone; with prefix "save" a row reads "save,
    // below it".
    for (const auto &shape : shapes)
        QTest::newRow(qPrintable(prefix.isEmpty()
                                     ? QString::fromLatin1(shape.name)
                                     : prefix + QStringLiteral(", ") + QLatin1String(shape.name)))
            << QString::fromLatin1(shape.link) << shape.real;
}

QStringList folders(const QString &home)
{
    return {home + QStringLiteral("/System"), home + QStringLiteral("/System/Vok"),
            home + QStringLiteral("/System/Vok/sub"), home + QStringLiteral("/System/Over")};
}

QStringList links(const QString &home)
{
    return {home + QStringLiteral("/System/Vok/link.pnvr"), home + QStringLiteral("/System/Vok/0.pnvr")};
}

bool make(const QString &home, const QString &link)
{
    for (const QString &folder : folders(home))
        if (!QDir().mkpath(folder)) return false;
    // link.pnvr holds plain "real.pnvr", so it resolves beside itself. The data link's text is
    // written as given, so "../Over/real.pnvr" resolves from System/Vok to System/Over.
    return QFile::link(QStringLiteral("real.pnvr"), links(home).at(0)) &&
           QFile::link(QString(link).replace(QStringLiteral("{home}"), home), links(home).at(1));
}

QStringList besideData(const QString &real, const QStringList &also)
{
    QStringList files{QStringLiteral("0.pnvr"), QStringLiteral("link.pnvr")};
    // Only when the target lies in the same folder do real.pnvr and the `also` files appear there.
    // The list is sorted so it can be compared with a sorted listing.
    if (real == InDataFolder) files << QStringLiteral("real.pnvr") << also;
    files.sort();
    return files;
}

QString really(const QString &path)
{
    const QFileInfo info(path);
    // Only the folder is canonicalised, so a last name that is itself a link stays as named. For a
    // folder that does not exist, canonicalFilePath is empty and the result is "/name".
    return QFileInfo(info.path()).canonicalFilePath() + QLatin1Char('/') + info.fileName();
}
} // namespace everydaylinks
