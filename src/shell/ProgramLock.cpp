#include "shell/ProgramLock.h"

#include "platform/FileOwner.h"
#include "platform/FileStamp.h"
#include "platform/LockTable.h"
#include "platform/Prompter.h"
#include "platform/RegularFile.h"
#include "platform/SafeFile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
ProgramLock *g_held = nullptr;
ProgramLock *g_released = nullptr;
// The lock files that this process holds, through whichever ProgramLock.
QStringList g_heldHere;

constexpr std::chrono::milliseconds Pause{100};
// A removal mark that a killed copy left stays until it is this old.
constexpr std::chrono::seconds RemovalMarkAge = ProgramLock::UnreadableLockAge;
// How long a left-over lock may stay busy (another copy removing it) before it counts as held.
// QLockFile measures a mark's age either way, so one dated ahead by a clock running fast stands
// up to twice its stale age: the wait outlasts that, or a killed copy's mark would lock every
// start out until the clocks caught up.
constexpr std::chrono::milliseconds BusyWait = 2 * RemovalMarkAge + std::chrono::seconds(1);
// How long the lock of a copy that may be ending stays after its copy let go of it.
constexpr std::chrono::milliseconds EndingTime{1000};
// How deep removal marks go: a mark of a mark of a mark is left by no start killed only once.
constexpr int MarkDepth = 2;

QString dataFile(const QString &programFolder)
{
    return programFolder + QStringLiteral("/System/Vok/0.pnvr");
}

QString folderLockFile(const QString &programFolder)
{
    return dataFile(programFolder) + QStringLiteral(".lock");
}

// What a lock file tells of the copy that made it, read as QLockFile reads it: a pid, the
// program's name, the computer's name, its unique id and its boot's id, a line each.
struct Owner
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

    bool sameLock(const Owner &other) const { return stamp == other.stamp && bytes == other.bytes; }
};

Owner readOwner(const QString &path)
{
    Owner owner;
    owner.stamp = FileStamp::of(path);
    switch (RegularFile::readWhole(path, 4096, &owner.bytes)) {
    case RegularFile::Outcome::Missing:
        return owner;
    case RegularFile::Outcome::Read:
        break;
    default:
        owner.state = Owner::State::Unreadable;
        return owner;
    }
    QByteArray lines[5];
    qsizetype from = 0;
    for (QByteArray &line : lines) {
        if (from >= owner.bytes.size()) break;
        qsizetype end = owner.bytes.indexOf('\n', from);
        end = end < 0 ? owner.bytes.size() : end + 1;
        // Each line loses its last character, the line end, as QLockFile's reading takes it.
        line = owner.bytes.mid(from, end - from - 1);
        from = end;
    }
    bool ok = false;
    owner.pid = lines[0].toLongLong(&ok);
    owner.state = ok && owner.pid > 0 ? Owner::State::Read : Owner::State::Unreadable;
    owner.program = QString::fromUtf8(lines[1]);
    owner.host = QString::fromUtf8(lines[2]);
    owner.hostId = lines[3];
    owner.bootId = lines[4];
    return owner;
}

// The same judgement as QLockFile's: the unique id when both sides know one, else the name.
bool madeHere(const Owner &owner)
{
    bool here = owner.host.isEmpty() || owner.host == QSysInfo::machineHostName();
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (!owner.hostId.isEmpty() && !ours.isEmpty()) here = owner.hostId == ours;
    return here;
}

// Whether the copy that made a lock on this computer may still run, judged by the process it
// names, as QLockFile judges it: not since the computer was started again, nor once its process is
// gone or its number is another program's. Only for a lock whose holder cannot be seen.
bool mayStillRun(const Owner &owner, const QString &path)
{
    const QByteArray boot = QSysInfo::bootUniqueId();
    if (!owner.bootId.isEmpty() && !boot.isEmpty() && owner.bootId != boot) return false;
    // This start's own number: the copy that wrote it ran under another numbering (a sandbox
    // that was ended), unless this process holds the lock itself.
    if (owner.pid == ::getpid()) return g_heldHere.contains(path);
    // No process has a number beyond what its type holds; cut short, it would name another.
    if (owner.pid > std::numeric_limits<pid_t>::max()) return false;
    if (::kill(pid_t(owner.pid), 0) != 0 && errno == ESRCH) return false;
    if (owner.program.isEmpty()) return true;
    QString running = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(owner.pid));
    if (!running.isEmpty()) {
        // A program replaced on disk while it runs, as an update does.
        const QLatin1String replaced(" (deleted)");
        if (running.endsWith(replaced)) running.chop(replaced.size());
        return QFileInfo(running).fileName() == owner.program;
    }
    // Another user's program: every user may read the first bytes of its name.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(owner.pid));
    QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readLine() : QByteArray();
    if (name.endsWith('\n')) name.chop(1);
    constexpr qsizetype CommLength = 15;
    return name.isEmpty() || name == owner.program.toUtf8().left(CommLength);
}

