#pragma once

#include <QDateTime>
#include <QString>

// A data file that exists but cannot be used is put aside, never overwritten by a new grid.
class DataFileRescue
{
public:
    // Renames `path` to "<name>.invalid-<yyyyMMddHHmmss>" in the same folder (a counter is
    // added when that name is taken); whatever is there, a pipe or a folder too, except an
    // empty file. Returns the new path, or an empty text when nothing is there, the file is
    // empty or it could not be renamed.
    static QString keepInvalid(const QString &path, const QDateTime &at);
    // Copies `path` byte for byte to "<name>.damaged-<yyyyMMddHHmmss>" beside it, before the
    // part that could be read is saved over it. Returns the copy's path, or an empty text when
    // the copy could not be made.
    static QString keepDamaged(const QString &path, const QDateTime &at);
    // Removes what a save of `path` killed before its rename left behind: the files beside it,
    // and beside the file it links to, whose names have the save's temporary form
    // (SafeFile::isTemporaryName), and nothing else. Returns how many were removed.
    static int removeSaveLeftovers(const QString &path);
};
