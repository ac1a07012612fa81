#include "shell/DesktopHold.h"
#include "shell/ProgramStarter.h"
#include "support/PipeWatchdog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What a descriptor of this process is open on, as the kernel names it: "pipe:[inode]".
QByteArray openOn(int fd)
{
    char target[64] = {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    return QByteArray(target, n > 0 ? n : 0);
}

bool closedOnExec(int fd)
{
    return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
}

// Everything that can be read from fd without waiting.
QByteArray pending(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    QByteArray bytes;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::fcntl(fd, F_SETFL, flags);
    return bytes;
}
} // namespace

class TestDesktopHold : public QObject
{
    Q_OBJECT

private:
    std::optional<QTemporaryDir> m_scratch;
    int m_pipe[2] = {-1, -1};

    static void settleOn(int fd) { qputenv("PENVARA_VNC_HOLD", QByteArray::number(fd)); }

private slots:
    void init()
    {
        m_scratch.emplace();
        QVERIFY(m_scratch->isValid());
        QCOMPARE(::pipe(m_pipe), 0);
    }

    void cleanup()
    {
        for (int &fd : m_pipe) {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
        qunsetenv("PENVARA_VNC_HOLD");
        DesktopHold::settle();
    }

    // A copy that starts where the script has just gone, killed outright, is not ended by the
    // signal of a write into a pipe that nobody reads.
    void theDesktopLearnsEachCopy_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("the desktop runs") << true;
        QTest::newRow("the desktop has gone") << false;
    }

    void theDesktopLearnsEachCopy()
    {
        QFETCH(bool, desktop);
        if (!desktop) {
            ::close(m_pipe[0]);
            m_pipe[0] = -1;
        }
        settleOn(m_pipe[1]);
        DesktopHold::settle();
        if (desktop) QCOMPARE(pending(m_pipe[0]), QByteArray::number(::getpid()) + '\n');
    }

    // Whether the program started holds the desktop: only the restart does, also after an earlier
    // one; the spreadsheet application and the updater are started as any other program.
    void onlyTheRestartKeepsTheDesktop_data()
    {
        QTest::addColumn<bool>("restartBefore");
        QTest::addColumn<bool>("restart");
        QTest::newRow("a program it opens") << false << false;
        QTest::newRow("its restart") << false << true;
        QTest::newRow("a program it opens after a restart") << true << false;
    }

    void onlyTheRestartKeepsTheDesktop()
    {
        QFETCH(bool, restartBefore);
        QFETCH(bool, restart);
        settleOn(m_pipe[1]);
        DesktopHold::settle();
        if (restartBefore) QVERIFY(DesktopHold::handOn([] { return true; }));

        // The started program tells what its descriptor at the hold's number is open on.
        const QString answer = m_scratch->filePath(QStringLiteral("answer"));
        PipeWatchdog watchdog(answer);
        QVERIFY(watchdog.made());
        const QString program = QStringLiteral("/bin/sh");
        const QStringList arguments = {
            QStringLiteral("-c"),
            QStringLiteral("readlink /proc/$$/fd/%1 2>/dev/null >\"$0\"").arg(m_pipe[1]), answer};
        const auto start = [&] {
            return ProgramStarter::startDetached(program, arguments, m_scratch->path());
        };
        QVERIFY(restart ? DesktopHold::handOn(start) : start());
        QFile told(answer);
        QVERIFY(told.open(QIODevice::ReadOnly));
        const QByteArray held = told.readAll().trimmed();
        QVERIFY(!watchdog.fired());

        QCOMPARE(held == openOn(m_pipe[1]), restart);
        // Whatever was started, this process keeps the hold from the next program it opens.
        QVERIFY(closedOnExec(m_pipe[1]));
    }

    // Only a pipe's write end, as the script hands it over: nothing is written into another
    // file that a program started elsewhere holds at that number, nor is it taken from the
    // programs that this one starts.
    void nothingElseIsTaken_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("a file open for writing") << false;
        QTest::newRow("a pipe open for reading and writing") << true;
    }

    void nothingElseIsTaken()
    {
        QFETCH(bool, pipe);
        const QString path = m_scratch->filePath(QStringLiteral("other"));
        if (pipe) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const int fd = ::open(QFile::encodeName(path).constData(), pipe ? O_RDWR : O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        settleOn(fd);
        DesktopHold::settle();
        QFile file(path);
        const QByteArray written = pipe ? pending(fd) : file.open(QIODevice::ReadOnly) ? file.readAll() : "?";
        const bool taken = closedOnExec(fd);
        ::close(fd);
        QCOMPARE(written, QByteArray());
        QVERIFY(!taken);
    }
};

QTEST_GUILESS_MAIN(TestDesktopHold)
#include "test_desktop_hold.moc"
