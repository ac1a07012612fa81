#pragma once

#include "grid/List.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A restore looks at the backup in a grid of its own: the data grid and the data file change
// only once the backup proved to be a data file and its password was given.
class RestoreCheck
{
public:
    RestoreCheck();
    RestoreCheck(const RestoreCheck &) = delete;
    RestoreCheck &operator=(const RestoreCheck &) = delete;

    // Far above any real data file: what is larger is no backup of ours.
    static constexpr qint64 MaxBackupSize = qint64(1) << 30;

    // False for a file that is empty, unreadable, damaged, larger than MaxBackupSize, not a
    // regular file or not a data file (signature rows).
    bool load(const QString &backupPath);
    bool isLoaded() const { return m_loaded; }
    QString backupPath() const { return m_path; }
    const List &grid() const { return m_grid; }

    // The typed text against the password hash in the backup's settings row 1. An empty stored
    // value means "no password" and accepts only an empty box.
    bool passwordMatches(const QString &typed) const;
    // Writes the backup, as it was read by load(), over the data file whole or not at all.
    // Where the write failed, *error, when given, takes the system's reason (an errno).
    bool copyOverDataFile(const QString &dataFile, int *error = nullptr) const;
    void clear();

    static bool hasSignatureRows(const List &grid);
    static bool passwordMatchesHash(const QString &storedHash, const QString &typed);
    // The whole file, or nothing when it is no regular file or larger than limit bytes.
    static std::optional<QByteArray> readBounded(const QString &path, qint64 limit);

private:
    List m_grid;
    QString m_path;
    QByteArray m_bytes;
    bool m_loaded = false;
};
