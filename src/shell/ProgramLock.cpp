#include "shell/ProgramLock.h"

#include "platform/FileStamp.h"
#include "platform/Prompter.h"
#include "platform/RegularFile.h"
#include "platform/SafeFile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
ProgramLock *g_held = nullptr;
ProgramLock *g_released = nullptr;

constexpr std::chrono::milliseconds Pause{100};
// A removal mark that a killed copy left stays until it is this old.
constexpr std::chrono::seconds RemovalMarkAge = ProgramLock::UnreadableLockAge;
// How long a left-over lock may stay busy (another copy removing it) before it counts as held.
// QLockFile measures a mark's age either way, so one dated ahead by a clock running fast stands
// up to twice its stale age: the wait outlasts that, or a killed copy's mark would lock every
// start out until the clocks caught up.
constexpr std::chrono::milliseconds BusyWait = 2 * RemovalMarkAge + std::chrono::seconds(1);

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

// Whether the copy that made a lock on this computer may still run, judged as QLockFile judges
// it: not since the computer was started again, nor once its process is gone or its number is
// another program's. A process whose program this user may not see counts as the copy.
bool mayStillRun(const Owner &owner)
{
    const QByteArray boot = QSysInfo::bootUniqueId();
    if (!owner.bootId.isEmpty() && !boot.isEmpty() && owner.bootId != boot) return false;
    if (::kill(pid_t(owner.pid), 0) != 0 && errno == ESRCH) return false;
    QString running = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(owner.pid));
    if (running.isEmpty() || owner.program.isEmpty()) return true;
    // A program replaced on disk while it runs, as an update does.
    const QLatin1String replaced(" (deleted)");
    if (running.endsWith(replaced)) running.chop(replaced.size());
    return QFileInfo(running).fileName() == owner.program;
}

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

struct Removal
{
    enum class Outcome
    {
        Removed,
        Busy,
        NoPlace
    };
    Outcome outcome;
    // What keeps the lock in place, in words, where it stays.
    QString hindrance;
};

// Removes a lock judged left over. QLockFile opens it for writing first, to see that no running
// copy holds it; that fails on a lock this user may not write (mode 000, or root's, left by a
// start under sudo), which is no less left over: whether it may go is its folder's to say.
Removal unlinkLeftOver(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // A lock is taken whatever mode its file was opened in, so a copy that still holds it shows
    // here too; one that cannot be opened at all goes as it was judged.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return {Removal::Outcome::Busy, QStringLiteral("a program on this computer still holds it open")};
    }
    const bool removed = ::unlink(name.constData()) == 0;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (removed || error == ENOENT) return {Removal::Outcome::Removed, QString()};
    return {Removal::Outcome::NoPlace, QStringLiteral("it could not be removed: ") + qt_error_string(error)};
}

// Whether a removal mark is left over, as QLockFile judges one with the mark's stale age: made
// by a copy that no longer runs on this computer, or older than that age either way.
bool markLeftOver(const QString &path, const Owner &mark)
{
    if (mark.state == Owner::State::Read && madeHere(mark) && !mayStillRun(mark)) return true;
    return std::abs(ageMs(path)) > std::chrono::milliseconds(RemovalMarkAge).count();
}

// Takes the removal mark `mark`; what keeps it, where it cannot be taken. QLockFile removes a
// mark left over only where this user may write it: one left by a start under sudo that was
// killed while it held its mark would otherwise keep every start waiting and then refused. Such a
// mark goes as a left-over lock does, under its own mark and only while it is the one judged.
std::optional<Removal> takeMark(QLockFile &mark, int depth = 0)
{
    if (mark.tryLock(0)) return std::nullopt;
    if (mark.error() != QLockFile::LockFailedError)
        return Removal{Removal::Outcome::NoPlace, QStringLiteral("no file can be made in its folder")};
    const QString path = mark.fileName();
    const Removal busy{Removal::Outcome::Busy, QStringLiteral("another start is taking it over, and its mark\n") +
                                                    path + QStringLiteral("\nis still there")};
    const Owner seen = readOwner(path);
    // A mark of a mark of a mark is left by no start that was killed only once.
    constexpr int Deepest = 2;
    if (seen.state == Owner::State::Missing || depth >= Deepest || !markLeftOver(path, seen)) return busy;
    QLockFile guard(path + QStringLiteral(".rmlock"));
    guard.setStaleLockTime(RemovalMarkAge);
    if (const std::optional<Removal> kept = takeMark(guard, depth + 1)) return kept;
    const Owner now = readOwner(path);
    if (now.state != Owner::State::Missing) {
        if (!now.sameLock(seen)) return busy;
        const Removal removal = unlinkLeftOver(path);
        if (removal.outcome == Removal::Outcome::Busy)
            return Removal{removal.outcome, QStringLiteral("a program on this computer holds its mark\n") + path +
                                                QStringLiteral("\nopen")};
        if (removal.outcome == Removal::Outcome::NoPlace)
            return Removal{removal.outcome,
                           QStringLiteral("its mark\n") + path + QStringLiteral("\nstays: ") + removal.hindrance};
    }
    guard.unlock();
    if (mark.tryLock(0)) return std::nullopt;
    return busy;
}