// Whether a process on this computer holds the lock at `path`, as the kernel's table shows it
// to every user: no copy leaves its lock while it runs.
bool heldHere(const QString &path)
{
    return LockTable::holds(path) == true;
}

// A time that each lock has of its own: it starts when a lock is first seen, and again for one
// made anew or changed since.
class LockTime
{
public:
    explicit LockTime(std::chrono::milliseconds length) : m_length(length) {}
    bool over(const Owner &lock)
    {
        if (m_left.isForever() || !lock.sameLock(m_lock)) {
            m_lock = lock;
            m_left.setRemainingTime(m_length);
        }
        return m_left.hasExpired();
    }

private:
    std::chrono::milliseconds m_length;
    Owner m_lock;
    QDeadlineTimer m_left{QDeadlineTimer::Forever};
};

qint64 ageMs(const QString &path)
{
    return QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
}

QString counted(qint64 n, const char *unit)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(unit) +
           (n == 1 ? QString() : QStringLiteral("s"));
}

QString ageText(qint64 ms)
{
    const qint64 minutes = ms / 60000;
    if (minutes < 1) return QStringLiteral("less than a minute");
    if (minutes < 60) return counted(minutes, "minute");
    if (minutes < 48 * 60) return counted(minutes / 60, "hour");
    return counted(minutes / (24 * 60), "day");
}

