#pragma once

#include "platform/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What a lock file tells of the copy that made it, written and read as QLockFile writes and reads
// it, so that every version of the program knows the others' locks: a pid, the program's name,
// the computer's name, its unique id and its boot's id, a line each.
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

    static LockOwner read(const QString &path);
    // How long ago the file at `path` was last written: below zero where its clock ran ahead.
    static qint64 ageMs(const QString &path);
    // What this process writes into a lock it makes.
    static QByteArray ours();

    bool sameLock(const LockOwner &other) const { return stamp == other.stamp && bytes == other.bytes; }
};
