#include "lock/LockHolder.h"
#include "lock/LockTestHooks.h"
#include "lock/LockWaits.h"
#include "lock/ProgramLock.h"
#include "support/EverydayLinks.h"
#include "support/RecordingPrompter.h"
#include "support/StandInUser.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using Result = ProgramLock::Result;
using Answer = Prompter::Answer;

namespace {
// What stands in the lock's place before a start.
enum class Place
{
    Nothing,
    Empty,             // an empty file: its maker was killed before it wrote it, or a power cut
    Garbage,           // a file that is no lock
    BeingWritten,      // an empty file that a starting copy locks and fills in a moment later
    LiveHere,          // the lock of a copy that runs on this computer
    LiveHereNoAccess,  // the same, set to mode 000
    LiveHereWriteOnly, // the same, set to mode 0200
    LiveRootsPrivate,  // the same, made by a start as another user (root's) under umask 077: 0600
    OwnNumber,         // a lock that names this start's own number, which this start does not hold
    Ending,            // the lock of a copy that has let go of it and removes it a moment later
    DeadHere,          // the lock of a copy that ended on this computer without letting go
    DeadHereNoAccess,  // the same, with mode 000
    EmptyRootsPrivate, // an empty lock that a start as another user (root's) under umask 077 left: 0600
    DeadHereOthers,    // the same, made by a start as another user (root's, under sudo)
    RestartedOthers,   // the same, from before the computer was started again: its number runs now
    ReusedOthers,      // the same, its number now this user's program's
    RootProgram,       // the same, its number now another user's (root's) program's
    OtherComputer,
    Folder,
    DanglingLink,
    LinkToFile,
    Pipe
};

// What stands beside the lock, or around it.
enum class Around
{
    Nothing,
    MarkAhead,         // an empty removal mark that a killed copy left, dated ahead by a fast clock
    MarkOthers,        // the removal mark of a start as another user, killed a moment ago
    ReadOnlyFolder,    // the lock's folder may not be written by this user
    HeldOpen,          // a program on this computer holds the lock open and locked
    PipeMark,          // a named pipe where the removal mark goes
    KilledMarks,       // the removal mark and the mark of that mark, of two starts killed in turn
    PipeBeyondMarks,   // the marks of four starts killed in turn, and a pipe where the next mark goes
    PipeAtDeepestMark, // the marks of two killed starts, and a pipe where the next mark goes
    ThreeKilledMarks,  // the removal mark, its mark and that one's, of three starts killed in turn
    HeldMark           // a removal mark a minute old that a program on this computer holds open and locked
};

// Why the kernel's table of locks cannot tell here that nobody holds a lock in `folder`; empty
// where it can. A start then takes over a left-over lock that it may not open only when the user
// says so.
QString tableBlindIn(const QString &folder)
{
    const QString why =
        QStringLiteral("the kernel's lock table cannot show here who holds a lock (a sandbox's "
                       "own /proc, or a file system that hides its locks), so a lock that this "
                       "user may not open is asked about, not taken over");
    QLockFile probe(folder + QStringLiteral("/probe.lock"));
    if (!probe.tryLock(0)) return QStringLiteral("no lock can be made in ") + folder;
    const std::optional<LockTable::Look> seen = LockTable::look(probe.fileName(), probe.fileName(), 2);
    return seen && seen->ownShown && LockTable::showsEveryHolderBeside(probe.fileName()) ? QString() : why;
}

// The lines a lock holds after the pid, as QLockFile writes them: the program's name, the
// computer's name, its unique id and the id of its boot.
QByteArray ownerLines(const QByteArray &host, const QByteArray &hostId, const QByteArray &bootId)
{
    const QByteArray program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    return program + '\n' + host + '\n' + hostId + '\n' + bootId + '\n';
}

QByteArray lockHere(qint64 pid, const QByteArray &bootId = QSysInfo::bootUniqueId())
{
    return QByteArray::number(pid) + '\n' +
           ownerLines(QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId(), bootId);
}

// A file as stat() names it, itself and not what a link there leads to.
struct FileId
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId &) const = default;
};

std::optional<FileId> fileId(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return FileId{quint64(status.st_dev), quint64(status.st_ino)};
}

// Another program, run until it is killed: by the ordinary user, or as the tests' own user.
pid_t otherProgram(bool asOrdinaryUser)
{
    const pid_t child = ::fork();
    if (child != 0) return child;
    if (const passwd *nobody = ::getpwnam("nobody"); asOrdinaryUser && nobody && ::geteuid() == 0)
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(1);
    ::execl("/bin/sleep", "sleep", "60", static_cast<char *>(nullptr));
    ::_exit(1);
}

QByteArray lockElsewhere()
{
    return QByteArray("4242\n") + ownerLines("laptop-upstairs", "0123456789abcdef0123456789abcdef",
                                             "fedcba98-7654-3210-fedc-ba9876543210");
}

// Dates the file at `path` `ageSeconds` back.
bool age(const QString &path, qint64 ageSeconds)
{
    const timespec when{::time(nullptr) - ageSeconds, 0};
    const timespec times[2] = {when, when};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

void put(const QString &path, const QByteArray &bytes, qint64 ageSeconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QVERIFY(age(path, ageSeconds));
}

// The number of a process that has ended, as a killed copy's is; -1 where none could be made.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    return child > 0 && ::waitpid(child, nullptr, 0) == child ? child : -1;
}

// The removal mark beside the lock at `lockPath` of a start as another user, killed a moment
// ago: this user may only read it.
void putOthersMark(const QString &lockPath)
{
    const pid_t killed = endedProcess();
    QVERIFY(killed > 0);
    const QString mark = lockPath + QStringLiteral(".rmlock");
    put(mark, lockHere(killed), 0);
    QVERIFY(QFile::setPermissions(mark, QFileDevice::ReadOwner | QFileDevice::ReadOther));
}

// What is at `path`, as far as a start may change it.
QString describe(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) return QStringLiteral("link ") + info.symLinkTarget();
    if (info.isDir())
        return QStringLiteral("folder ") + QDir(path).entryList(QDir::Files).join(QLatin1Char(','));
    if (info.isFile()) {
        QFile file(path);
        return QStringLiteral("file ") +
               QString::fromUtf8(file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return info.exists() ? QStringLiteral("other") : QStringLiteral("nothing");
}

// A child process that locks the empty lock at `path` after a moment and fills it in, as a copy
// that was just starting does (QLockFile makes the file before it locks and writes it), and then
// runs until it is killed.
pid_t fillInLater(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray rest = ownerLines(QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId(),
                                       QSysInfo::bootUniqueId());
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC);
    ::usleep(300 * 1000);
    char pid[32];
    const int length = std::snprintf(pid, sizeof pid, "%d\n", int(::getpid()));
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::write(fd, pid, size_t(length)) != length ||
        ::write(fd, rest.constData(), size_t(rest.size())) != rest.size())
        ::_exit(1);
    for (;;)
        ::pause();
}

