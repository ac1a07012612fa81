#pragma once

#include <QString>

#include <chrono>
#include <memory>

class LockFile;
class LockHolder;
class Prompter;

// One running copy of the program per data file. Two copies would each save their own data grid
// over the other's, and each one's start-up would clear away what the other is still using. The
// lock lies beside the file that the saves replace: two program folders whose data files are
// links to one file share one lock. The lock of a copy that ended without letting go is known as
// such and taken over; only a copy that still runs on this computer keeps it for certain.
class ProgramLock
{
public:
    enum class Result
    {
        Taken,
        // Another copy runs on this data file.
        HeldElsewhere,
        // A copy that may still run where this start cannot see it (on another computer, or
        // holding a lock whose holder this start cannot see) keeps its lock: the user said so.
        LeftToItsCopy,
        // No lock can be made there (a folder that may not be written, a full or read-only disk,
        // something that is no lock file in the lock's place, or a left-over lock that stays in
        // place): the program runs without one, and the user was told what stands in the way.
        Unavailable
    };

    explicit ProgramLock(const QString &programFolder);
    // The lock on `dataFile` itself, wherever it lies, as a copy started on it would take it;
    // no program folder's folders are made for it.
    static ProgramLock ofDataFile(const QString &dataFile);
    ~ProgramLock();
    ProgramLock(const ProgramLock &) = delete;
    ProgramLock &operator=(const ProgramLock &) = delete;

    // With a prompter, the user is asked about a lock that a copy on another computer, or one
    // that this start cannot see, may hold, and told of whatever keeps the lock from being taken.
    // Without one, such a lock counts as held, and what stands in its place goes unsaid. Waits up
    // to `patience` for a copy that is ending.
    Result take(Prompter *prompter = nullptr,
                std::chrono::milliseconds patience = std::chrono::milliseconds::zero());
    void release();
    bool held() const;
    // The lock file this copy holds; empty while it holds none.
    QString heldFile() const;

    // Where a copy on `programFolder` takes its lock: beside the file that its data file's saves
    // replace. When no lock can be made there, it takes the one below the program folder
    // (System/Vok/0.pnvr.lock) instead.
    static QString lockFile(const QString &programFolder);
    // A lock that says nothing of its copy (empty, or cut short by a power cut) is left over once
    // it is this old: the copy that makes a lock writes it at once.
    static constexpr std::chrono::seconds UnreadableLockAge{5};

    // Releases the lock this process holds, if any: the program's own restart, and the updater
    // that starts the new version, are started only after it, so that they find the folder free.
    static void releaseHeld();
    // Takes back the lock that releaseHeld() let go, for a copy that goes on after all because
    // what it was to start could not be started. False when another copy took it meanwhile.
    static bool retakeReleased();
    // What a second copy tells the user before it ends.
    static QString runningText();

private:
    ProgramLock(const QString &programFolder, const QString &dataFile);

    enum class Attempt
    {
        Taken,
        Held,
        LeftToItsCopy,
        Occupied, // something else in the lock's place, or in the way of it: the user was told
        NoPlace   // no lock can be made or taken over there: `refusal` says what stands in the way
    };
    Attempt takeAt(const QString &path, LockHolder &holder, Prompter *prompter,
                   std::chrono::milliseconds patience, QString *refusal);

    QString m_folder; // empty for a data file's own lock
    QString m_dataFile;
    std::unique_ptr<LockFile> m_lock;
};
