#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// Every file the program writes goes through here. The new content goes to a temporary file
// beside the target, readable and writable by the user only; it is flushed and synced to the
// disk, and only then takes the target's place. Any error on the way, the sync included, is a
// failed write and leaves the target as it was.
class SafeFile
{
public:
    explicit SafeFile(const QString &path);
    // Without a successful commit() nothing reaches the target.
    ~SafeFile();

    [[nodiscard]] bool open();
    [[nodiscard]] bool write(QByteArrayView bytes);
    [[nodiscard]] bool commit();
    void cancel();
    // For a writer that streams through its own buffer straight into the file; it reports its
    // own write errors, and commit() still syncs before anything takes the target's place.
    QIODevice &device() { return m_file; }

    // The sync call, replaceable so that the tests can make the disk fail; nullptr puts
    // fdatasync back.
    using SyncFunction = int (*)(int fd);
    static void setSyncFunction(SyncFunction sync);

    // Asks the disk to start writing bytes [offset, offset + length) of a file being written
    // through device(), without waiting: a long write then overlaps its own making, and the
    // sync at commit() has less left to wait for. Nothing for a device that is no file.
    static void startWriteback(QIODevice &device, qint64 offset, qint64 length);

private:
    QSaveFile m_file;
    bool m_failed = false;
};

// The whole content in one step: true only when it is complete and synced on the disk.
[[nodiscard]] bool writeFileWhole(const QString &path, QByteArrayView bytes);
