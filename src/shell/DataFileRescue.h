#pragma once

#include <QDateTime>
#include <QString>

// A data file that exists but cannot be used is put aside, never overwritten by a new grid.
class DataFileRescue
{
public:
    // Renames `path` to "<name>.invalid-<yyyyMMddHHmmss>" in the same folder (a counter is
    // added when that name is taken). Returns the new path, or an empty text when the file
    // is missing, empty or could not be renamed.
    static QString keepInvalid(const QString &path, const QDateTime &at);
};
