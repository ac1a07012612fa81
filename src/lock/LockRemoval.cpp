#include "lock/LockRemoval.h"

#include "lock/LockFile.h"
#include "lock/LockHolder.h"
#include "lock/LockTexts.h"
#include "lock/LockWaits.h"

#include <cstdlib>
#include <optional>

namespace {
using Outcome = LockRemoval::Outcome;

// What came of a removal, with what keeps the file in place in words.
LockRemoval removal(const LockHolder::Removal &removed)
{
    switch (removed.outcome) {
    case LockHolder::Removal::Outcome::Removed:
        return {Outcome::Removed, QString()};
    case LockHolder::Removal::Outcome::MadeAnew:
        return {Outcome::Busy, QStringLiteral("it was made anew while it was taken over")};
    case LockHolder::Removal::Outcome::Held:
        return {Outcome::Held, QString()};
    case LockHolder::Removal::Outcome::Unseen:
        return {Outcome::Unseen, QString()};
    case LockHolder::Removal::Outcome::Failed:
        break;
    }
    return {Outcome::NoPlace, QStringLiteral("it could not be removed: ") + qt_error_string(removed.error)};
}

// Whether a removal mark is left over: made by a start that no longer runs on this computer, or
// older than a mark's age either way, as QLockFile judges a mark.
bool markLeftOver(const QString &path, const LockOwner &mark)
{
    if (mark.state == LockOwner::State::Read && mark.madeHere() && !mark.mayStillRun(false)) return true;
    return std::abs(LockOwner::ageMs(path)) > std::chrono::milliseconds(LockWaits::MarkAge).count();
}

QString markOf(const QString &path)
{
    return path + QStringLiteral(".rmlock");
}

// Takes the removal mark `mark`; what keeps it, where it cannot be taken. A mark left over goes as
// the lock does, also one that this user may not write (left by a start under sudo that was killed
// while it held it), under its own mark and only while it is the one judged.
std::optional<LockRemoval> takeMark(LockHolder &holder, LockFile &mark)
{
    switch (mark.make(LockOwner::ours())) {
    case LockFile::Outcome::Made:
        return std::nullopt;
    case LockFile::Outcome::Failed:
        return LockRemoval{Outcome::NoPlace, QStringLiteral("no file can be made in its folder: ") +
                                                 qt_error_string(mark.error())};
    case LockFile::Outcome::Exists:
        break;
    }
    const QString &path = mark.path();
    const QString named = QStringLiteral("its mark\n") + path + QStringLiteral("\n");
    // Whatever else stands there is no start's mark, and may be the user's: it is left alone.
    if (const QString stranger = LockTexts::strangerText(path); !stranger.isEmpty())
        return LockRemoval{Outcome::NoPlace, named + QStringLiteral("is ") + stranger};
    const LockRemoval held{Outcome::MarkHeld, QStringLiteral("a program on this computer holds ") + named +
                                                  QStringLiteral("open")};
    const LockRemoval busy{Outcome::Busy, QStringLiteral("another start is taking it over, and ") + named +
                                              QStringLiteral("is still there")};
    const LockOwner seen = LockOwner::read(path);
    if (seen.state == LockOwner::State::Missing) return busy;
    if (!markLeftOver(path, seen)) return holder.of(path) == LockHolder::Verdict::Someone ? held : busy;
    LockFile guard(markOf(path));
    if (const std::optional<LockRemoval> kept = takeMark(holder, guard)) return kept;
    const LockOwner now = LockOwner::read(path);
    if (now.state != LockOwner::State::Missing) {
        if (!now.sameLock(seen) || !now.stamp) return busy;
        // Held for a moment only, a mark that is left over by the judgement above goes also where
        // its holder cannot be seen, as QLockFile lets it go by its age alone.
        const LockRemoval removed = removal(holder.removeUnheld(path, *now.stamp, guard.path(), true));
        switch (removed.outcome) {
        case Outcome::Removed:
            break;
        case Outcome::NoPlace:
            return LockRemoval{removed.outcome, named + QStringLiteral("stays: ") + removed.hindrance};
        case Outcome::Held:
            return held;
        default:
            return busy;
        }
    }
    guard.release();
    if (mark.make(LockOwner::ours()) == LockFile::Outcome::Made) return std::nullopt;
    return busy;
}
} // namespace

LockRemoval LockRemoval::ofLeftOver(LockHolder &holder, const QString &path, const LockOwner &seen,
                                    bool agreed)
{
    LockFile removing(markOf(path));
    if (const std::optional<LockRemoval> kept = takeMark(holder, removing)) return *kept;
    const LockOwner now = LockOwner::read(path);
    if (now.state == LockOwner::State::Missing) return {Outcome::Removed, QString()};
    if (!now.sameLock(seen) || !now.stamp) return removal({LockHolder::Removal::Outcome::MadeAnew});
    return removal(holder.removeUnheld(path, *now.stamp, removing.path(), agreed));
}
