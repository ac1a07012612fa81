#include "shell/ProgramLock.h"
#include "support/RecordingPrompter.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Result = ProgramLock::Result;
using Answer = Prompter::Answer;

namespace {
// What stands in the lock's place before a start.
enum class Place
{
    Empty,            // an empty file: its maker was killed before it wrote it, or a power cut
    Garbage,          // a file that is no lock
    BeingWritten,     // an empty file that a running copy fills in a moment later
    LiveHere,         // the lock of a copy that runs on this computer
    DeadHere,         // the lock of a copy that ended on this computer without letting go
    DeadHereNoAccess, // the same, with mode 000
    DeadHereOthers,   // the same, made by a start as another user (root's, under sudo)
    RestartedOthers,  // the same, from before the computer was started again: its number runs now
    ReusedOthers,     // the same, its number now another program's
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
    MarkAhead,      // an empty removal mark that a killed copy left, dated ahead by a fast clock
    MarkOthers,     // the removal mark of a start as another user, killed a moment ago
    ReadOnlyFolder, // the lock's folder may not be written by this user
    HeldOpen        // a program on this computer holds the lock open and locked
};

// This user in the test; where the tests run as root, who may write any file, a start as
// another user stands in, so that the files and folders that this user may not write exist.
class OrdinaryUser
{
public:
    static bool standsIn() { return ::geteuid() == 0; }
    // Makes `folders` this user's.
    static bool own(const QStringList &folders)
    {
        const passwd *nobody = ::getpwnam("nobody");
        if (!standsIn()) return true;
        if (!nobody) return false;
        for (const QString &folder : folders)
            if (::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                return false;
        return true;
    }
    // Becomes this user for as long as it lives.
    OrdinaryUser()
    {
        const passwd *nobody = ::getpwnam("nobody");
        if (!standsIn() || !nobody) return;
        m_switched = ::setegid(nobody->pw_gid) == 0 && ::seteuid(nobody->pw_uid) == 0;
    }
    ~OrdinaryUser()
    {
        if (!m_switched) return;
        (void)::seteuid(0);
        (void)::setegid(0);
    }
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;
    bool ready() const { return m_switched || !standsIn(); }

private:
    bool m_switched = false;
};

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

// Another program, run by the ordinary user, until it is killed.
pid_t otherProgram()
{
    const pid_t child = ::fork();
    if (child != 0) return child;
    if (const passwd *nobody = ::getpwnam("nobody"); nobody && ::geteuid() == 0)
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(1);
    ::execl("/bin/sleep", "sleep", "60", static_cast<char *>(nullptr));
    ::_exit(1);
}

QByteArray lockElsewhere()
{
    return QByteArray("4242\n") + ownerLines("laptop-upstairs", "0123456789abcdef0123456789abcdef",
                                             "fedcba98-7654-3210-fedc-ba9876543210");
}

void put(const QString &path, const QByteArray &bytes, qint64 ageSeconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    // Written out first, or the write at close would make the file new again.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                             QFileDevice::FileModificationTime));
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

// A child process that fills the empty lock at `path` with its own lock after a moment, as a
// copy that was just starting does, and then runs until it is killed.
pid_t fillInLater(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray rest = ownerLines(QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId(),
                                       QSysInfo::bootUniqueId());
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::usleep(300 * 1000);
    char pid[32];
    const int length = std::snprintf(pid, sizeof pid, "%d\n", int(::getpid()));
    const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC);
    if (fd < 0 || ::write(fd, pid, size_t(length)) != length ||
        ::write(fd, rest.constData(), size_t(rest.size())) != rest.size())
        ::_exit(1);
    ::close(fd);
    for (;;)
        ::pause();
}
} // namespace

class TestProgramLock : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home = testhome::fresh(); }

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
        QFile lock(ProgramLock::lockFile(m_home));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-6 * 3600),
                                 QFileDevice::FileModificationTime));
        lock.close();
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

    // Only a copy that runs on this computer keeps the lock for certain. A lock that says nothing
    // is left over once it is old enough for its maker to have written it; one made on another
    // computer is the user's to take over; whatever else is in the lock's place is left as it
    // is, named to the user, and the program runs without a lock.
    void whatStandsInTheLocksPlace_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<Around>("around");
        QTest::addColumn<std::optional<Answer>>("answer");
        QTest::addColumn<Result>("expected");
        QTest::addColumn<int>("shown");        // messages shown
        QTest::addColumn<QStringList>("told"); // all in the last message shown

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
        QTest::newRow("dead copy here")
            << Place::DeadHere << 60 << bare << none << Result::Taken << 0 << quiet;
        // QLockFile opens a lock for writing before it removes it; the folder says whether it may go.
        QTest::newRow("dead copy here, mode 000")
            << Place::DeadHereNoAccess << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here, another user's")
            << Place::DeadHereOthers << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here, another user's, before a restart")
            << Place::RestartedOthers << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here, another user's, its number another program's")
            << Place::ReusedOthers << 60 << bare << none << Result::Taken << 0 << quiet;
        QTest::newRow("dead copy here, removal mark dated ahead")
            << Place::DeadHere << 60 << Around::MarkAhead << none << Result::Taken << 0 << quiet;
        // Left by a start under sudo killed while it removed the lock: this user may only read it.
        QTest::newRow("dead copy here, another user's, and its removal mark")
            << Place::DeadHereOthers << 60 << Around::MarkOthers << none << Result::Taken << 0 << quiet;
        const QStringList question{QStringLiteral("\"laptop-upstairs\""), QStringLiteral(" 3 hours ago"),
                                   QStringLiteral("/System/Vok/0.pnvr.lock\n"),
                                   QStringLiteral("Take it over")};
        const int hours3 = 3 * 3600 + 60;
        QTest::newRow("other computer, taken over")
            << Place::OtherComputer << hours3 << bare << std::optional(Answer::Yes) << Result::Taken << 1
            << question;
        QTest::newRow("other computer, left")
            << Place::OtherComputer << hours3 << bare << std::optional(Answer::No)
            << Result::LeftToOtherComputer << 1 << question;
        // Once the user said Yes, a busy turn is waited out, not taken for a running copy.
        QTest::newRow("other computer, taken over past a removal mark")
            << Place::OtherComputer << hours3 << Around::MarkAhead << std::optional(Answer::Yes)
            << Result::Taken << 1 << question;
        QTest::newRow("other computer, taken over, folder may not be written")
            << Place::OtherComputer << hours3 << Around::ReadOnlyFolder << std::optional(Answer::Yes)
            << Result::Unavailable << 2
            << QStringList{
                   QStringLiteral("could not take over the lock\n"),
                   QStringLiteral("/System/Vok/0.pnvr.lock\nbecause no file can be made in its folder.")};
        QTest::newRow("other computer, taken over, held open here")
            << Place::OtherComputer << hours3 << Around::HeldOpen << std::optional(Answer::Yes)
            << Result::Unavailable << 2
            << QStringList{QStringLiteral("could not take over the lock\n"),
                           QStringLiteral("/System/Vok/0.pnvr.lock\nbecause a program on this computer still "
                                          "holds it open.")};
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
        QTest::newRow("pipe") << Place::Pipe << 60 << bare << none << Result::Unavailable << 1
                              << QStringList{QStringLiteral("/System/Vok/0.pnvr.lock\n"),
                                             QStringLiteral("a named pipe")};
    }

    void whatStandsInTheLocksPlace()
    {
        QFETCH(Place, place);
        QFETCH(int, ageSeconds);
        QFETCH(Around, around);
        QFETCH(std::optional<Answer>, answer);
        QFETCH(Result, expected);
        QFETCH(int, shown);
        QFETCH(QStringList, told);

        QVERIFY(QDir(m_home).mkpath(QStringLiteral("System/Vok")));
        const QString path = ProgramLock::lockFile(m_home);
        QCOMPARE(path, m_home + QStringLiteral("/System/Vok/0.pnvr.lock"));
        pid_t writer = 0;
        pid_t other = 0;
        switch (place) {
        case Place::Empty:
            put(path, QByteArray(), ageSeconds);
            break;
        case Place::Garbage:
            put(path,
                "\x7f"
                "ELF\x02\x01 not a lock",
                ageSeconds);
            break;
        case Place::BeingWritten:
            put(path, QByteArray(), ageSeconds);
            writer = fillInLater(path);
            QVERIFY(writer > 0);
            break;
        case Place::LiveHere:
            put(path, lockHere(QCoreApplication::applicationPid()), ageSeconds);
            break;
        case Place::DeadHere:
        case Place::DeadHereNoAccess:
        case Place::DeadHereOthers:
        case Place::RestartedOthers:
        case Place::ReusedOthers: {
            if (place == Place::RestartedOthers) {
                put(path, lockHere(QCoreApplication::applicationPid(), "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"),
                    ageSeconds);
            } else if (place == Place::ReusedOthers) {
                other = otherProgram();
                QVERIFY(other > 0);
                put(path, lockHere(other), ageSeconds);
            } else {
                const pid_t dead = endedProcess();
                QVERIFY(dead > 0);
                put(path, lockHere(dead), ageSeconds);
            }
            // Another user's lock is one that this user may only read.
            if (place != Place::DeadHere)
                QVERIFY(QFile::setPermissions(path, place == Place::DeadHereNoAccess
                                                        ? QFileDevice::Permissions()
                                                        : QFileDevice::ReadOwner | QFileDevice::ReadOther));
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
        const QString folder = m_home + QStringLiteral("/System/Vok");
        const bool asOrdinaryUser = place == Place::DeadHereNoAccess || place == Place::DeadHereOthers ||
                                    place == Place::RestartedOthers || place == Place::ReusedOthers ||
                                    around == Around::ReadOnlyFolder || around == Around::MarkOthers;
        if (asOrdinaryUser) {
            QStringList owned{m_home, m_home + QStringLiteral("/System")};
            if (around != Around::ReadOnlyFolder) owned << folder;
            QVERIFY(OrdinaryUser::own(owned));
        }
        const QString mark = path + QStringLiteral(".rmlock");
        if (around == Around::MarkAhead) put(mark, QByteArray(), -2);
        if (around == Around::MarkOthers) putOthersMark(path);
        int holder = -1;
        if (around == Around::HeldOpen) {
            holder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(holder >= 0);
            QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        const QString before = describe(path);

        RecordingPrompter prompter;
        if (answer) prompter.answer(*answer);
        ProgramLock lock(m_home);
        Result result;
        {
            // The folder's own permission decides, not the user's.
            if (around == Around::ReadOnlyFolder && !OrdinaryUser::standsIn())
                QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            const std::optional<OrdinaryUser> user =
                asOrdinaryUser ? std::make_optional<OrdinaryUser>() : std::nullopt;
            QVERIFY(!user || user->ready());
            result = lock.take(&prompter);
        }
        if (around == Around::ReadOnlyFolder && !OrdinaryUser::standsIn())
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
        if (holder >= 0) ::close(holder);
        for (const pid_t child : {writer, other}) {
            if (child <= 0) continue;
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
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
            QVERIFY(!QFileInfo::exists(mark));
            QCOMPARE(describe(path).section(QLatin1Char('\n'), 0, 0),
                     QStringLiteral("file ") + QString::number(QCoreApplication::applicationPid()));
        } else if (writer == 0) {
            QCOMPARE(describe(path), before);
        }
        if (place == Place::LinkToFile)
            QCOMPARE(describe(m_home + QStringLiteral("/Notes.txt")), QStringLiteral("file the user's"));
    }

    // Starts that all find the same left-over lock at once: exactly one of them takes it over,
    // and the others find it held by the one that did.
    void oneOfManyStartsTakesALeftOverLock_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<Around>("around");
        QTest::newRow("dead copy here") << Place::DeadHere << Around::Nothing;
        QTest::newRow("dead copy here, mode 000") << Place::DeadHereNoAccess << Around::Nothing;
        QTest::newRow("dead copy here, mode 000, another user's removal mark")
            << Place::DeadHereNoAccess << Around::MarkOthers;
        QTest::newRow("empty") << Place::Empty << Around::Nothing;
    }

    void oneOfManyStartsTakesALeftOverLock()
    {
        QFETCH(Place, place);
        QFETCH(Around, around);
        QVERIFY(QDir(m_home).mkpath(QStringLiteral("System/Vok")));
        const QString path = ProgramLock::lockFile(m_home);
        if (around == Around::MarkOthers) putOthersMark(path);
        if (place == Place::Empty) {
            put(path, QByteArray(), 60);
        } else {
            const pid_t dead = endedProcess();
            QVERIFY(dead > 0);
            put(path, lockHere(dead), 60);
        }
        const bool asOrdinaryUser = place == Place::DeadHereNoAccess;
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
        ::close(results[0]);
        ::close(go[1]);
        for (const pid_t child : std::as_const(starts))
            QCOMPARE(::waitpid(child, nullptr, 0), child);

        QCOMPARE(outcomes.size(), Starts);
        QCOMPARE(outcomes.count(char('0' + int(Result::Taken))), 1);
        QCOMPARE(outcomes.count(char('0' + int(Result::HeldElsewhere))), Starts - 1);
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

    // Where the lock goes: beside the file that a save writes, also before it exists; below the
    // program folder when the data file's own folder takes no lock.
    void lockLiesBesideTheReplacedFile_data()
    {
        QTest::addColumn<QString>("linkTarget"); // empty: no link; relative to a spare folder
        QTest::addColumn<bool>("besideTarget");

        QTest::newRow("no data file yet") << QString() << false;
        QTest::newRow("link") << QStringLiteral("Money.pnvr") << true;
        QTest::newRow("dangling link") << QStringLiteral("Later.pnvr") << true;
        QTest::newRow("link into no folder") << QStringLiteral("Money.pnvr/Inside.pnvr") << false;
        QTest::newRow("link into a missing folder") << QStringLiteral("Gone/Money.pnvr") << false;
    }

    void lockLiesBesideTheReplacedFile()
    {
        QFETCH(QString, linkTarget);
        QFETCH(bool, besideTarget);
        QTemporaryDir elsewhere;
        put(elsewhere.path() + QStringLiteral("/Money.pnvr"), "data", 0);
        const QString target = elsewhere.path() + QLatin1Char('/') + linkTarget;
        QVERIFY(QDir(m_home).mkpath(QStringLiteral("System/Vok")));
        if (!linkTarget.isEmpty())
            QVERIFY(QFile::link(target, m_home + QStringLiteral("/System/Vok/0.pnvr")));

        ProgramLock lock(m_home);
        QCOMPARE(lock.take(), Result::Taken);
        QCOMPARE(lock.heldFile(), besideTarget ? target + QStringLiteral(".lock")
                                               : m_home + QStringLiteral("/System/Vok/0.pnvr.lock"));
        ProgramLock second(m_home);
        QCOMPARE(second.take(), Result::HeldElsewhere);
        // The program's own restart lets go of it and takes it back in the same place.
        ProgramLock::releaseHeld();
        QVERIFY(!QFileInfo::exists(besideTarget ? target + QStringLiteral(".lock")
                                                : m_home + QStringLiteral("/System/Vok/0.pnvr.lock")));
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
    QString m_home;
};

QTEST_GUILESS_MAIN(TestProgramLock)
#include "test_program_lock.moc"
