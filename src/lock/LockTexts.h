#pragma once

#include <QString>

// What the lock tells the user, and asks: each text names the lock's path, so that the user can
// find what stands in the way.
class LockTexts
{
public:
    // What a second copy tells the user before it ends.
    static QString running();
    // Whether to take over a lock made on the computer `host` `ageMs` ago.
    static QString otherComputerQuestion(const QString &host, qint64 ageMs, const QString &path);
    // Whether to take over a lock whose holder cannot be seen; `read`: whether the lock could be
    // read, and so names the copy that made it.
    static QString unseenHolderQuestion(qint64 ageMs, const QString &path, bool read);
    // What stands in the lock's place when it is no lock file, in words; empty for a regular file
    // or nothing at all.
    static QString strangerText(const QString &path);
    static QString strangerNotice(const QString &path, const QString &stranger);
    // That a left-over lock stays, and what keeps it.
    static QString takeOverNotice(const QString &path, const QString &hindrance);
    // That no lock can be made in the lock's folder, and the system's reason.
    static QString noLockNotice(const QString &path, const QString &reason);
};