QString otherComputerQuestion(const QString &host, qint64 ageMs, const QString &path)
{
    const QString title = programTitle();
    const QString computer = QLatin1Char('"') + host + QLatin1Char('"');
    return title + QStringLiteral(" was started on the computer ") + computer + QLatin1Char(' ') +
           ageText(ageMs) + QStringLiteral(" ago, and its lock on this data file is still there:\n") + path +
           QStringLiteral("\n\nDoes ") + title + QStringLiteral(" still run on ") + computer +
           QStringLiteral("? Then answer No, and end it there first: two copies would each save over "
                          "the other's work.\n\nIf it no longer runs there (that computer was switched "
                          "off, or the folder was taken away from it while ") +
           title + QStringLiteral(" ran), the lock was left behind. Take it over and start ") + title +
           QStringLiteral(" here?");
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

// What stands in the lock's place when it is no lock file, in words; empty for a regular file or
// nothing at all.
QString strangerText(const QString &path)
{
    const QFileInfo place(path);
    if (place.isSymLink()) {
        const QString target = place.symLinkTarget();
        return QStringLiteral("a link to ") + target +
               (place.exists() ? QString() : QStringLiteral(", which does not exist"));
    }
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return QString();
    if (S_ISDIR(status.st_mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(status.st_mode)) return QStringLiteral("a named pipe");
    if (S_ISSOCK(status.st_mode)) return QStringLiteral("a socket");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return QStringLiteral("a device");
    return QStringLiteral("something that is no file");
}

QString strangerNotice(const QString &path, const QString &stranger)
{
    const QString title = programTitle();
    return title + QStringLiteral(" keeps its lock at\n") + path +
           QStringLiteral("\nso that only one copy of ") + title +
           QStringLiteral(" works on a data file at a time, but in its place there is ") + stranger +
           QStringLiteral(".\n\n") + title +
           QStringLiteral(" leaves it as it is and starts without its lock: start no second copy while this "
                          "one runs. Move it away to have the lock back.");
}

QString takeOverNotice(const QString &path, const QString &hindrance)
{
    const QString title = programTitle();
    return title + QStringLiteral(" could not take over the lock\n") + path + QStringLiteral("\nbecause ") +
           hindrance + QStringLiteral(".\n\n") + title +
           QStringLiteral(" starts without its lock: start no second copy while this one runs.");
}

// `read`: whether the lock could be read, and so names the copy that made it.
QString unseenHolderQuestion(qint64 ageMs, const QString &path, bool read)
{
    const QString title = programTitle();
    const QString user = QFileInfo(path).owner();
    const QString what =
        read ? QStringLiteral("The copy of ") + title + QStringLiteral(" that made it seems to run no longer")
             : QStringLiteral("It cannot be read here") +
                   (user.isEmpty()
                        ? QString()
                        : QStringLiteral(" (it belongs to the user \"") + user + QStringLiteral("\")"));
    return title + QStringLiteral(" found a lock on this data file, ") + ageText(ageMs) +
           QStringLiteral(" old:\n") + path + QStringLiteral("\n\n") + what +
           QStringLiteral(
               ", and from here it cannot be seen whether a program still holds the lock.\n\nDoes ") +
           title +
           QStringLiteral(" still run (in another window, as another user, or in a sandbox)? Then answer No, "
                          "and end it first: two copies would each save over the other's work.\n\nIf it no "
                          "longer runs, the lock was left behind. Take it over and start ") +
           title + QStringLiteral("?");
}

QString noLockNotice(const QString &path, const QString &reason)
{
    const QString title = programTitle();
    return title + QStringLiteral(" keeps its lock at\n") + path +
           QStringLiteral("\nso that only one copy of ") + title +
           QStringLiteral(" works on a data file at a time, but no lock can be made in its folder\n") +
           QFileInfo(path).absolutePath() + QStringLiteral("\nbecause the system says: ") + reason +
           QStringLiteral(".\n\n") + title +
           QStringLiteral(" starts without its lock: start no second copy while this one runs.");
}

// Why no lock can be made at `path`, in the system's words, where QLockFile says only that it
// failed: a file made in its folder and written as a lock is. The file has no name, so that no
// start can take it for a lock, and none is left where this start is killed; where the file system
// makes no such file, it has a name of this start's own. Empty where it could be made.
QString whyNoLock(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    QByteArray named;
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        named = QFile::encodeName(path) + ".why" + QByteArray::number(qint64(::getpid()));
        fd = ::open(named.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (fd < 0) return qt_error_string(errno);
    const QByteArray bytes(128, '\n');
    qsizetype written = 0;
    int error = 0;
    while (written < bytes.size() && error == 0) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0)
            written += n;
        else
            error = n < 0 ? errno : ENOSPC;
    }
    ::close(fd);
    if (!named.isEmpty()) ::unlink(named.constData());
    return error == 0 ? QString() : qt_error_string(error);
}

struct Removal
{
    enum class Outcome
    {
        Removed,
        Busy,   // another start is at it, or it was made anew
        Held,   // a process holds it: its copy runs
        Unseen, // whether a process holds it cannot be seen from here
        NoPlace
    };
    Outcome outcome;
    // What keeps the lock in place, in words, where it stays.
    QString hindrance;
};

// Removes a lock, or a removal mark, that was judged left over, unless a process holds it:
// whoever owns it and whatever its mode, for its folder says whether it may go. Only while it is
// still the file `judged`, where that is given; where a holder can neither be seen nor ruled out,
// only if `unseenGoes`. `mark` is the removal mark beside it that this start holds, if any.
Removal unlinkUnheld(const QString &path, std::optional<LockTable::FileId> judged, const QString &mark,
                     bool unseenGoes)
{
    const QByteArray name = QFile::encodeName(path);
    const Removal madeAnew{Removal::Outcome::Busy,
                           QStringLiteral("it was made anew while it was taken over")};
    const std::optional<LockTable::FileId> there = LockTable::idOf(path);
    if (!there) return {Removal::Outcome::Removed, QString()};
    if (!judged) judged = there;
    if (there != judged) return madeAnew;
    const Removal held{Removal::Outcome::Held, QString()};
    // Whoever holds it is in the kernel's table, whatever the file's owner and mode.
    const std::optional<bool> listed = LockTable::holds(path);
    if (listed == true) return held;
    // Locking it shows a holder as well, and keeps it from anyone else until it is gone. Opened
    // for writing where it may be: a network file system may refuse the lock on a file opened
    // for reading only.
    int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const auto closing = qScopeGuard([fd] {
        if (fd >= 0) ::close(fd);
    });
    bool nobody = false;
    if (fd >= 0) {
        if (LockTable::idOf(fd) != judged) return madeAnew;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            nobody = true;
        else if (errno == EWOULDBLOCK)
            return held;
        // Any other refusal tells nothing of a holder.
    }
    // Where the table shows this start's own mark, it shows the locks of this folder's files,
    // and a file missing from it is held by nobody.
    if (!nobody && !mark.isEmpty() && LockTable::showsEveryHolder(mark)) nobody = listed == false;
    if (!nobody && !unseenGoes)
        return {Removal::Outcome::Unseen,
                QStringLiteral("whether a program holds it cannot be seen from here")};
    const std::optional<LockTable::FileId> now = LockTable::idOf(path);
    if (!now) return {Removal::Outcome::Removed, QString()};
    if (now != judged) return madeAnew;
    if (::unlink(name.constData()) == 0 || errno == ENOENT) return {Removal::Outcome::Removed, QString()};
    return {Removal::Outcome::NoPlace, QStringLiteral("it could not be removed: ") + qt_error_string(errno)};
}

// Whether a removal mark is left over, as QLockFile judges one with the mark's stale age: made
// by a copy that no longer runs on this computer, or older than that age either way.
bool markLeftOver(const QString &path, const Owner &mark)
{
    if (mark.state == Owner::State::Read && madeHere(mark) && !mayStillRun(mark, path)) return true;
    return std::abs(ageMs(path)) > std::chrono::milliseconds(RemovalMarkAge).count();
}

// Takes the removal mark `mark`; what keeps it, where it cannot be taken. QLockFile removes a
// mark left over only where this user may write it: one left by a start under sudo that was
// killed while it held its mark would otherwise keep every start waiting and then refused. Such a
// mark goes as a left-over lock does, under its own mark and only while it is the one judged.
std::optional<Removal> takeMark(QLockFile &mark, int depth = 0)
{
    if (mark.tryLock(0)) return std::nullopt;
    const QString path = mark.fileName();
    if (mark.error() != QLockFile::LockFailedError) {
        const QString reason = whyNoLock(path);
        return Removal{Removal::Outcome::NoPlace,
                       QStringLiteral("no file can be made in its folder") +
                           (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason)};
    }
    const Removal busy{Removal::Outcome::Busy,
                       QStringLiteral("another start is taking it over, and its mark\n") + path +
                           QStringLiteral("\nis still there")};
    const Owner seen = readOwner(path);
    if (seen.state == Owner::State::Missing || depth >= MarkDepth || !markLeftOver(path, seen)) return busy;
    QLockFile guard(path + QStringLiteral(".rmlock"));
    guard.setStaleLockTime(RemovalMarkAge);
    if (const std::optional<Removal> kept = takeMark(guard, depth + 1)) return kept;
    const Owner now = readOwner(path);
    if (now.state != Owner::State::Missing) {
        if (!now.sameLock(seen)) return busy;
        // A mark is held for a moment only: one that is left over by the judgement above goes
        // also where its holder cannot be seen, as QLockFile lets it go by its age alone.
        const Removal removal = unlinkUnheld(path, std::nullopt, QString(), true);
        switch (removal.outcome) {
        case Removal::Outcome::Removed:
            break;
        case Removal::Outcome::NoPlace:
            return Removal{removal.outcome, QStringLiteral("its mark\n") + path +
                                                QStringLiteral("\nstays: ") + removal.hindrance};
        default:
            return Removal{Removal::Outcome::Busy,
                           QStringLiteral("a program on this computer holds its mark\n") + path +
                               QStringLiteral("\nopen")};
        }
    }
    guard.unlock();
    if (mark.tryLock(0)) return std::nullopt;
    return busy;
}

// Removes the lock at `lock`'s file if it is still the one read as `seen` and no process holds
// it; where that cannot be seen, only if the user agreed to its removal.
Removal removeLeftOver(QLockFile &lock, const Owner &seen, bool agreed)
{
    // One copy at a time judges and removes, as QLockFile does, so that none removes the lock
    // that another has just made in the left-over one's place: that one is new, and no longer
    // the one judged.
    QLockFile removing(lock.fileName() + QStringLiteral(".rmlock"));
    // Held for a moment only: one that stays was left by a copy killed while it held it.
    removing.setStaleLockTime(RemovalMarkAge);
    if (const std::optional<Removal> kept = takeMark(removing)) return *kept;
    const Owner now = readOwner(lock.fileName());
    if (now.state == Owner::State::Missing) return {Removal::Outcome::Removed, QString()};
    if (!now.sameLock(seen))
        return {Removal::Outcome::Busy, QStringLiteral("it was made anew while it was taken over")};
    std::optional<LockTable::FileId> judged;
    if (now.stamp) judged = LockTable::FileId{now.stamp->device, now.stamp->inode};
    return unlinkUnheld(lock.fileName(), judged, removing.fileName(), agreed);
}

} // namespace

