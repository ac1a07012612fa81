// Stands in for Penvara on the VNC desktop of scripts/vnc.sh. Once it has reached the display and
// shown its window, it appends "<pid> umask <mode> display <DISPLAY>" to the file named by
// DESKTOP_STUB_REPORT. SIGUSR1 makes it start itself anew and end, as a backup restore makes
// Penvara do; SIGTERM ends it. Closing its window leaves it running, as Penvara's windows do.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_restartAsked = 0;

void askRestart(int)
{
    g_restartAsked = 1;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
} // namespace

int main(int argc, char *argv[])
{
    // Read before Qt could change it: the test compares it with the umask run.sh was started with.
    const mode_t mask = currentUmask();
    std::signal(SIGUSR1, askRestart);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Stand-in %1").arg(::getpid()));
    window.resize(320, 200);
    window.show();

    QTimer::singleShot(0, [mask] {
        QFile report(qEnvironmentVariable("DESKTOP_STUB_REPORT"));
        if (!report.open(QIODevice::Append)) return;
        report.write(QStringLiteral("%1 umask %2 display %3\n")
                         .arg(::getpid())
                         .arg(mask, 4, 8, QLatin1Char('0'))
                         .arg(qEnvironmentVariable("DISPLAY"))
                         .toUtf8());
    });

    QTimer restart;
    QObject::connect(&restart, &QTimer::timeout, [] {
        if (!g_restartAsked) return;
        // As the restore does it: the new copy is detached, and this one ends at once.
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
        QCoreApplication::exit(0);
    });
    restart.start(50);
    return QApplication::exec();
}
