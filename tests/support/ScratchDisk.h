#pragma once

#include <QString>
#include <QTemporaryDir>

// A tiny file system of its own (tmpfs), mounted on a temporary folder while it lives, for the
// disks that fill up or may only be read. It is only ever mounted in a mount namespace of the
// test program's own, so that no test, not even a killed one, leaves a mount in the machine's
// table; an ordinary user gets a user namespace of his own to mount in.
class ScratchDisk
{
public:
    // Moves the whole test program into those namespaces. Call it from the test class's static
    // initMain(): a user namespace can only be entered while the process has a single thread, and
    // a mount namespace entered later would hold only the calling thread. An ordinary user's
    // namespace maps only him: there the files of other users, root's among them, read as owned
    // by the overflow user 65534.
    static void enterOwnNamespace();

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