ProgramLock::ProgramLock(const QString &programFolder) : m_folder(programFolder) {}

ProgramLock::~ProgramLock()
{
    release();
}

QString ProgramLock::lockFile(const QString &programFolder)
{
    return SafeFile::replacedFile(dataFile(programFolder)).absoluteFilePath() + QStringLiteral(".lock");
}

ProgramLock::Result ProgramLock::take(Prompter *prompter, std::chrono::milliseconds patience)
{
    if (held()) return Result::Taken;
    // The folders are made as the start-up makes them, one level at a time and only below an
    // existing program folder: the lock comes before the start-up's own folders.
    for (const QString &relative : {QStringLiteral("/System"), QStringLiteral("/System/Vok")}) {
        const QString folder = m_folder + relative;
        if (!QFileInfo(folder).isDir() && QDir().mkdir(folder)) FileOwner::adoptFolder(folder);
    }
    // A data file kept where no lock can be made (a link into a folder that may not be written,
    // or that is gone) cannot be saved there either; the program folder's own lock still keeps
    // two copies from clearing each other's files away.
    const QString guarded = lockFile(m_folder);
    QString refusal;
    Attempt attempt = takeAt(guarded, prompter, patience, &refusal);
    if (attempt == Attempt::NoPlace && guarded != folderLockFile(m_folder))
        attempt = takeAt(folderLockFile(m_folder), prompter, patience, &refusal);
    switch (attempt) {
    case Attempt::Taken:
        g_held = this;
        if (g_released == this) g_released = nullptr;
        g_heldHere.append(m_lock->fileName());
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

ProgramLock::Attempt ProgramLock::takeAt(const QString &path, Prompter *prompter,
                                         std::chrono::milliseconds patience, QString *refusal)
{
    auto lock = std::make_unique<QLockFile>(path);
    // A lock lasts as long as its copy runs, however old it grows; QLockFile itself takes over
    // only the lock of a copy that ended on this computer, or before it was restarted.
    lock->setStaleLockTime(0);
    const QDeadlineTimer patienceLeft(patience);
    // Counted from the first sight too, so that a clock running ahead where the lock was made
    // cannot make the wait endless.
    LockTime unreadableTime(UnreadableLockAge);
    // However often such a lock is made anew, or touched, the start waits for it only so long.
    const QDeadlineTimer unreadableAtMost(4 * UnreadableLockAge);
    QDeadlineTimer busyLeft(QDeadlineTimer::Forever);
    // A copy that ends lets go of its lock a moment before it removes the file: the lock of a
    // process that still runs the program is given that moment.
    LockTime endingTime(EndingTime);
    // A lock that QLockFile could not make, though a lock of the same kind could be made to learn
    // why: something else made and removed one meanwhile. Tried again a few times only.
    int unexplained = 0;
    // The lock that the user let this start take over, once asked.
    bool asked = false;
    Owner agreed;
    for (;;) {
        // Whatever else stands there, or where the removal marks go, is no copy's lock, and may be
        // the user's: it is left alone. Read, a pipe would wait for a writer for ever.
        QString place = path;
        for (int depth = 0; depth <= MarkDepth + 2; ++depth, place += QStringLiteral(".rmlock")) {
            const QString stranger = strangerText(place);
            if (stranger.isEmpty()) continue;
            if (prompter) prompter->show(strangerNotice(place, stranger), Prompter::Icon::Exclamation);
            return Attempt::Occupied;
        }
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            return Attempt::Taken;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            const QString reason = whyNoLock(path);
            if (reason.isEmpty() && ++unexplained < 3) continue;
            *refusal = noLockNotice(path, reason.isEmpty() ? QStringLiteral("no reason given") : reason);
            return Attempt::NoPlace;
        }

        const Owner owner = readOwner(path);
        if (owner.state == Owner::State::Missing) continue;
        // A lock that says nothing may be one that its maker is writing right now; one that is
        // still empty when it has grown old never will be. Each lock has its own time: one made
        // anew may be being written again.
        const bool beingWritten = owner.state == Owner::State::Unreadable &&
                                  ageMs(path) < std::chrono::milliseconds(UnreadableLockAge).count() &&
                                  !unreadableTime.over(owner) && !unreadableAtMost.hasExpired();
        Removal removal{Removal::Outcome::Busy, QString()};
        bool takingOver = false;
        if (asked) {
            // The user's answer holds for as long as the lock is the one asked about; one made
            // anew since is a running copy's.
            if (!owner.sameLock(agreed)) return Attempt::Held;
            takingOver = true;
            removal = removeLeftOver(*lock, owner, true);
        } else if (heldHere(path)) {
            // Its copy runs, whoever owns the lock and whatever its mode.
            removal.outcome = Removal::Outcome::Held;
        } else if (beingWritten) {
            busyLeft = QDeadlineTimer(QDeadlineTimer::Forever);
        } else if (owner.state == Owner::State::Read && !madeHere(owner)) {
            // Made on another computer: whether it still runs there cannot be seen from here.
            if (!prompter) return Attempt::Held;
            if (!agree(prompter, otherComputerQuestion(owner.host, ageMs(path), path)))
                return Attempt::LeftToItsCopy;
            asked = true;
            agreed = owner;
            continue;
        } else if (owner.state == Owner::State::Read && mayStillRun(owner, path) && !endingTime.over(owner)) {
            busyLeft = QDeadlineTimer(QDeadlineTimer::Forever);
        } else {
            removal = removeLeftOver(*lock, owner, false);
            if (removal.outcome == Removal::Outcome::Unseen) {
                // Nobody can be seen to hold it, nor ruled out: then the process it names
                // decides, and where that one is gone, the user.
                if (owner.state == Owner::State::Read && mayStillRun(owner, path)) {
                    removal.outcome = Removal::Outcome::Held;
                } else {
                    if (!prompter) return Attempt::Held;
                    if (!agree(prompter,
                               unseenHolderQuestion(ageMs(path), path, owner.state == Owner::State::Read)))
                        return Attempt::LeftToItsCopy;
                    asked = true;
                    agreed = owner;
                    continue;
                }
            }
        }
        switch (removal.outcome) {
        case Removal::Outcome::Removed:
            continue;
        case Removal::Outcome::Held:
            // A program here holds it: a copy runs, whatever the user was told before.
            if (patienceLeft.hasExpired()) return Attempt::Held;
            busyLeft = QDeadlineTimer(QDeadlineTimer::Forever);
            QThread::msleep(static_cast<unsigned long>(Pause.count()));
            continue;
        case Removal::Outcome::Busy:
        case Removal::Outcome::Unseen:
            if (busyLeft.isForever()) busyLeft.setRemainingTime(BusyWait);
            if (!busyLeft.hasExpired()) {
                QThread::msleep(static_cast<unsigned long>(Pause.count()));
                continue;
            }
            if (!takingOver) return Attempt::Held;
            break;
        case Removal::Outcome::NoPlace:
            if (!takingOver) {
                *refusal = takeOverNotice(path, removal.hindrance);
                return Attempt::NoPlace;
            }
            break;
        }
        // The user was told that no copy runs there any more: what keeps the lock is no copy
        // here either, as far as this start can tell, and the user is told what and where.
        prompter->show(takeOverNotice(path, removal.hindrance), Prompter::Icon::Exclamation);
        return Attempt::Occupied;
    }
}

void ProgramLock::release()
{
    if (g_held == this) g_held = nullptr;
    if (g_released == this) g_released = nullptr;
    if (held()) g_heldHere.removeOne(m_lock->fileName());
    if (m_lock) m_lock->unlock();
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
    return programTitle() + QStringLiteral(" is already running.");
}
