#pragma once

#include <QLockFile>
#include <QString>

#include <chrono>

// One running copy of the program per program folder. Two copies would each save their own data
// grid over the other's data file, and each one's start-up would clear away what the other is
// still using. The lock is a file beside the data file; the lock of a copy that was killed is
// known as such and taken over.
class ProgramLock
{
public:
    enum class Result
    {
        Taken,
        // Another copy runs on this program folder.
        HeldElsewhere,
        // No lock can be made there (a folder that may not be written): no copy can save there
        // either, so the program runs without one.
        Unavailable
    };

    explicit ProgramLock(const QString &programFolder);
    ~ProgramLock();
    ProgramLock(const ProgramLock &) = delete;
    ProgramLock &operator=(const ProgramLock &) = delete;

    // Waits up to `patience` for a copy that is ending.
    Result take(std::chrono::milliseconds patience = std::chrono::milliseconds::zero());
    void release();
    bool held() const { return m_lock.isLocked(); }

    static QString lockFile(const QString &programFolder);
    // Releases the lock this process holds, if any: the program's own restart, and the updater
    // that starts the new version, are started only after it, so that they find the folder free.
    static void releaseHeld();
    // Takes back the lock that releaseHeld() let go, for a copy that goes on after all because
    // what it was to start could not be started. False when another copy took it meanwhile.
    static bool retakeReleased();
    // What a second copy tells the user before it ends.
    static QString runningText();

private:
    QString m_folder;
    QLockFile m_lock;
};
