#pragma once

#include "platform/Descriptor.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>

// Every file the program writes goes through here. The new content goes to a temporary file
// beside the target, readable and writable by the user only; it is flushed and synced to the
// disk, takes the target's place by a rename, and the folder is synced so that the rename
// itself outlives a power cut. Any error up to the rename, the file's sync included, is a failed
// write that leaves the target as it was. Once renamed, the new file is the truth and the write
// is done: a folder sync that fails then only leaves the rename's surviving a power cut in
// doubt, which goes to the unsynced notice.
class SafeFile
{
public:
    // What a symbolic link in the target's place stands for. Follow: the file it leads to, which
    // is written there and the link stays (a data file the user keeps elsewhere). Replace: the
    // link itself gives way to the new file, and nothing it leads to is touched; for the names
    // the program gives its own files, which are never anyone's way to another file, and whose
    // file is replaced even where this user may not write it.
    enum class Link
    {
        Follow,
        Replace
    };

    explicit SafeFile(const QString &path, Link link = Link::Follow);
    // Without a successful commit() nothing reaches the target.
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    [[nodiscard]] bool open();
    [[nodiscard]] bool write(QByteArrayView bytes);
    // `mayReplace`, when given, is asked once the new file is synced, right before it takes the
    // target's place: false fails the write and leaves the target as it was.
    [[nodiscard]] bool commit(const std::function<bool()> &mayReplace = {});
    void cancel();
    // For a writer that streams through its own buffer straight into the file; it reports its
    // own write errors, and commit() still syncs before anything takes the target's place.
    QIODevice &device() { return m_file; }
    // The system's error number of the last open(), write() or commit() that failed, for the
    // user; 0 where nothing failed, or where what refused the write was `mayReplace`.
    int error() const { return m_error; }

    // The sync calls, replaceable so that the tests can make the disk fail: the one of the
    // file's data (fdatasync) and the one of its folder after the rename (fsync), each setting
    // errno when it fails. nullptr puts the system's call back.
    using SyncFunction = int (*)(int fd);
    static void setSyncFunction(SyncFunction sync);
    static void setFolderSyncFunction(SyncFunction sync);

    // Hears of every target whose write was done but whose folder the disk did not confirm. The
    // program tells the user; without a notice it goes to the log. nullptr: the log again.
    using UnsyncedNotice = void (*)(const QString &target);
    static void setUnsyncedNotice(UnsyncedNotice notice);

    // A temporary file's name is hidden and carries the program's mark, so that no name a user
    // gives his own files is ever taken for one: ".<target's name>.penvara-save-" and six letters
    // or digits. A file of that form is what a write killed before its rename left behind.
    static bool isTemporaryName(const QString &fileName, const QString &targetName);
    // The file a write of `path` replaces: `path` with its symbolic links followed as the system
    // follows them, so that a link stays a link. Its folder is where the write's temporary file
    // lies. Where the system's walk of the path stops short, `path` itself, and *error, when
    // given, takes the system's reason (0 where none).
    static QFileInfo replacedFile(const QString &path, int *error = nullptr);

    // Asks the disk to start writing bytes [offset, offset + length) of a file being written
    // through device(), without waiting: a long write then overlaps its own making, and the
    // sync at commit() has less left to wait for. Nothing for a device that is no file.
    static void startWriteback(QIODevice &device, qint64 offset, qint64 length);

private:
    bool finish(const std::function<bool()> &mayReplace);
    // Keeps `error`, and fails.
    bool failWith(int error);
    bool nameTemporary();
    void syncFolder() const;

    QString m_path;
    Link m_link;
    QString m_target;       // m_path, with symbolic links followed when they are
    Descriptor m_folder;    // the target's folder, opened where the walk of m_path led
    QByteArray m_name;      // the target's name in it
    QByteArray m_temporary; // the temporary file's name there while it has one
    QFile m_file;
    int m_fd = -1;
    bool m_unnamed = false; // made without a name, which it takes only at commit()
    bool m_failed = false;
    int m_error = 0;
};

// The whole content in one step: true only when it is complete and synced on the disk. Where it
// is not, *error, when given, takes SafeFile::error().
[[nodiscard]] bool writeFileWhole(const QString &path, QByteArrayView bytes,
                                  SafeFile::Link link = SafeFile::Link::Follow, int *error = nullptr);
