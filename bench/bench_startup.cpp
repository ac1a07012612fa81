// Start-up to the password window, in a fresh process each time, with a data file of 1,000 to
// 1,000,000 transactions. The child ("--start-once") starts the program as main() does and
// reports once the password window is on show; the time runs from the parent's start of the
// child, so loading the libraries and Qt's own start count as they do for the user.
#include "app/PenvaraProgram.h"
#include "platform/ui/QtPrompter.h"
#include "records/DataGenerator.h"
#include "shell/ui/frmPassword.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace {
QString g_self;

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A program folder whose data file holds `transactions` transactions.
QString programHome(int transactions)
{
    static std::map<int, QString> homes;
    auto it = homes.find(transactions);
    if (it != homes.end()) return it->second;
    const QString home = workDir().filePath(QStringLiteral("home%1").arg(transactions));
    if (!QDir().mkpath(home + QStringLiteral("/System/Vok"))) return QString();
    if (!DataGenerator::write(home + QStringLiteral("/System/Vok/0.pnvr"), transactions, false))
        return QString();
    return homes.emplace(transactions, home).first->second;
}

int startOnce(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QtPrompter prompter;
    PenvaraProgram program(&prompter);
    program.start();
    const bool shown = !program.ended() && program.passwordWindow()->isVisible();
    std::printf(shown ? "shown\n" : "not shown\n");
    std::fflush(stdout);
    return shown ? 0 : 1;
}

void BM_StartToPasswordWindow(benchmark::State &state)
{
    const QString home = programHome(int(state.range(0)));
    if (home.isEmpty()) {
        state.SkipWithError("could not make the program folder");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PENVARA_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The version check must not wait for the network.
    env.insert(QStringLiteral("PENVARA_VERSION_URL"), QStringLiteral("http://127.0.0.1:9/version"));
    double fastest = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        child.start(g_self, {QStringLiteral("--start-once")});
        bool shown = false;
        while (!shown && child.waitForReadyRead(60000))
            shown = child.readAllStandardOutput().contains("shown\n");
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        child.waitForFinished(60000);
        if (!shown || child.exitCode() != 0) {
            state.SkipWithError("the password window was not shown");
            return;
        }
        state.SetIterationTime(seconds);
        fastest = fastest == 0 ? seconds : std::min(fastest, seconds);
    }
    state.counters["min_ms"] = fastest * 1000.0;
    state.SetComplexityN(state.range(0));
}
} // namespace

BENCHMARK(BM_StartToPasswordWindow)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Complexity(benchmark::oN)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--start-once") == 0) return startOnce(argc, argv);
    g_self = QString::fromLocal8Bit(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
