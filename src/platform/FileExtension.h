#pragma once

#include <QString>
#include <QStringView>

// The extension a file of the program's own kind is saved under, whatever the user typed: the
// open dialogs list only names that end in it.
class FileExtension
{
public:
    // `path` with "." and `extension` (given without its dot) appended, unless its file name
    // already ends in them, in any case, which keeps the name as typed. Any other extension is
    // part of the name ("May.2026" becomes "May.2026.pvtr"). A path without a file name is
    // returned unchanged.
    static QString ensure(const QString &path, QStringView extension);
    // The file that a save given `path` wrote: `path` itself when a file of that name exists,
    // else `ensure(path, extension)` when that one exists, else empty. The open dialogs find a
    // file by the name typed for its save through this.
    static QString saved(const QString &path, QStringView extension);
};
