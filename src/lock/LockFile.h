#pragma once

#include "platform/Descriptor.h"
#include "platform/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

// A lock file that this process makes and holds: the lock itself, or a removal mark beside it. It
// is made only where there is none, so that no two makers share one, and locked (flock) before it
// is filled in, so that whoever finds it sees its holder; it counts only once it is locked and still
// there. It goes while it is still held, and only while it is the file that was made: nobody who
// judges it unheld can remove it between its holder's letting go and its removal, and its holder
// never removes one that another made in its place.
class LockFile
{
public:
    explicit LockFile(const QString &path);
    ~LockFile();
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    enum class Outcome
    {
        Made,
        Exists,
        Failed // error() says why
    };
    // Makes the file with `content` and holds it.
    Outcome make(const QByteArray &content);
    // Removes the file and lets go of it; nothing where none is held.
    void release();

    bool held() const { return m_fd.isOpen(); }
    const QString &path() const { return m_path; }
    // The system's error number of the last make() that failed.
    int error() const { return m_error; }

    struct Unlinked
    {
        enum class Outcome
        {
            Removed, // also where it was gone already
            Other,   // another file stands there now, or this one changed
            Failed   // `error` says why
        };
        Outcome outcome;
        int error = 0;
    };
    // The one step by which a lock file or a mark goes: only while `name` is still the file judged,
    // the one open as `fd` (while it is open, no other file can have its number), or, where none
    // could be opened, the one stamped `judged`.
    static Unlinked unlinkIfStill(const QByteArray &name, const Descriptor &fd,
                                  const std::optional<FileStamp> &judged);

private:
    QString m_path;
    Descriptor m_fd;
    int m_error = 0;
};
