#pragma once

#include "platform/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What a lock file tells of the copy that made it, written and read as QLockFile writes and reads
// it, so that every version of the program knows the others' locks: a pid, the program's name,
// the computer's name, its unique id and its boot's id, a line each; and whether that copy may
// still run, judged by its process as QLockFile judges it, for a lock whose holder cannot be seen.
struct LockOwner
{
    enum class State
    {
        Missing,
        Unreadable, // empty, cut short, garbage, or no regular file
        Read
    };
    State state = State::Missing;
    qint64 pid = 0;
    QString program;
    QString host;
    QByteArray hostId;
    QByteArray bootId;
    QByteArray bytes;
    // A lock made anew in a removed one's place, even with the same bytes, is another lock.
    std::optional<FileStamp> stamp;

    // A lock holds five short lines; anything longer is no lock of the program's.
    static constexpr qint64 MostBytes = 4096;

    static LockOwner read(const QString &path);
    // How long ago the file at `path` was last written: below zero where its clock ran ahead.
    static qint64 ageMs(const QString &path);
    // What this process writes into a lock it makes.
    static QByteArray ours();

    bool sameLock(const LockOwner &other) const { return stamp == other.stamp && bytes == other.bytes; }
    // Made on this computer: by the unique id where both sides know one, else by the computer's
    // name.
    bool madeHere() const;
    // Whether the copy that made the lock on this computer may still run: not since the computer
    // was started again, nor once its process is gone or its number is another program's.
    // `ownHeld`: whether this process holds the lock itself, for a lock that names it.
    bool mayStillRun(bool ownHeld) const;

private:
    // Reads the fields from `bytes`.
    void parse();
};
