#pragma once

#include "platform/FileStamp.h"

#include <QString>

#include <optional>

// Whether a process on this computer holds a lock file, judged here only. A lock of this
// process's own on the file, taken without waiting, fails only while another open file holds it
// locked: another process's, or this one's through another lock. The kernel's table of locks,
// whose reading grows dearer than in proportion to the locks that other programs hold, is read
// only for a file that this process cannot open, and only so often: one holder lives for one
// start.
class LockHolder
{
public:
    LockHolder();

    enum class Verdict
    {
        Nobody,
        Someone,
        Unseen // whether a process holds it cannot be seen from here
    };
    // Where the file cannot be opened, a file missing from the table is Unseen: the table may not
    // show every holder.
    Verdict of(const QString &path);

    struct Removal
    {
        enum class Outcome
        {
            Removed,
            MadeAnew, // another file is there now, or this one changed
            Held,
            Unseen,
            Failed // `error` says why
        };
        Outcome outcome;
        int error = 0;
    };
    // Removes the file at `path` if nobody holds it, and only while it is the file `judged`,
    // whoever owns it and whatever its mode: its folder says whether it may go. `ownFile` is a lock
    // that this process holds beside it, if any: where the table shows that one, it shows the
    // holders of this folder's files. Where a holder can neither be seen nor ruled out, the file
    // goes only if `unseenGoes`.
    Removal removeUnheld(const QString &path, const FileStamp &judged, const QString &ownFile,
                         bool unseenGoes);

    // How often one holder, which lives for one start, reads the table at most (a first look at
    // a folder may take one reading more, to learn how the table names it): a reading may take
    // seconds where other programs hold many locks. The last is kept for the removal's own look.
    static constexpr int MostTableReadings = 8;

private:
    bool mayReadTable(int kept = 0) const;

    int m_readingsBefore;
    // The table's last answer, for a file that has not changed since.
    std::optional<FileStamp> m_asked;
    Verdict m_answer = Verdict::Unseen;
};
