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

    // The sync call, replaceable so that the tests can make the disk fail; nullptr puts
    // fdatasync back.
    using SyncFunction = int (*)(int fd);
    static void setSyncFunction(SyncFunction sync);

private:
    QSaveFile m_file;
    bool m_failed = false;
};

// The whole content in one step: true only when it is complete and synced on the disk.
[[nodiscard]] bool writeFileWhole(const QString &path, QByteArrayView bytes);