// A copy that has let go of its lock at `path` and removes the file a moment later, as
// QLockFile's unlock does; ready when it returns, and ended once the file is gone.
pid_t endingCopy(const QString &path)
{
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        QFile lock(path);
        const bool written =
            lock.open(QIODevice::WriteOnly) && lock.write(lockHere(::getpid())) > 0 && lock.flush();
        lock.close();
        const char done = written ? 'R' : 'F';
        if (::write(ready[1], &done, 1) != 1) ::_exit(1);
        ::usleep(300 * 1000);
        ::_exit(QFile::remove(path) ? 0 : 1);
    }
    ::close(ready[1]);
    char done = 0;
    const bool ok = child > 0 && ::read(ready[0], &done, 1) == 1 && done == 'R';
    ::close(ready[0]);
    return ok ? child : -1;
}

// A copy that runs on a program folder in a process of its own, and holds its lock until it is
// killed.
class RunningCopy
{
public:
    RunningCopy(const QString &home, mode_t mask)
    {
        int ready[2];
        if (::pipe(ready) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::umask(mask);
            ProgramLock lock(home);
            const char taken = lock.take() == Result::Taken ? 'T' : 'F';
            if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char taken = 0;
        m_running = m_pid > 0 && ::read(ready[0], &taken, 1) == 1 && taken == 'T';
        ::close(ready[0]);
    }
    ~RunningCopy()
    {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    RunningCopy(const RunningCopy &) = delete;
    RunningCopy &operator=(const RunningCopy &) = delete;
    bool running() const { return m_running; }

private:
    pid_t m_pid = -1;
    bool m_running = false;
};

// What a row set up, undone when it goes.
struct Scene
{
    QString path;
    bool asOrdinaryUser = false;
    // A copy that fills the lock in changes it: there is nothing to compare it with.
    bool changesItself = false;
    QString skip;
    std::optional<RunningCopy> copy;
    QList<pid_t> children;
    // A child whose work must be done before what came of the start is looked at.
    pid_t awaited = -1;
    int holder = -1;
    ~Scene()
    {
        if (holder >= 0) ::close(holder);
        if (awaited > 0) ::waitpid(awaited, nullptr, 0);
        for (const pid_t child : std::as_const(children)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
};

// What a start in a file system of its own sent back.
struct Outcome
{
    QString skip;
    Result result = Result::Unavailable;
    QStringList shown;
};

// Namespaces of its own (`kinds`) for this child process; why not, where the system refuses them.
// Root has them as he is; another user in a user namespace of his own, where he is root.
QString ownNamespaces(int kinds)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(kinds | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0)
        return QStringLiteral("no namespace of its own: ") + qt_error_string(errno);
    if (uid == 0) return QString();
    const auto write = [](const char *file, const QByteArray &text) {
        QFile map(QString::fromLatin1(file));
        return map.open(QIODevice::WriteOnly) && map.write(text) == text.size();
    };
    if (!write("/proc/self/setgroups", "deny") ||
        !write("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
        !write("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
        return QStringLiteral("no user namespace of its own");
    return QString();
}

// A file system of its own for the folder `folder`, in this child process only; why not, where
// the system refuses it.
QString ownFileSystem(const QString &folder, const char *options, unsigned long flags)
{
    if (const QString refused = ownNamespaces(CLONE_NEWNS); !refused.isEmpty()) return refused;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("penvara-test", QFile::encodeName(folder).constData(), "tmpfs", flags, options) != 0)
        return QStringLiteral("no file system of its own: ") + qt_error_string(errno);
    return QString();
}

// Fills the file system that `folder` lies on: its room with one file, or its files with as many
// empty ones as it takes.
bool fill(const QString &folder, bool files)
{
    for (int i = 0;; ++i) {
        const QByteArray name = QFile::encodeName(folder + QStringLiteral("/filler%1").arg(i));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return errno == ENOSPC;
        if (files) {
            ::close(fd);
            continue;
        }
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const int error = errno;
        ::close(fd);
        return error == ENOSPC;
    }
}

// Runs `start` in a child process and sends back what it found.
Outcome inChild(const std::function<Outcome()> &start)
{
    int channel[2];
    if (::pipe(channel) != 0) return {QStringLiteral("no pipe"), {}, {}};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const Outcome outcome = start();
        QByteArray message;
        QDataStream out(&message, QIODevice::WriteOnly);
        out << outcome.skip << int(outcome.result) << outcome.shown;
        const bool sent = ::write(channel[1], message.constData(), size_t(message.size())) == message.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray message;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, n);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    Outcome outcome;
    int result = -1;
    QDataStream in(message);
    in >> outcome.skip >> result >> outcome.shown;
    if (in.status() != QDataStream::Ok) return {QStringLiteral("the start sent nothing back"), {}, {}};
    outcome.result = Result(result);
    return outcome;
}

// Runs `start` in a sandbox's own process numbering, with a /proc of its own, as a sandboxed
// start runs; why not, where the system refuses one.
Outcome inSandbox(const std::function<Outcome()> &start)
{
    return inChild([&] {
        Outcome refused;
        refused.skip = ownNamespaces(CLONE_NEWPID | CLONE_NEWNS);
        if (!refused.skip.isEmpty()) return refused;
        // The first process in the new numbering is its process 1; its /proc numbers as it does.
        return inChild([&] {
            Outcome seen;
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
                seen.skip = QStringLiteral("no /proc of its own: ") + qt_error_string(errno);
                return seen;
            }
            return start();
        });
    });
}
} // namespace

class TestProgramLock : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A folder that the stand-in user can enter wherever the clone lies; PENVARA_HOME's folder
        // where there is none.
        m_tmp.reset();
        if (const QString base = openTemporaryBase(); !base.isEmpty())
            m_tmp = std::make_unique<QTemporaryDir>(base + QStringLiteral("/penvara-lock-XXXXXX"));
        if (m_tmp && m_tmp->isValid()) {
            m_home = m_tmp->path();
        } else {
            m_home = testhome::fresh();
            m_tmp.reset();
        }
    }
    void cleanup() { LockTestHooks::setTablePath(QString()); }

    // A bare program folder gets its lock beside the data file; a second copy is refused until
    // the first one lets go.
    void oneCopyAtATime()
    {
        ProgramLock first(m_home);
        QCOMPARE(first.take(), Result::Taken);
        QVERIFY(QFileInfo::exists(m_home + QStringLiteral("/System/Vok/0.pnvr.lock")));
        ProgramLock second(m_home);
        QCOMPARE(second.take(), Result::HeldElsewhere);
        QVERIFY(!second.held());
        first.release();
        QCOMPARE(second.take(), Result::Taken);
    }

    // A copy that runs for hours keeps its folder: the lock grows old, never stale.
    void oldLockOfARunningCopyHolds()
    {
        ProgramLock first(m_home);
        QCOMPARE(first.take(), Result::Taken);
        QVERIFY(age(ProgramLock::lockFile(m_home), 6 * 3600));
        ProgramLock second(m_home);
        QCOMPARE(second.take(), Result::HeldElsewhere);
    }

