#include "shell/ProgramLock.h"

#include "platform/LockFile.h"
#include "platform/LockHolder.h"
#include "platform/Prompter.h"
#include "platform/SafeFile.h"
#include "shell/LockOwner.h"
#include "shell/LockProcess.h"
#include "shell/LockRemoval.h"
#include "shell/LockTexts.h"
#include "shell/LockWaits.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {
ProgramLock *g_held = nullptr;
ProgramLock *g_released = nullptr;
// The lock files that this process holds, through whichever ProgramLock.
QStringList g_ownLocks;

QString dataFile(const QString &programFolder)
{
    return programFolder + QStringLiteral("/System/Vok/0.pnvr");
}

// Where the lock on `file` lies: beside the file that its saves replace.
QString lockBeside(const QString &file)
{
    return SafeFile::replacedFile(file).absoluteFilePath() + QStringLiteral(".lock");
}

// The folders below the program folder that its lock lies in, one level at a time; none for a data
// file's own lock, which has no program folder.
QStringList lockFolders(const QString &programFolder)
{
    if (programFolder.isEmpty()) return {};
    return {QStringLiteral("/System"), QStringLiteral("/System/Vok")};
}

// Asks `question`, No by default: whether this start may take over a lock that a running copy
// may hold.
bool agree(Prompter *prompter, const QString &question)
{
    Prompter::Message message;
    message.text = question;
    message.icon = Prompter::Icon::Question;
    message.buttons = Prompter::Buttons::YesNo;
    message.defaultAnswer = Prompter::Answer::No;
    return prompter->ask(message) == Prompter::Answer::Yes;
}

// Whatever else stands in the lock's place, or where its removal marks go, is no copy's lock, and
// may be the user's: it is left alone, and named to the user. Whether there was any.
bool strangerShown(const QString &path, Prompter *prompter)
{
    QString place = path;
    for (int depth = 0; depth <= LockRemoval::MarkDepth + 1; ++depth, place = LockRemoval::markOf(place)) {
        const QString stranger = LockTexts::strangerText(place);
        if (stranger.isEmpty()) continue;
        if (prompter) prompter->show(LockTexts::strangerNotice(place, stranger), Prompter::Icon::Exclamation);
        return true;
    }
    return false;
}
} // namespace

ProgramLock::ProgramLock(const QString &programFolder) : ProgramLock(programFolder, dataFile(programFolder))
{
}

ProgramLock::ProgramLock(const QString &programFolder, const QString &dataFile)
    : m_folder(programFolder), m_dataFile(dataFile)
{
}

ProgramLock ProgramLock::ofDataFile(const QString &dataFile)
{
    return ProgramLock(QString(), QFileInfo(dataFile).absoluteFilePath());
}

ProgramLock::~ProgramLock()
{
    release();
}

bool ProgramLock::held() const
{
    return m_lock && m_lock->held();
}

QString ProgramLock::heldFile() const
{
    return held() ? m_lock->path() : QString();
}

QString ProgramLock::lockFile(const QString &programFolder)
{
    return lockBeside(dataFile(programFolder));
}

ProgramLock::Result ProgramLock::take(Prompter *prompter, std::chrono::milliseconds patience)
{
    if (held()) return Result::Taken;
    // The folders are made as the start-up makes them, one level at a time and only below an
    // existing program folder: the lock comes before the start-up's own folders.
    for (const QString &relative : lockFolders(m_folder)) {
        const QString folder = m_folder + relative;
        if (!QFileInfo(folder).isDir()) QDir().mkdir(folder);
    }
    // A data file kept where no lock can be made (a link into a folder that may not be written,
    // or that is gone) cannot be saved there either; the program folder's own lock still keeps
    // two copies from clearing each other's files away.
    const QString guarded = lockBeside(m_dataFile);
    const QString ownPlace = m_dataFile + QStringLiteral(".lock");
    QString refusal;
    // One judge of the locks' holders for the whole start, so that the kernel's table is read
    // only so often.
    LockHolder holder;
    Attempt attempt = takeAt(guarded, holder, prompter, patience, &refusal);
    if (attempt == Attempt::NoPlace && guarded != ownPlace)
        attempt = takeAt(ownPlace, holder, prompter, patience, &refusal);
    switch (attempt) {
    case Attempt::Taken:
        g_held = this;
        if (g_released == this) g_released = nullptr;
        g_ownLocks.append(m_lock->path());
        return Result::Taken;
    case Attempt::Held:
        return Result::HeldElsewhere;
    case Attempt::LeftToItsCopy:
        return Result::LeftToItsCopy;
    case Attempt::NoPlace:
        // Never a silent start without a lock: the user learns that a second copy would not be
        // kept out, and what stands in the way.
        if (prompter) prompter->show(refusal, Prompter::Icon::Exclamation);
        break;
    case Attempt::Occupied:
        break;
    }
    return Result::Unavailable;
}

