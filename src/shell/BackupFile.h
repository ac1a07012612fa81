#pragma once

#include <QByteArray>
#include <QString>

// A backup is a byte-for-byte copy of the data file. Both directions write whole or not at all,
// so a failed backup keeps the earlier backup of that name and a failed restore keeps the data.
class BackupFile
{
public:
    enum class Result
    {
        Saved,
        SameAsDataFile,
        SourceUnreadable,
        WriteFailed
    };

    // Where the write failed, *error, when given, takes the system's reason (an errno).
    static Result save(const QString &dataFile, const QString &target, int *error = nullptr);
    // True when both names lead to one file on disk (links and "..", too).
    static bool sameFile(const QString &a, const QString &b);
    static bool writeWhole(const QString &path, const QByteArray &bytes, int *error = nullptr);
};