    // A copy that was killed left its lock behind: the next start takes it over.
    void killedCopysLockIsTakenOver()
    {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ProgramLock killed(m_home);
            if (killed.take() == Result::Taken) ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(QFileInfo::exists(ProgramLock::lockFile(m_home)));
        ProgramLock next(m_home);
        QCOMPARE(next.take(), Result::Taken);
    }

    // The program's own restart finds the folder free once the lock this process holds was let
    // go; letting go with no lock held does nothing.
    void releaseHeldFreesTheFolder()
    {
        ProgramLock::releaseHeld();
        ProgramLock running(m_home);
        QCOMPARE(running.take(), Result::Taken);
        ProgramLock::releaseHeld();
        QVERIFY(!running.held());
        QVERIFY(!QFileInfo::exists(ProgramLock::lockFile(m_home)));
        ProgramLock restarted(m_home);
        QCOMPARE(restarted.take(), Result::Taken);
    }

    // A copy whose restart or updater could not be started goes on: it takes its lock back,
    // unless another copy came in between.
    void releasedLockIsTakenBack()
    {
        ProgramLock running(m_home);
        QCOMPARE(running.take(), Result::Taken);
        ProgramLock::releaseHeld();
        QVERIFY(ProgramLock::retakeReleased());
        QVERIFY(running.held());
        ProgramLock second(m_home);
        QCOMPARE(second.take(), Result::HeldElsewhere);

        ProgramLock::releaseHeld();
        QCOMPARE(second.take(), Result::Taken);
        QVERIFY(!ProgramLock::retakeReleased());
        QVERIFY(!running.held());
        second.release();
        // Taken back once, the lock is not taken back again.
        QVERIFY(ProgramLock::retakeReleased());
        running.release();
        QVERIFY(!ProgramLock::retakeReleased());
    }

    // A lock that a process on this computer holds is a running copy's, whoever owns it and
    // whatever its mode; one that nobody holds is left over, whatever it says, as soon as its
    // maker has had time to write it. One made on another computer is the user's to take over;
    // whatever else is in the lock's place is left as it is, named to the user, and the program
    // runs without a lock, as it does, with the user told why, where no lock can be made or a
    // left-over one cannot be removed.
    void whatStandsInTheLocksPlace_data()
    {
        addColumns();
        const int young = int(ProgramLock::UnreadableLockAge.count()) - 1;
        const std::optional<Answer> none;
        const Around bare = Around::Nothing;
        const QStringList quiet;
        QTest::newRow("empty, old") << Place::Empty << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("empty, young") << Place::Empty << young << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("garbage") << Place::Garbage << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("being written")
            << Place::BeingWritten << 0 << bare << none << Result::HeldElsewhere << 0 << quiet;
        QTest::newRow("live copy here")
            << Place::LiveHere << 6 * 3600 << bare << none << Result::HeldElsewhere << 0 << quiet;
        // Its holder shows to every user, though the lock may not be read.
        QTest::newRow("live copy here, mode 000")
            << Place::LiveHereNoAccess << 60 << bare << none << Result::HeldElsewhere << 0 << quiet;
        QTest::newRow("live copy here, mode 0200")
            << Place::LiveHereWriteOnly << 60 << bare << none << Result::HeldElsewhere << 0 << quiet;
        QTest::newRow("live copy here, another user's, umask 077")
            << Place::LiveRootsPrivate << 60 << bare << none << Result::HeldElsewhere << 0 << quiet;
        QTest::newRow("this start's own number, not held")
            << Place::OwnNumber << 60 << bare << none << Result::Taken << 0 << quiet;
        // Taken over only once it is gone: its copy would remove the new lock in its place.
        QTest::newRow("copy ending") << Place::Ending << 0 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here")
            << Place::DeadHere << 60 << bare << none << Result::Taken << 0 << quiet;
        // QLockFile opens a lock for writing before it removes it; the folder says whether it may go.
        QTest::newRow("dead copy here, mode 000")
            << Place::DeadHereNoAccess << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here, another user's")
            << Place::DeadHereOthers << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here, another user's, before a restart")
            << Place::RestartedOthers << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here, another user's, its number this user's program's")
            << Place::ReusedOthers << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here, another user's, its number another user's program's")
            << Place::RootProgram << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here, removal mark dated ahead")
            << Place::DeadHere << 60 << Around::MarkAhead << none << Result::Taken << 0 << quiet;
        // Left by a start under sudo killed while it removed the lock: this user may only read it.
        QTest::newRow("dead copy here, another user's, and its removal mark")
            << Place::DeadHereOthers << 60 << Around::MarkOthers << none << Result::Taken << 0 << quiet;
        const QStringList cannotMake{
            QStringLiteral("keeps its lock at\n"), QStringLiteral("/System/Vok/0.pnvr.lock\n"),
            QStringLiteral("no lock can be made in its folder\n"),
            QStringLiteral("/System/Vok\nbecause the system says: Permission denied.")};
        QTest::newRow("no lock, folder may not be written") << Place::Nothing << 0 << Around::ReadOnlyFolder
                                                            << none << Result::Unavailable << 1 << cannotMake;
        const QStringList cannotRemove{
            QStringLiteral("could not take over the lock\n"),
            QStringLiteral("/System/Vok/0.pnvr.lock\nbecause no file can be made in its folder: Permission "
                           "denied.")};
        QTest::newRow("dead copy here, folder may not be written")
            << Place::DeadHere << 60 << Around::ReadOnlyFolder << none << Result::Unavailable << 1
            << cannotRemove;
        QTest::newRow("dead copy here, mode 000, folder may not be written")
            << Place::DeadHereNoAccess << 60 << Around::ReadOnlyFolder << none << Result::Unavailable << 1
            << cannotRemove;
        const QStringList question{QStringLiteral("\"laptop-upstairs\""), QStringLiteral(" 3 hours ago"),
                                   QStringLiteral("/System/Vok/0.pnvr.lock\n"),
                                   QStringLiteral("Take it over")};
        const int hours3 = 3 * 3600 + 60;
        QTest::newRow("other computer, taken over")
            << Place::OtherComputer << hours3 << bare << std::optional(Answer::Yes) << Result::Taken << 1
            << question;
        QTest::newRow("other computer, left")
            << Place::OtherComputer << hours3 << bare << std::optional(Answer::No) << Result::LeftToItsCopy
            << 1 << question;
        // Once the user said Yes, a busy turn is waited out, not taken for a running copy.
        QTest::newRow("other computer, taken over past a removal mark")
            << Place::OtherComputer << hours3 << Around::MarkAhead << std::optional(Answer::Yes)
            << Result::Taken << 1 << question;
        QTest::newRow("other computer, taken over, folder may not be written")
            << Place::OtherComputer << hours3 << Around::ReadOnlyFolder << std::optional(Answer::Yes)
            << Result::Unavailable << 2 << cannotRemove;
        // Whatever computer it names, a lock that a program here holds is a running copy's.
        QTest::newRow("other computer, held open here") << Place::OtherComputer << hours3 << Around::HeldOpen
                                                        << none << Result::HeldElsewhere << 0 << quiet;
        QTest::newRow("folder") << Place::Folder << 60 << bare << none << Result::Unavailable << 1
                                << QStringList{QStringLiteral("/System/Vok/0.pnvr.lock\n"),
                                               QStringLiteral("there is a folder.\n")};
        QTest::newRow("dangling link")
            << Place::DanglingLink << 60 << bare << none << Result::Unavailable << 1
            << QStringList{QStringLiteral("/System/Vok/0.pnvr.lock\n"),
                           QStringLiteral("a link to /nowhere/0.pnvr.lock, which does not exist.\n")};
        QTest::newRow("link to a file")
            << Place::LinkToFile << 60 << bare << none << Result::Unavailable << 1
            << QStringList{QStringLiteral("/System/Vok/0.pnvr.lock\n"), QStringLiteral("a link to "),
                           QStringLiteral("/Notes.txt.\n")};
        // A left-over lock's mark is read before it is removed: a pipe there would never answer.
        QTest::newRow("dead copy here, pipe in the removal mark's place")
            << Place::DeadHere << 60 << Around::PipeMark << none << Result::Unavailable << 1
            << QStringList{QStringLiteral("/System/Vok/0.pnvr.lock.rmlock\n"),
                           QStringLiteral("a named pipe")};
        QTest::newRow("dead copy here, the marks of two killed starts")
            << Place::DeadHere << 60 << Around::KilledMarks << none << Result::Taken << 0 << quiet;
        // Marks left over go at any depth, as the lock does; no copy runs, so none is said to run.
        QTest::newRow("dead copy here, the marks of three killed starts")
            << Place::DeadHere << 60 << Around::ThreeKilledMarks << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here, the marks of four killed starts, a pipe where the next goes")
            << Place::DeadHere << 60 << Around::PipeBeyondMarks << none << Result::Unavailable << 1
            << QStringList{QStringLiteral("/System/Vok/0.pnvr.lock.rmlock.rmlock.rmlock.rmlock.rmlock\n"),
                           QStringLiteral("a named pipe")};
        // A mark that a program holds beyond another start's turn is a copy's that is starting.
        QTest::newRow("dead copy here, its removal mark held open here")
            << Place::DeadHere << 60 << Around::HeldMark << none << Result::HeldElsewhere << 0 << quiet;
        QTest::newRow("dead copy here, the marks of two killed starts, a pipe where the next goes")
            << Place::DeadHere << 60 << Around::PipeAtDeepestMark << none << Result::Unavailable << 1
            << QStringList{QStringLiteral("/System/Vok/0.pnvr.lock.rmlock.rmlock.rmlock\n"),
                           QStringLiteral("a named pipe")};
        QTest::newRow("pipe") << Place::Pipe << 60 << bare << none << Result::Unavailable << 1
                              << QStringList{QStringLiteral("/System/Vok/0.pnvr.lock\n"),
                                             QStringLiteral("a named pipe")};
    }