ProgramLock::Attempt ProgramLock::takeAt(const QString &path, LockHolder &holder, Prompter *prompter,
                                         std::chrono::milliseconds patience, QString *refusal)
{
    auto lock = std::make_unique<LockFile>(path);
    LockWaits waits(patience, UnreadableLockAge);
    // The lock that the user let this start take over, once asked.
    std::optional<LockOwner> agreed;
    for (;;) {
        if (strangerShown(path, prompter)) return Attempt::Occupied;
        switch (lock->make(LockOwner::ours())) {
        case LockFile::Outcome::Made:
            m_lock = std::move(lock);
            return Attempt::Taken;
        case LockFile::Outcome::Failed:
            *refusal = LockTexts::noLockNotice(path, qt_error_string(lock->error()));
            return Attempt::NoPlace;
        case LockFile::Outcome::Exists:
            break;
        }

        const LockOwner owner = LockOwner::read(path);
        if (owner.state == LockOwner::State::Missing) continue;
        const bool read = owner.state == LockOwner::State::Read;
        LockRemoval removal{LockRemoval::Outcome::Busy, QString()};
        bool ownTime = false;
        if (agreed) {
            // The user's answer holds for as long as the lock is the one asked about; one made
            // anew since is a running copy's.
            if (!owner.sameLock(*agreed)) return Attempt::Held;
            removal = LockRemoval::ofLeftOver(holder, path, owner, true);
        } else if (holder.of(path) == LockHolder::Verdict::Someone) {
            // Its copy runs, whoever owns the lock and whatever its mode.
            removal.outcome = LockRemoval::Outcome::Held;
        } else if (waits.beingWritten(owner, LockOwner::ageMs(path))) {
            ownTime = true;
        } else if (read && !LockProcess::madeHere(owner)) {
            // Made on another computer: whether it still runs there cannot be seen from here.
            if (!prompter) return Attempt::Held;
            if (!agree(prompter, LockTexts::otherComputerQuestion(owner.host, LockOwner::ageMs(path), path)))
                return Attempt::LeftToItsCopy;
            agreed = owner;
            continue;
        } else if (read && LockProcess::mayStillRun(owner, g_ownLocks.contains(path)) &&
                   waits.ending(owner)) {
            ownTime = true;
        } else {
            // Left over, as far as this start can tell.
            removal = LockRemoval::ofLeftOver(holder, path, owner, false);
            if (removal.outcome == LockRemoval::Outcome::Unseen) {
                // Nobody can be seen to hold it, nor ruled out: then the process it names
                // decides, and where that one is gone, the user.
                if (read && LockProcess::mayStillRun(owner, g_ownLocks.contains(path))) {
                    removal.outcome = LockRemoval::Outcome::Held;
                } else {
                    if (!prompter) return Attempt::Held;
                    if (!agree(prompter, LockTexts::unseenHolderQuestion(LockOwner::ageMs(path), path, read)))
                        return Attempt::LeftToItsCopy;
                    agreed = owner;
                    continue;
                }
            }
        }
        switch (removal.outcome) {
        case LockRemoval::Outcome::Removed:
            continue;
        case LockRemoval::Outcome::Held:
            // A program here holds it: a copy runs, whatever the user was told before.
            if (waits.pauseWhileHeld()) continue;
            return Attempt::Held;
        case LockRemoval::Outcome::Busy:
        case LockRemoval::Outcome::Unseen:
            if (waits.pauseWhileBusy(ownTime)) continue;
            if (!agreed) return Attempt::Held;
            break;
        case LockRemoval::Outcome::NoPlace:
            if (!agreed) {
                *refusal = LockTexts::takeOverNotice(path, removal.hindrance);
                return Attempt::NoPlace;
            }
            break;
        }
        // The user was told that no copy runs there any more: what keeps the lock is no copy
        // here either, as far as this start can tell, and the user is told what and where.
        prompter->show(LockTexts::takeOverNotice(path, removal.hindrance), Prompter::Icon::Exclamation);
        return Attempt::Occupied;
    }
}

void ProgramLock::release()
{
    if (g_held == this) g_held = nullptr;
    if (g_released == this) g_released = nullptr;
    if (held()) g_ownLocks.removeOne(m_lock->path());
    if (m_lock) m_lock->release();
    m_lock.reset();
}

void ProgramLock::releaseHeld()
{
    ProgramLock *held = g_held;
    if (!held) return;
    held->release();
    g_released = held;
}

bool ProgramLock::retakeReleased()
{
    return g_released && g_released->take() == Result::Taken;
}

QString ProgramLock::runningText()
{
    return LockTexts::running();
}
