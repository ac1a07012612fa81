#pragma once

#include <QString>
#include <QTemporaryDir>

// A tiny file system of its own (tmpfs), mounted on a temporary folder while it lives, for the
// disks that fill up or may only be read. Only root may mount one.
class ScratchDisk
{
public:
    ScratchDisk();
    ~ScratchDisk();
    ScratchDisk(const ScratchDisk &) = delete;
    ScratchDisk &operator=(const ScratchDisk &) = delete;

    // Why none is mounted here; empty where one is.
    QString missing() const { return m_missing; }
    QString path() const { return m_folder.path(); }

    // Takes what room is left, to the last byte.
    bool fill();
    // Mounted anew, only to be read.
    bool makeReadOnly();

private:
    QTemporaryDir m_folder;
    QString m_missing;
};