    void whatStandsInTheLocksPlace() { takeWhatStandsThere(); }

    // Where the kernel's table of locks cannot be read (or shows only some processes, as in a
    // sandbox), a lock that can be locked here is still judged by its holder; one that cannot be
    // is never removed without the user's word.
    void whenNoHolderCanBeSeen_data()
    {
        addColumns();
        const std::optional<Answer> none;
        const Around bare = Around::Nothing;
        const QStringList quiet;
        // Each lock asked about here may not be read: the question names whose it is.
        const QStringList question{
            QStringLiteral("found a lock on this data file, 1 minute old:\n"),
            QStringLiteral("/System/Vok/0.pnvr.lock\n\nIt cannot be read here (it belongs to the user \""),
            QStringLiteral("cannot be seen whether a program still holds the lock"),
            QStringLiteral("Take it over")};
        QTest::newRow("live copy here")
            << Place::LiveHere << 60 << bare << none << Result::HeldElsewhere << 0 << quiet;
        QTest::newRow("live copy here, mode 000, left")
            << Place::LiveHereNoAccess << 60 << bare << std::optional(Answer::No) << Result::LeftToItsCopy
            << 1 << question;
        QTest::newRow("dead copy here")
            << Place::DeadHere << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here, another user's")
            << Place::DeadHereOthers << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here, mode 000, taken over")
            << Place::DeadHereNoAccess << 60 << bare << std::optional(Answer::Yes) << Result::Taken << 1
            << question;
        QTest::newRow("dead copy here, mode 000, left")
            << Place::DeadHereNoAccess << 60 << bare << std::optional(Answer::No) << Result::LeftToItsCopy
            << 1 << question;
        // A lock that a program here holds shows it to a lock of the start's own, though the
        // table cannot: a running copy's, whatever computer it names, and nothing is asked.
        QTest::newRow("other computer, held open here")
            << Place::OtherComputer << 3 * 3600 + 60 << Around::HeldOpen << std::optional(Answer::Yes)
            << Result::HeldElsewhere << 0 << quiet;
    }

    void whenNoHolderCanBeSeen()
    {
        LockTestHooks::setTablePath(m_home + QStringLiteral("/no such table"));
        takeWhatStandsThere();
    }

    // The same where the table can be read but shows no lock at all: this start's own mark
    // missing from it, a lock missing from it tells nothing either.
    void whenTheTableShowsNoLock_data() { whenNoHolderCanBeSeen_data(); }

    void whenTheTableShowsNoLock()
    {
        const QString empty = m_home + QStringLiteral("/empty table");
        put(empty, QByteArray(), 0);
        LockTestHooks::setTablePath(empty);
        takeWhatStandsThere();
    }