// Removes the lock at `lock`'s file if it is still the one read as `seen`.
Removal removeLeftOver(QLockFile &lock, const Owner &seen)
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
    // Fails while the copy that made the lock still holds it open and locked on this computer.
    if (lock.removeStaleLockFile() || !QFileInfo::exists(lock.fileName()))
        return {Removal::Outcome::Removed, QString()};
    return unlinkLeftOver(lock.fileName());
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
        if (!QFileInfo(folder).isDir()) QDir().mkdir(folder);
    }
    // A data file kept where no lock can be made (a link into a folder that may not be written,
    // or that is gone) cannot be saved there either; the program folder's own lock still keeps
    // two copies from clearing each other's files away.
    const QString guarded = lockFile(m_folder);
    Attempt attempt = takeAt(guarded, prompter, patience);
    if (attempt == Attempt::NoPlace && guarded != folderLockFile(m_folder))
        attempt = takeAt(folderLockFile(m_folder), prompter, patience);
    switch (attempt) {
    case Attempt::Taken:
        g_held = this;
        if (g_released == this) g_released = nullptr;
        return Result::Taken;
    case Attempt::Held:
        return Result::HeldElsewhere;
    case Attempt::LeftToOtherComputer:
        return Result::LeftToOtherComputer;
    case Attempt::Occupied:
    case Attempt::NoPlace:
        break;
    }
    return Result::Unavailable;
}

ProgramLock::Attempt ProgramLock::takeAt(const QString &path, Prompter *prompter,
                                         std::chrono::milliseconds patience)
{
    auto lock = std::make_unique<QLockFile>(path);
    // A lock lasts as long as its copy runs, however old it grows; QLockFile itself takes over
    // only the lock of a copy that ended on this computer, or before it was restarted.
    lock->setStaleLockTime(0);
    const QDeadlineTimer patienceLeft(patience);
    // Counted from the first sight too, so that a clock running ahead where the lock was made
    // cannot make the wait endless.
    QDeadlineTimer unreadableLeft(QDeadlineTimer::Forever);
    QDeadlineTimer busyLeft(QDeadlineTimer::Forever);
    bool asked = false;
    // The other computer's lock that the user let this start take over.
    Owner agreed;
    for (;;) {
        // Whatever else stands there is no copy's lock, and may be the user's: it is left alone.
        // Read, a pipe would wait for a writer for ever.
        const QString stranger = strangerText(path);
        if (!stranger.isEmpty()) {
            if (prompter) prompter->show(strangerNotice(path, stranger), Prompter::Icon::Exclamation);
            return Attempt::Occupied;
        }
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            return Attempt::Taken;
        }
        if (lock->error() != QLockFile::LockFailedError) return Attempt::NoPlace;

        const Owner owner = readOwner(path);
        Removal removal{Removal::Outcome::Busy, QString()};
        bool takingOver = false;
        if (owner.state == Owner::State::Missing) continue;
        if (owner.state == Owner::State::Unreadable) {
            // Its maker may be writing it right now; one that is still empty when it has grown
            // old never will be.
            if (unreadableLeft.isForever()) unreadableLeft.setRemainingTime(UnreadableLockAge);
            if (ageMs(path) >= std::chrono::milliseconds(UnreadableLockAge).count() ||
                unreadableLeft.hasExpired())
                removal = removeLeftOver(*lock, owner);
            else
                busyLeft = QDeadlineTimer(QDeadlineTimer::Forever);
        } else if (madeHere(owner)) {
            // QLockFile found the copy that made it running, or could not remove the lock of one
            // that ended: one this user may not write, or in a folder that may not be written.
            if (!mayStillRun(owner)) {
                removal = removeLeftOver(*lock, owner);
            } else {
                if (patienceLeft.hasExpired()) return Attempt::Held;
                busyLeft = QDeadlineTimer(QDeadlineTimer::Forever);
            }
        } else if (!asked) {
            // Whether it still runs cannot be seen from here.
            if (!prompter) return Attempt::Held;
            asked = true;
            Prompter::Message question;
            question.text = otherComputerQuestion(owner.host, ageMs(path), path);
            question.icon = Prompter::Icon::Question;
            question.buttons = Prompter::Buttons::YesNo;
            question.defaultAnswer = Prompter::Answer::No;
            if (prompter->ask(question) != Prompter::Answer::Yes) return Attempt::LeftToOtherComputer;
            agreed = owner;
            takingOver = true;
            removal = removeLeftOver(*lock, owner);
        } else if (owner.sameLock(agreed)) {
            // The user's answer holds for as long as the lock is the one asked about.
            takingOver = true;
            removal = removeLeftOver(*lock, owner);
        } else {
            // Made anew on the other computer since: its copy runs.
            return Attempt::Held;
        }
        if (removal.outcome == Removal::Outcome::Removed) continue;
        if (removal.outcome == Removal::Outcome::Busy) {
            if (busyLeft.isForever()) busyLeft.setRemainingTime(BusyWait);
            if (!busyLeft.hasExpired()) {
                QThread::msleep(static_cast<unsigned long>(Pause.count()));
                continue;
            }
            if (!takingOver) return Attempt::Held;
        } else if (!takingOver) {
            return Attempt::NoPlace;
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
