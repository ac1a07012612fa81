/*
 * Copies the data file byte for byte to a backup target. save refuses a target that is the data
 * file itself and reads the whole source first. It then hands the bytes to writeWhole, which
 * follows a link at the target.
 */
#include "shell/BackupFile.h"

#include "platform/RegularFile.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <filesystem>

BackupFile::Result BackupFile::save(const QString &dataFile, const QString &target, int *error)
{
    // Writing the data file over itself would only risk it; such a backup is worth nothing.
    if (sameFile(dataFile, target)) return Result::SameAsDataFile;
    QFile source;
    // A failed open or read ends as SourceUnreadable before anything is written, so the target
    // stays as it was.
    if (!RegularFile::open(source, dataFile)) return Result::SourceUnreadable;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) return Result::SourceUnreadable;
    return writeWhole(target, bytes, error) ? Result::Saved : Result::WriteFailed;
}

bool BackupFile::sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                  std::filesystem::path(b.toStdString()), error);
    // An error from equivalent counts as two different files.
    return !error && same;
}

bool BackupFile::writeWhole(const QString &path, const QByteArray &bytes, int *error)
{
    return writeFileWhole(path, bytes, SafeFile::Link::Follow, error);
}