    // On a disk that is full, or mounted read-only, no lock can be made: the user is told so,
    // with the folder and the system's reason, and the program runs without a lock.
    void noLockOnAFullOrReadOnlyDisk_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("filled"); // 0: nothing, 1: its room, 2: its files
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << QByteArray("size=64k") << false << 1
                                   << QStringLiteral("No space left on device");
        QTest::newRow("no free file")
            << QByteArray("nr_inodes=8") << false << 2 << QStringLiteral("No space left on device");
        QTest::newRow("read-only") << QByteArray("size=64k") << true << 0
                                   << QStringLiteral("Read-only file system");
    }

    void noLockOnAFullOrReadOnlyDisk()
    {
        QFETCH(QByteArray, options);
        QFETCH(bool, readOnly);
        QFETCH(int, filled);
        QFETCH(QString, reason);
        const QString folder = m_home + QStringLiteral("/System/Vok");
        QVERIFY(QDir(m_home).mkpath(QStringLiteral("System/Vok")));
        const Outcome outcome = inChild([&] {
            Outcome seen;
            seen.skip = ownFileSystem(folder, options.constData(), readOnly ? MS_RDONLY : 0);
            if (!seen.skip.isEmpty()) return seen;
            if (filled > 0 && !fill(folder, filled == 2)) {
                seen.skip = QStringLiteral("the file system could not be filled");
                return seen;
            }
            RecordingPrompter prompter;
            ProgramLock lock(m_home);
            seen.result = lock.take(&prompter);
            if (lock.held()) seen.result = Result::Taken;
            seen.shown = prompter.texts();
            return seen;
        });
        if (!outcome.skip.isEmpty())
            QSKIP(qPrintable(QStringLiteral("A disk of its own cannot be had here: ") + outcome.skip));
        QCOMPARE(outcome.result, Result::Unavailable);
        QCOMPARE(outcome.shown.size(), 1);
        const QString &text = outcome.shown.first();
        for (const QString &part : {QStringLiteral("no lock can be made in its folder\n") + folder +
                                        QStringLiteral("\nbecause the system says: ") + reason,
                                    QStringLiteral("starts without its lock")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in: ") + text));
    }

    // A start in a sandbox, whose /proc shows only the sandbox's own processes, never takes over
    // the lock of a copy that runs outside it, though it may not open the lock.
    void aSandboxedStartKeepsOutOfARunningCopysLock()
    {
        if (const QString missing = standInMissing(); !missing.isEmpty()) QSKIP(qPrintable(missing));
        QVERIFY(QDir(m_home).mkpath(QStringLiteral("System/Vok")));
        RunningCopy copy(m_home, 022);
        QVERIFY(copy.running());
        const QString path = ProgramLock::lockFile(m_home);
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QVERIFY(OrdinaryUser::own(
            {m_home, m_home + QStringLiteral("/System"), m_home + QStringLiteral("/System/Vok")}));
        const QString before = describe(path);
        const std::optional<FileId> lockBefore = fileId(path);
        // Root stands in for an ordinary user; an ordinary user is root of his own sandbox.
        const bool standIn = OrdinaryUser::standsIn();
        const Outcome outcome = inSandbox([&] {
            Outcome seen;
            std::optional<OrdinaryUser> user;
            if (standIn) user.emplace();
            if (user && !user->ready()) {
                seen.skip = QStringLiteral("the user \"nobody\" cannot stand in inside the sandbox");
                return seen;
            }
            RecordingPrompter prompter;
            prompter.answer(Answer::No);
            ProgramLock lock(m_home);
            seen.result = lock.take(&prompter);
            seen.shown = prompter.texts();
            return seen;
        });
        if (!outcome.skip.isEmpty())
            QSKIP(qPrintable(QStringLiteral("A sandbox cannot be had here: ") + outcome.skip));
        QVERIFY2(outcome.result == Result::HeldElsewhere || outcome.result == Result::LeftToItsCopy,
                 qPrintable(QString::number(int(outcome.result)) + QLatin1Char(' ') +
                            outcome.shown.join(QLatin1Char('\n'))));
        QCOMPARE(describe(path), before);
        QVERIFY(fileId(path) == lockBefore);
    }

    // A start judges a lock that it may open by the lock itself: a lock of its own on it, taken
    // without waiting, fails only while another holds it. The kernel's table, whose reading grows
    // dearer with every lock that other programs hold, is read only for a lock that this start may
    // not open, and only a few times, also where it waits for a copy to end. A file that the table
    // lists as held keeps such a lock out, though it may be a twin (a file of the same number in
    // another btrfs subvolume, which the table names by the same device).
    void judgesTheLockItself_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<bool>("twinHeld"); // a stand-in table lists the lock's file as another's
        QTest::addColumn<int>("patienceMs");
        QTest::addColumn<Result>("expected");
        QTest::addColumn<bool>("readsTable");
        QTest::newRow("empty, an hour old, a twin held")
            << Place::Empty << true << 0 << Result::Taken << false;
        QTest::newRow("dead copy here, a twin held")
            << Place::DeadHere << true << 0 << Result::Taken << false;
        QTest::newRow("dead copy here, another user's, a twin held")
            << Place::DeadHereOthers << true << 0 << Result::Taken << false;
        QTest::newRow("live copy here, waited for")
            << Place::LiveHere << false << 1000 << Result::HeldElsewhere << false;
        QTest::newRow("dead copy here, mode 000")
            << Place::DeadHereNoAccess << false << 0 << Result::Taken << true;
        QTest::newRow("dead copy here, mode 000, a twin held")
            << Place::DeadHereNoAccess << true << 0 << Result::HeldElsewhere << true;
        QTest::newRow("live copy here, mode 000, waited for")
            << Place::LiveHereNoAccess << false << 1000 << Result::HeldElsewhere << true;
        QTest::newRow("live copy here, another user's, umask 077, waited for")
            << Place::LiveRootsPrivate << false << 1000 << Result::HeldElsewhere << true;
    }

    void judgesTheLockItself()
    {
        QFETCH(Place, place);
        QFETCH(bool, twinHeld);
        QFETCH(int, patienceMs);
        QFETCH(Result, expected);
        QFETCH(bool, readsTable);
        QVERIFY(QDir(m_home).mkpath(QStringLiteral("System/Vok")));
        Scene scene;
        arrange(scene, place, 3600, Around::Nothing);
        if (QTest::currentTestFailed()) return;
        if (!scene.skip.isEmpty()) QSKIP(qPrintable(scene.skip));
        if (place == Place::DeadHereNoAccess && expected == Result::Taken)
            if (const QString blind = tableBlindIn(m_home + QStringLiteral("/System/Vok")); !blind.isEmpty())
                QSKIP(qPrintable(blind));
        if (twinHeld) {
            const std::optional<FileId> lock = fileId(scene.path);
            QVERIFY(lock);
            const QString table = m_home + QStringLiteral("/table");
            put(table,
                "1: FLOCK  ADVISORY  WRITE 4242 " + QByteArray::number(major(lock->device), 16) + ':' +
                    QByteArray::number(minor(lock->device), 16) + ':' + QByteArray::number(lock->inode) +
                    " 0 EOF\n",
                0);
            LockTestHooks::setTablePath(table);
        }
        const int before = LockTable::readings();
        ProgramLock lock(m_home);
        Result result;
        {
            const std::optional<OrdinaryUser> user =
                scene.asOrdinaryUser ? std::make_optional<OrdinaryUser>() : std::nullopt;
            QVERIFY(!user || user->ready());
            result = lock.take(nullptr, std::chrono::milliseconds(patienceMs));
        }
        QCOMPARE(result, expected);
        const int readings = LockTable::readings() - before;
        if (readsTable)
            QVERIFY2(readings > 0 && readings <= LockWaits::MostTableReadings,
                     qPrintable(QString::number(readings)));
        else
            QCOMPARE(readings, 0);
    }

    // A lock that this start may not open is judged by the kernel's table, whose every reading
    // takes seconds where other programs hold many locks: twice at most per start, also where it
    // is root's lock of an older version, left over, or a running copy's that the start waits for.
    void readsTheTableAtMostTwice_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<int>("patienceMs");
        QTest::addColumn<Result>("expected");
        QTest::newRow("dead copy here, mode 000") << Place::DeadHereNoAccess << 0 << Result::Taken;
        QTest::newRow("empty, root's, umask 077") << Place::EmptyRootsPrivate << 0 << Result::Taken;
        QTest::newRow("live copy here, mode 000, waited for")
            << Place::LiveHereNoAccess << 500 << Result::HeldElsewhere;
    }

    void readsTheTableAtMostTwice()
    {
        QFETCH(Place, place);
        QFETCH(int, patienceMs);
        QFETCH(Result, expected);
        QVERIFY(QDir(m_home).mkpath(QStringLiteral("System/Vok")));
        Scene scene;
        arrange(scene, place, 3600, Around::Nothing);
        if (QTest::currentTestFailed()) return;
        if (!scene.skip.isEmpty()) QSKIP(qPrintable(scene.skip));
        if (expected == Result::Taken)
            if (const QString blind = tableBlindIn(m_home + QStringLiteral("/System/Vok")); !blind.isEmpty())
                QSKIP(qPrintable(blind));
        const int before = LockTable::readings();
        ProgramLock lock(m_home);
        Result result;
        {
            const OrdinaryUser user;
            QVERIFY(user.ready());
            result = lock.take(nullptr, std::chrono::milliseconds(patienceMs));
        }
        QCOMPARE(result, expected);
        const int readings = LockTable::readings() - before;
        QVERIFY2(readings > 0 && readings <= 2, qPrintable(QString::number(readings)));
    }

    // Starts that all find the same lock at once: exactly one of them takes a left-over lock
    // over, and the others find it held by the one that did; none takes a running copy's.
    void oneOfManyStartsTakesALeftOverLock_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<Around>("around");
        QTest::newRow("dead copy here") << Place::DeadHere << Around::Nothing;
        QTest::newRow("dead copy here, mode 000") << Place::DeadHereNoAccess << Around::Nothing;
        QTest::newRow("dead copy here, mode 000, another user's removal mark")
            << Place::DeadHereNoAccess << Around::MarkOthers;
        QTest::newRow("empty") << Place::Empty << Around::Nothing;
        QTest::newRow("live copy here, mode 000") << Place::LiveHereNoAccess << Around::Nothing;
    }

    void oneOfManyStartsTakesALeftOverLock()
    {
        QFETCH(Place, place);
        QFETCH(Around, around);
        QVERIFY(QDir(m_home).mkpath(QStringLiteral("System/Vok")));
        const QString path = ProgramLock::lockFile(m_home);
        const bool asOrdinaryUser = place == Place::DeadHereNoAccess || place == Place::LiveHereNoAccess;
        if (const QString missing = asOrdinaryUser ? standInMissing() : QString(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        if (place == Place::DeadHereNoAccess)
            if (const QString blind = tableBlindIn(m_home + QStringLiteral("/System/Vok")); !blind.isEmpty())
                QSKIP(qPrintable(blind));
        if (around == Around::MarkOthers) putOthersMark(path);
        std::optional<RunningCopy> copy;
        if (place == Place::Empty) {
            put(path, QByteArray(), 60);
        } else if (place == Place::LiveHereNoAccess) {
            copy.emplace(m_home, 022);
            QVERIFY(copy->running());
        } else {
            const pid_t dead = endedProcess();
            QVERIFY(dead > 0);
            put(path, lockHere(dead), 60);
        }
        if (asOrdinaryUser) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            QVERIFY(OrdinaryUser::own(
                {m_home, m_home + QStringLiteral("/System"), m_home + QStringLiteral("/System/Vok")}));
        }

        int results[2];
        int go[2];
        QCOMPARE(::pipe(results), 0);
        QCOMPARE(::pipe(go), 0);
        constexpr int Starts = 6;
        QList<pid_t> starts;
        // However the test ends, the starts are let go and waited for.
        const auto letGo = qScopeGuard([&] {
            ::close(results[0]);
            ::close(go[1]);
            for (const pid_t child : std::as_const(starts))
                ::waitpid(child, nullptr, 0);
        });
        for (int i = 0; i < Starts; ++i) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ::close(results[0]);
                ::close(go[1]);
                std::optional<OrdinaryUser> user;
                if (asOrdinaryUser) user.emplace();
                ProgramLock lock(m_home);
                const char result = char('0' + int(lock.take()));
                char done;
                // Each one keeps what it took until all have tried.
                if (::write(results[1], &result, 1) != 1 || ::read(go[0], &done, 1) < 0) ::_exit(2);
                ::_exit(0);
            }
            starts << child;
        }
        ::close(results[1]);
        ::close(go[0]);
        QByteArray outcomes;
        char result;
        while (outcomes.size() < Starts && ::read(results[0], &result, 1) == 1)
            outcomes += result;

        const int taken = copy ? 0 : 1;
        QCOMPARE(outcomes.size(), Starts);
        QCOMPARE(outcomes.count(char('0' + int(Result::Taken))), taken);
        QCOMPARE(outcomes.count(char('0' + int(Result::HeldElsewhere))), Starts - taken);
        // The lock that came of it, while every start still runs: the one that took it holds it.
        if (taken == 1) {
            QFile lock(path);
            QVERIFY(lock.open(QIODevice::ReadOnly));
            QVERIFY(starts.contains(pid_t(lock.readLine().trimmed().toLongLong())));
        }
        // Held, also where this user may not open it: the table shows it beside a lock of the test's own.
        QLockFile probe(m_home + QStringLiteral("/System/Vok/probe.lock"));
        QVERIFY(probe.tryLock(0));
        const std::optional<LockTable::Look> seen = LockTable::look(path, probe.fileName(), 2);
        QVERIFY(seen && seen->held);
    }

    // The lock guards the file that the saves replace: program folders whose data files are
    // links to one file share one lock, whichever folder the second copy starts on.
    void foldersSharingADataFileShareTheLock()
    {
        QTemporaryDir elsewhere;
        QTemporaryDir other;
        const QString shared = elsewhere.path() + QStringLiteral("/Money.pnvr");
        put(shared, "data", 0);
        for (const QString &folder : {m_home, other.path()}) {
            QVERIFY(QDir(folder).mkpath(QStringLiteral("System/Vok")));
            QVERIFY(QFile::link(shared, folder + QStringLiteral("/System/Vok/0.pnvr")));
        }
        ProgramLock first(other.path());
        QCOMPARE(first.take(), Result::Taken);
        QCOMPARE(first.heldFile(), shared + QStringLiteral(".lock"));
        ProgramLock second(m_home);
        QCOMPARE(second.take(), Result::HeldElsewhere);
        first.release();
        QCOMPARE(second.take(), Result::Taken);
    }

    // A writer of the data file itself (the generator) holds the lock that a copy started on a
    // program folder that keeps the file takes, whichever way the folder leads to it, and the other
    // way round.
    void aDataFilesOwnLockIsTheProgramFoldersLock_data()
    {
        QTest::addColumn<bool>("linked");   // the program folder's data file is a link to a file elsewhere
        QTest::addColumn<bool>("onTarget"); // the writer names the file the link leads to
        QTest::newRow("the folder's own data file") << false << false;
        QTest::newRow("the folder's link") << true << false;
        QTest::newRow("the file the folder's link leads to") << true << true;
    }
    void aDataFilesOwnLockIsTheProgramFoldersLock()
    {
        QFETCH(bool, linked);
        QFETCH(bool, onTarget);
        QTemporaryDir elsewhere;
        QVERIFY(QDir(m_home).mkpath(QStringLiteral("System/Vok")));
        const QString kept = m_home + QStringLiteral("/System/Vok/0.pnvr");
        const QString target = elsewhere.path() + QStringLiteral("/Money.pnvr");
        if (linked) QVERIFY(QFile::link(target, kept));
        const QString file = onTarget ? target : kept;

        ProgramLock writer = ProgramLock::ofDataFile(file);
        QCOMPARE(writer.take(), Result::Taken);
        ProgramLock copy(m_home);
        QCOMPARE(copy.take(), Result::HeldElsewhere);
        writer.release();
        QCOMPARE(copy.take(), Result::Taken);
        QCOMPARE(writer.take(), Result::HeldElsewhere);
    }

    // Where the lock goes: beside the file that a save writes, also before it exists, wherever the
    // link users make leads; below the program folder when the data file's own folder takes no lock.
    void lockLiesBesideTheReplacedFile_data()
    {
        everydaylinks::addRows();
        // {out}: a spare folder; the lock beside the data file itself, where "real" is empty.
        QTest::newRow("no data file yet") << QString() << QString();
        QTest::newRow("dangling link") << "{out}/Later.pnvr"
                                       << "{out}/Later.pnvr";
        QTest::newRow("link into no folder") << "{out}/Money.pnvr/Inside.pnvr" << QString();
        QTest::newRow("link into a missing folder") << "{out}/Gone/Money.pnvr" << QString();
    }

    void lockLiesBesideTheReplacedFile()
    {
        QFETCH(QString, link);
        QFETCH(QString, real);
        QTemporaryDir elsewhere;
        put(elsewhere.path() + QStringLiteral("/Money.pnvr"), "data", 0);
        const auto placed = [&](QString text) {
            return text.replace(QStringLiteral("{out}"), elsewhere.path());
        };
        QVERIFY(everydaylinks::make(m_home, link.isEmpty() ? QStringLiteral("real.pnvr") : placed(link)));
        if (link.isEmpty()) QVERIFY(QFile::remove(m_home + QStringLiteral("/System/Vok/0.pnvr")));
        if (real.startsWith(QLatin1Char('/'))) put(m_home + real, "data", 0);
        const QString where =
            everydaylinks::really((real.isEmpty() ? m_home + QStringLiteral("/System/Vok/0.pnvr")
                                   : real.startsWith(QLatin1Char('/')) ? m_home + real
                                                                       : placed(real)) +
                                  QStringLiteral(".lock"));

        ProgramLock lock(m_home);
        QCOMPARE(lock.take(), Result::Taken);
        QCOMPARE(everydaylinks::really(lock.heldFile()), where);
        ProgramLock second(m_home);
        QCOMPARE(second.take(), Result::HeldElsewhere);
        // The program's own restart lets go of it and takes it back in the same place.
        ProgramLock::releaseHeld();
        QVERIFY(!QFileInfo::exists(where));
        QVERIFY(ProgramLock::retakeReleased());
        QCOMPARE(second.take(), Result::HeldElsewhere);
    }

    // Where no lock can be made, no copy can save either: the program runs without one.
    void noPlaceForALock()
    {
        QFile blocker(m_home + QStringLiteral("/System"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ProgramLock lock(m_home);
        QCOMPARE(lock.take(), Result::Unavailable);
        QVERIFY(!lock.held());
    }

private:
    static void addColumns()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<Around>("around");
        QTest::addColumn<std::optional<Answer>>("answer");
        QTest::addColumn<Result>("expected");
        QTest::addColumn<int>("shown");        // messages shown
        QTest::addColumn<QStringList>("told"); // all in the last message shown
    }

    // Why a row that needs the stand-in user cannot run here; empty where it can.
    QString standInMissing() const
    {
        if (!OrdinaryUser::standsIn()) return QString();
        if (const QString missing = OrdinaryUser::missing(); !missing.isEmpty()) return missing;
        if (!m_tmp)
            return QStringLiteral(
                "the stand-in user \"nobody\" can enter no temporary folder here (each lies "
                "below a folder closed to other users)");
        return QString();
    }

    // Sets up what stands in and around the lock's place; `scene` undoes it.
    void arrange(Scene &scene, Place place, int ageSeconds, Around around)
    {
        const QString path = ProgramLock::lockFile(m_home);
        QCOMPARE(path, m_home + QStringLiteral("/System/Vok/0.pnvr.lock"));
        scene.path = path;
        switch (place) {
        case Place::LiveHereNoAccess:
        case Place::LiveHereWriteOnly:
        case Place::LiveRootsPrivate:
        case Place::DeadHereNoAccess:
        case Place::EmptyRootsPrivate:
        case Place::DeadHereOthers:
        case Place::RestartedOthers:
        case Place::ReusedOthers:
        case Place::RootProgram:
            scene.asOrdinaryUser = true;
            break;
        default:
            scene.asOrdinaryUser = around == Around::ReadOnlyFolder || around == Around::MarkOthers;
        }
        if (scene.asOrdinaryUser) scene.skip = standInMissing();
        if ((place == Place::LiveRootsPrivate || place == Place::EmptyRootsPrivate) &&
            !OrdinaryUser::standsIn())
            scene.skip =
                QStringLiteral("another user's lock needs the tests to run as root, with a user standing "
                               "in for this one");
        if (!scene.skip.isEmpty()) return;

        switch (place) {
        case Place::Nothing:
            break;
        case Place::Empty:
            put(path, QByteArray(), ageSeconds);
            break;
        case Place::EmptyRootsPrivate:
            put(path, QByteArray(), ageSeconds);
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            break;
        case Place::Garbage:
            put(path,
                "\x7f"
                "ELF\x02\x01 not a lock",
                ageSeconds);
            break;
        case Place::BeingWritten:
            put(path, QByteArray(), ageSeconds);
            scene.children << fillInLater(path);
            QVERIFY(scene.children.last() > 0);
            scene.changesItself = true;
            break;
        case Place::LiveHere:
        case Place::LiveHereNoAccess:
        case Place::LiveHereWriteOnly:
        case Place::LiveRootsPrivate:
            // A start under sudo on a hardened system makes its files for its own user only.
            scene.copy.emplace(m_home, place == Place::LiveRootsPrivate ? 077 : 022);
            QVERIFY(scene.copy->running());
            QVERIFY(age(path, ageSeconds));
            if (place == Place::LiveHereNoAccess)
                QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            if (place == Place::LiveHereWriteOnly)
                QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            break;
        case Place::OwnNumber:
            put(path, lockHere(::getpid()), ageSeconds);
            break;
        case Place::Ending:
            scene.awaited = endingCopy(path);
            QVERIFY(scene.awaited > 0);
            break;
        case Place::DeadHere:
        case Place::DeadHereNoAccess:
        case Place::DeadHereOthers:
        case Place::RestartedOthers:
        case Place::ReusedOthers:
        case Place::RootProgram: {
            if (place == Place::RestartedOthers) {
                put(path, lockHere(::getpid(), "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"), ageSeconds);
            } else if (place == Place::ReusedOthers) {
                scene.children << otherProgram(true);
                QVERIFY(scene.children.last() > 0);
                put(path, lockHere(scene.children.last()), ageSeconds);
            } else if (place == Place::RootProgram) {
                // A program whose name this user may not read where it runs: root's.
                pid_t program = 1;
                if (OrdinaryUser::standsIn()) {
                    scene.children << otherProgram(false);
                    program = scene.children.last();
                    QVERIFY(program > 0);
                } else if (!QFile::symLinkTarget(QStringLiteral("/proc/1/exe")).isEmpty()) {
                    scene.skip = QStringLiteral("no program runs here whose name this user may not read");
                    return;
                }
                put(path, lockHere(program), ageSeconds);
            } else {
                const pid_t dead = endedProcess();
                QVERIFY(dead > 0);
                put(path, lockHere(dead), ageSeconds);
            }
            // Another user's lock is one that this user may only read.
            const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ReadOther;
            if (place == Place::DeadHereNoAccess)
                QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            else if (place != Place::DeadHere)
                QVERIFY(QFile::setPermissions(path, readable));
            break;
        }
        case Place::OtherComputer:
            put(path, lockElsewhere(), ageSeconds);
            break;
        case Place::Folder:
            QVERIFY(QDir().mkpath(path));
            put(path + QStringLiteral("/mine.txt"), "the user's", 0);
            break;
        case Place::DanglingLink:
            QVERIFY(QFile::link(QStringLiteral("/nowhere/0.pnvr.lock"), path));
            break;
        case Place::LinkToFile:
            put(m_home + QStringLiteral("/Notes.txt"), "the user's", 0);
            QVERIFY(QFile::link(m_home + QStringLiteral("/Notes.txt"), path));
            break;
        case Place::Pipe:
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        }
        if (scene.asOrdinaryUser) {
            QStringList owned{m_home, m_home + QStringLiteral("/System")};
            if (around != Around::ReadOnlyFolder) owned << m_home + QStringLiteral("/System/Vok");
            QVERIFY(OrdinaryUser::own(owned));
        }
        if (around == Around::MarkAhead) put(path + QStringLiteral(".rmlock"), QByteArray(), -2);
        if (around == Around::MarkOthers) putOthersMark(path);
        if (around == Around::PipeMark)
            QCOMPARE(::mkfifo(QFile::encodeName(path + QStringLiteral(".rmlock")).constData(), 0600), 0);
        if (around == Around::KilledMarks || around == Around::PipeBeyondMarks ||
            around == Around::PipeAtDeepestMark || around == Around::ThreeKilledMarks) {
            QString mark = path;
            const int marks = around == Around::PipeBeyondMarks    ? 4
                              : around == Around::ThreeKilledMarks ? 3
                                                                   : 2;
            for (int depth = 1; depth <= marks; ++depth) {
                mark += QStringLiteral(".rmlock");
                const pid_t killed = endedProcess();
                QVERIFY(killed > 0);
                put(mark, lockHere(killed), 60);
            }
            if (around == Around::PipeBeyondMarks || around == Around::PipeAtDeepestMark)
                QCOMPARE(::mkfifo(QFile::encodeName(mark + QStringLiteral(".rmlock")).constData(), 0600), 0);
        }
        if (around == Around::HeldMark) {
            const QString mark = path + QStringLiteral(".rmlock");
            put(mark, lockHere(::getpid()), 60);
            scene.holder = ::open(QFile::encodeName(mark).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(scene.holder >= 0);
            QCOMPARE(::flock(scene.holder, LOCK_EX | LOCK_NB), 0);
        }
        if (around == Around::HeldOpen) {
            scene.holder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(scene.holder >= 0);
            QCOMPARE(::flock(scene.holder, LOCK_EX | LOCK_NB), 0);
        }
    }

    // Sets up the row's lock, has a start take it as the row's user, and checks what came of it.
    void takeWhatStandsThere()
    {
        QFETCH(Place, place);
        QFETCH(int, ageSeconds);
        QFETCH(Around, around);
        QFETCH(std::optional<Answer>, answer);
        QFETCH(Result, expected);
        QFETCH(int, shown);
        QFETCH(QStringList, told);

        QVERIFY(QDir(m_home).mkpath(QStringLiteral("System/Vok")));
        Scene scene;
        arrange(scene, place, ageSeconds, around);
        if (QTest::currentTestFailed()) return;
        if (!scene.skip.isEmpty()) QSKIP(qPrintable(scene.skip));
        const QString &path = scene.path;
        const QString folder = m_home + QStringLiteral("/System/Vok");
        if (place == Place::DeadHereNoAccess && expected == Result::Taken && shown == 0)
            if (const QString blind = tableBlindIn(folder); !blind.isEmpty()) QSKIP(qPrintable(blind));
        const QString before = describe(path);
        const std::optional<FileId> lockBefore = fileId(path);

        RecordingPrompter prompter;
        if (answer) prompter.answer(*answer);
        ProgramLock lock(m_home);
        Result result;
        {
            // The folder's own permission decides, not the user's.
            if (around == Around::ReadOnlyFolder && !OrdinaryUser::standsIn())
                QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            const std::optional<OrdinaryUser> user =
                scene.asOrdinaryUser ? std::make_optional<OrdinaryUser>() : std::nullopt;
            QVERIFY(!user || user->ready());
            result = lock.take(&prompter);
        }
        if (around == Around::ReadOnlyFolder && !OrdinaryUser::standsIn())
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
        if (scene.awaited > 0) {
            QCOMPARE(::waitpid(scene.awaited, nullptr, 0), scene.awaited);
            scene.awaited = -1;
        }

        QCOMPARE(result, expected);
        QCOMPARE(lock.held(), expected == Result::Taken);
        QVERIFY2(prompter.messages.size() == shown, qPrintable(prompter.texts().join(QLatin1Char('\n'))));
        if (shown > 0) {
            for (const QString &part : told)
                QVERIFY2(prompter.last().text.contains(part),
                         qPrintable(part + QStringLiteral(" not in: ") + prompter.last().text));
            QVERIFY(prompter.last().text.contains(m_home));
            QVERIFY(prompter.last().title.isEmpty()); // the program title
            if (answer) {
                QCOMPARE(prompter.messages.first().buttons, Prompter::Buttons::YesNo);
                QCOMPARE(prompter.messages.first().defaultAnswer, std::optional(Answer::No));
            }
        }
        if (expected == Result::Taken) {
            QCOMPARE(lock.heldFile(), path);
            QVERIFY(!QFileInfo::exists(path + QStringLiteral(".rmlock")));
            QCOMPARE(describe(path).section(QLatin1Char('\n'), 0, 0),
                     QStringLiteral("file ") + QString::number(QCoreApplication::applicationPid()));
        } else if (!scene.changesItself) {
            // A running copy's lock stays its own: the same file, as it was.
            QCOMPARE(describe(path), before);
            QVERIFY(fileId(path) == lockBefore);
        }
        if (place == Place::LinkToFile)
            QCOMPARE(describe(m_home + QStringLiteral("/Notes.txt")), QStringLiteral("file the user's"));
    }

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_home;
};

QTEST_GUILESS_MAIN(TestProgramLock)
#include "test_program_lock.moc"
