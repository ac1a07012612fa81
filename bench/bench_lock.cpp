// A second start's judgement of the lock while other programs hold many locks on other files:
// "already running" (a running copy holds the lock) and the take-over of an empty lock an hour
// old, with 0, 20,000 and 60,000 locks held elsewhere; and, for the cost that remains where the
// kernel's table must be read, the take-over of root's lock that the user may not open. Each start also
// counts how often it read the kernel's lock table (table_readings), whose reading grows dearer with every
// lock in it.
#include "lock/LockHolder.h"
#include "lock/ProgramLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A child process that does `work`, tells whether it went well, and then waits until it is
// killed; -1 where it could not be started or its work failed.
pid_t childThatHolds(const std::function<bool()> &work)
{
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const char done = work() ? 'Y' : 'N';
        if (::write(ready[1], &done, 1) != 1) ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char done = 'N';
    const bool ok = child > 0 && ::read(ready[0], &done, 1) == 1 && done == 'Y';
    ::close(ready[0]);
    if (child > 0 && !ok) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return ok ? child : -1;
}

// Child processes that hold `count` locks on files of their own, until they are killed.
class OtherLocks
{
public:
    // What one process may hold open here, with room to spare.
    static constexpr int PerProcess = 10000;

    explicit OtherLocks(int count)
    {
        const QString folder = workDir().filePath(QStringLiteral("others%1").arg(count));
        QDir().mkpath(folder);
        for (int first = 0; first < count; first += PerProcess)
            if (!spawn(folder, first, std::min(count, first + PerProcess))) m_failed = true;
    }
    ~OtherLocks()
    {
        for (const pid_t child : m_children) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    OtherLocks(const OtherLocks &) = delete;
    OtherLocks &operator=(const OtherLocks &) = delete;
    bool failed() const { return m_failed; }

private:
    bool spawn(const QString &folder, int first, int end)
    {
        const pid_t child = childThatHolds([&] {
            rlimit files;
            ::getrlimit(RLIMIT_NOFILE, &files);
            files.rlim_cur = files.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &files);
            for (int i = first; i < end; ++i) {
                const QByteArray name = QFile::encodeName(folder + QStringLiteral("/held%1").arg(i));
                const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
                if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
            }
            return true;
        });
        if (child > 0) m_children.push_back(child);
        return child > 0;
    }

    std::vector<pid_t> m_children;
    bool m_failed = false;
};

// The locks held elsewhere for the case at hand: made once for all the runs of a case.
const OtherLocks &otherLocks(int count)
{
    static std::unique_ptr<OtherLocks> held;
    static int heldCount = -1;
    if (heldCount != count) {
        held.reset();
        held = std::make_unique<OtherLocks>(count);
        heldCount = count;
    }
    return *held;
}

// A copy that runs on `home` in a process of its own and holds its lock until it is killed.
pid_t runningCopy(const QString &home)
{
    return childThatHolds([&] {
        // Held for as long as the child lives.
        auto *lock = new ProgramLock(home);
        return lock->take() == ProgramLock::Result::Taken;
    });
}

QString freshHome(const char *name, int held)
{
    const QString home = workDir().filePath(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(held));
    QDir().mkpath(home + QStringLiteral("/System/Vok"));
    return home;
}

// An empty lock an hour old at `lock`, as a copy killed before it wrote its lock leaves it.
void putEmptyLockAnHourOld(const QByteArray &lock, mode_t mode)
{
    const int fd = ::open(lock.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd >= 0) ::close(fd);
    const timespec hourAgo{::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    ::utimensat(AT_FDCWD, lock.constData(), times, 0);
}

void countReadings(benchmark::State &state, int readings)
{
    state.counters["table_readings"] =
        benchmark::Counter(double(readings) / double(state.iterations()), benchmark::Counter::kDefaults);
}

void BM_AlreadyRunning(benchmark::State &state)
{
    const int held = int(state.range(0));
    const OtherLocks &others = otherLocks(held);
    const QString home = freshHome("running", held);
    const pid_t copy = runningCopy(home);
    if (others.failed() || copy < 0) {
        state.SkipWithError("the locks could not be set up");
        return;
    }
    const int before = LockTable::readings();
    for (auto _ : state) {
        ProgramLock second(home);
        if (second.take() != ProgramLock::Result::HeldElsewhere) {
            state.SkipWithError("not held");
            break;
        }
    }
    countReadings(state, LockTable::readings() - before);
    ::kill(copy, SIGKILL);
    ::waitpid(copy, nullptr, 0);
}

// Times the take-over of an empty lock an hour old, made with `mode`, by starts on `home`: as
// `user` where one is given, who stands in for root for the start.
void timeTakeOvers(benchmark::State &state, const QString &home, mode_t mode, const passwd *user)
{
    const QByteArray lock = QFile::encodeName(ProgramLock::lockFile(home));
    const int before = LockTable::readings();
    for (auto _ : state) {
        state.PauseTiming();
        putEmptyLockAnHourOld(lock, mode);
        state.ResumeTiming();
        ProgramLock start(home);
        const bool standsIn = !user || (::setegid(user->pw_gid) == 0 && ::seteuid(user->pw_uid) == 0);
        const ProgramLock::Result result = standsIn ? start.take() : ProgramLock::Result::Unavailable;
        const bool rootAgain = !user || (::seteuid(0) == 0 && ::setegid(0) == 0);
        if (!rootAgain || result != ProgramLock::Result::Taken) {
            state.SkipWithError("not taken");
            break;
        }
        state.PauseTiming();
        start.release();
        state.ResumeTiming();
    }
    countReadings(state, LockTable::readings() - before);
}

void BM_EmptyLockAnHourOld(benchmark::State &state)
{
    const int held = int(state.range(0));
    if (otherLocks(held).failed()) {
        state.SkipWithError("the locks could not be set up");
        return;
    }
    timeTakeOvers(state, freshHome("empty", held), 0644, nullptr);
}

// A start as an ordinary user after a killed start under sudo: root's lock, an hour old, which
// this user may not open, in this user's folder. Its holder shows only in the kernel's table. Run
// as root, with the user "nobody" standing in.
void BM_RootsLockAnHourOld(benchmark::State &state)
{
    const int held = int(state.range(0));
    const passwd *user = ::getpwnam("nobody");
    if (::geteuid() != 0 || !user) {
        state.SkipWithError("needs root, and the user \"nobody\" to stand in");
        return;
    }
    if (otherLocks(held).failed()) {
        state.SkipWithError("the locks could not be set up");
        return;
    }
    // The stand-in passes through the work folder to its own.
    if (::chmod(QFile::encodeName(workDir().path()).constData(), 0711) != 0) {
        state.SkipWithError("the work folder stays closed to the stand-in");
        return;
    }
    const QString home = freshHome("roots", held);
    for (const QString &folder :
         {home, home + QStringLiteral("/System"), home + QStringLiteral("/System/Vok")})
        if (::chown(QFile::encodeName(folder).constData(), user->pw_uid, user->pw_gid) != 0) {
            state.SkipWithError("the folder could not be given to the stand-in");
            return;
        }
    timeTakeOvers(state, home, 0600, user);
}
} // namespace

BENCHMARK(BM_AlreadyRunning)->Arg(0)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyLockAnHourOld)->Arg(0)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RootsLockAnHourOld)
    ->Arg(0)
    ->Arg(20000)
    ->Arg(60000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
