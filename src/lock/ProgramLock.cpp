#include "lock/ProgramLock.h"

#include "lock/LockFile.h"
#include "lock/LockHolder.h"
#include "lock/LockOwner.h"
#include "lock/LockRemoval.h"
#include "lock/LockTexts.h"
#include "platform/FolderPath.h"
#include "platform/Prompter.h"
#include "platform/SafeFile.h"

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

// What a round of the take finds, and so what the take does.
enum class Verdict
{
    Take,   // the lock is made, and this start holds it
    Again,  // what stood there went meanwhile: another round at once
    Wait,   // its maker may be writing it, its copy letting go of it, a copy holding it or another
            // start taking it over: a pause, then another round
    Held,   // a copy runs: a process holds the lock, or a mark beyond another start's turn
    Ask,    // whether its copy still runs cannot be seen from here: the user says
    Refuse, // something other than a copy keeps it: the user is told what and where
};

struct Judgement
{
    Verdict verdict;
    // Ask: the question; Refuse: what the user is told.
    QString text = {};
    // Ask: the lock asked about.
    LockOwner lock = {};
    // Refuse: the program folder's own lock may be taken instead.
    bool elsewhere = false;
};

// What a take carries from one round to the next.
struct Rounds
{
    LockWaits waits;
    // The lock that the user let this start take over: his word holds for that lock only.
    std::optional<LockOwner> agreed;
};

Judgement ask(const QString &question, const LockOwner &lock)
{
    return {Verdict::Ask, question, lock};
}

Judgement refuse(const QString &notice, bool elsewhere)
{
    return {Verdict::Refuse, notice, {}, elsewhere};
}

// A copy holds it: the start waits as long as its patience lasts.
Judgement whileHeld(Rounds &rounds)
{
    return {rounds.waits.patient() ? Verdict::Wait : Verdict::Held};
}

// The rule of the take: one round's verdict on what stands at `lock`'s path.
Judgement judge(LockFile &lock, LockHolder &holder, Rounds &rounds)
{
    const QString &path = lock.path();
    // Whatever else stands in the lock's place is no copy's lock, and may be the user's: it is left
    // alone. So is what stands where a removal mark goes, named as what keeps a left-over lock.
    if (const QString stranger = LockTexts::strangerText(path); !stranger.isEmpty())
        return refuse(LockTexts::strangerNotice(path, stranger), false);
    switch (lock.make(LockOwner::ours())) {
    case LockFile::Outcome::Made:
        return {Verdict::Take};
    case LockFile::Outcome::Failed:
        return refuse(LockTexts::noLockNotice(path, qt_error_string(lock.error())), true);
    case LockFile::Outcome::Exists:
        break;
    }
    const LockOwner owner = LockOwner::read(path);
    if (owner.state == LockOwner::State::Missing) return {Verdict::Again};
    const bool read = owner.state == LockOwner::State::Read;
    const bool mayStillRun = read && owner.mayStillRun(g_ownLocks.contains(path));
    if (rounds.agreed) {
        // The user's answer holds for as long as the lock is the one asked about; one made anew
        // since is a running copy's.
        if (!owner.sameLock(*rounds.agreed)) return {Verdict::Held};
    } else {
        // Its copy runs, whoever owns the lock and whatever its mode.
        if (holder.of(path) == LockHolder::Verdict::Someone) return whileHeld(rounds);
        if (rounds.waits.beingWritten(owner, LockOwner::ageMs(path))) return {Verdict::Wait};
        // Made on another computer: whether it still runs there cannot be seen from here.
        if (read && !owner.madeHere())
            return ask(LockTexts::otherComputerQuestion(owner.host, LockOwner::ageMs(path), path), owner);
        if (mayStillRun && rounds.waits.ending(owner)) return {Verdict::Wait};
    }
    // Left over, as far as this start can tell, or the user said so: it goes, and what keeps it
    // in place decides.
    const LockRemoval removal = LockRemoval::ofLeftOver(holder, path, owner, rounds.agreed.has_value());
    switch (removal.outcome) {
    case LockRemoval::Outcome::Removed:
        return {Verdict::Again};
    case LockRemoval::Outcome::Held:
        // A program here holds it: a copy runs, whatever the user was told before.
        return whileHeld(rounds);
    case LockRemoval::Outcome::MarkHeld:
        // Another start is at it: it has its turn, and one that holds its mark beyond is a copy.
        return {rounds.waits.turnLeft() ? Verdict::Wait : Verdict::Held};
    case LockRemoval::Outcome::Busy:
        // A mark that is not left over yet, or a lock or a mark made anew: where nobody holds what
        // stays once the turn is over, no copy runs, and the user is told what keeps the lock.
        if (rounds.waits.turnLeft()) return {Verdict::Wait};
        break;
    case LockRemoval::Outcome::Unseen:
        // Nobody can be seen to hold it, nor ruled out: then the process it names decides, and
        // where that one is gone, the user.
        if (mayStillRun) return whileHeld(rounds);
        return ask(LockTexts::unseenHolderQuestion(LockOwner::ageMs(path), path, read), owner);
    case LockRemoval::Outcome::NoPlace:
        break;
    }
    // After the user's Yes, the program folder's own lock is not tried as well: he was told that
    // no copy runs there any more.
    return refuse(LockTexts::takeOverNotice(path, removal.hindrance), !rounds.agreed);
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
    // The folders are made as the start-up makes them, and only below an existing program folder:
    // the lock comes before the start-up's own folders. Where they cannot be made, the lock's
    // making says why. A data file's own lock has no program folder, and makes none.
    if (!m_folder.isEmpty() && QFileInfo(m_folder).isDir())
        FolderPath::make(m_folder + QStringLiteral("/System/Vok"));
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
    case Attempt::Refused:
    case Attempt::NoPlace:
        break;
    }
    // Never a silent start without a lock: the user learns that a second copy would not be kept
    // out, and what stands in the way.
    if (prompter) prompter->show(refusal, Prompter::Icon::Exclamation);
    return Result::Unavailable;
}

ProgramLock::Attempt ProgramLock::takeAt(const QString &path, LockHolder &holder, Prompter *prompter,
                                         std::chrono::milliseconds patience, QString *refusal)
{
    auto lock = std::make_unique<LockFile>(path);
    Rounds rounds{LockWaits(patience), std::nullopt};
    for (;;) {
        const Judgement judged = judge(*lock, holder, rounds);
        switch (judged.verdict) {
        case Verdict::Take:
            m_lock = std::move(lock);
            return Attempt::Taken;
        case Verdict::Again:
            continue;
        case Verdict::Wait:
            LockWaits::pause();
            continue;
        case Verdict::Held:
            return Attempt::Held;
        case Verdict::Ask:
            // Without anyone to ask, a lock that a copy may hold counts as held.
            if (!prompter) return Attempt::Held;
            if (!agree(prompter, judged.text)) return Attempt::LeftToItsCopy;
            rounds.agreed = judged.lock;
            continue;
        case Verdict::Refuse:
            *refusal = judged.text;
            return judged.elsewhere ? Attempt::NoPlace : Attempt::Refused;
        }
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
