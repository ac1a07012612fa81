#pragma once

#include <QString>
#include <QStringList>

// The links users make of a data file, System/Vok/0.pnvr below a program folder, to the file they
// keep their data in: beside it, to another link beside it, below it, up and over, and by its
// full path. For the tests that show each works where the data file is read, written and locked.
namespace everydaylinks {
// The table's columns "link" (what the data file's link says) and "real" (the file it leads to,
// below the program folder), and a row for each shape, named after `prefix` where one is given.
void addRows(const QString &prefix = QString());
// Makes below `home` the folders that the links lead into, the link beside the data file that
// one of them leads through, and the data file's link that says `link`; the real file is the
// test's own to write.
bool make(const QString &home, const QString &link);
// What `make` made: its folders, and its links.
QStringList folders(const QString &home);
QStringList links(const QString &home);
// The files that the data file's folder holds where its link leads to `real`: with `also`, what
// lies beside the real file (its lock), where that lies there too.
QStringList besideData(const QString &real, const QStringList &also = {});
// `path` named where its folder really lies, every link resolved.
QString really(const QString &path);
} // namespace everydaylinks
