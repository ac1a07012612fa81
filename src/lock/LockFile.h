#pragma once

#include <QByteArray>
#include <QString>

// A lock file that this process makes and holds. It is made only where there is none, so that no
// two makers share one, and locked (flock) before it is filled in, so that whoever finds it sees
// its holder; it counts only once it is locked and still there. It goes while it is still held, and only
// while it is the file that was made: nobody who judges it unheld can remove it between its holder's letting
// go and its removal, and its holder never removes one that another made in its place.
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

    bool held() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }
    // The system's error number of the last make() that failed.
    int error() const { return m_error; }

    // Runs between a file's making and its locking, so that the tests can do there what another
    // start or program may; nullptr for nothing.
    using Hook = void (*)(const QString &path);
    static void setBeforeLocking(Hook hook);

private:
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
};
