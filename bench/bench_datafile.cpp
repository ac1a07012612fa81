// Load and save of the data file at 1,000 to 1,000,000 transactions. Each figure is fitted to
// O(n), so the output ends every family with its growth ("_BigO", time per transaction, and
// "_RMS", how far the sizes stray from a straight line).
//
// The first load in a fresh process runs in a child process of its own ("--load-once FILE"),
// which prints the time of the load and the memory it took: page faults and first touch of new
// memory are part of a real start-up, and a warm process hides them. Each such load is measured
// against its floor, taken in a fresh process just before it ("--split-once FILE"): the same
// file read chunk by chunk into one reused buffer, deciphered and its line ends and "#" counted
// 32 bytes at a time, with no grid made of it; no load can do less. "x_floor" is the load's
// median over the floor's.
#include "LoadFloor.h"
#include "ProcessStatus.h"
#include "grid/GridFileFormat.h"
#include "grid/List.h"
#include "records/DataGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {
QString g_self;

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// One enciphered data file per size, generated on first use in a child process: building a
// grid of a million rows here would leave this process's heap strewn with what it freed, and the
// warm loads measured after it would pay for that.
QString dataFile(int transactions)
{
    static std::map<int, QString> files;
    auto it = files.find(transactions);
    if (it != files.end()) return it->second;
    const QString path = workDir().filePath(QStringLiteral("gen%1.pnvr").arg(transactions));
    QProcess child;
    child.start(g_self, {QStringLiteral("--generate"), QString::number(transactions), path});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) return QString();
    return files.emplace(transactions, path).first->second;
}

// A hostile shape of the same size as the generated file of `transactions`: 32 columns, one
// cell on every `spacing`-th row, as many as the file has room for. Spaced eight apart, every
// cell takes a page of rows of its own.
QString oneCellRowsFile(int transactions, int spacing)
{
    static std::map<std::pair<int, int>, QString> files;
    auto it = files.find({transactions, spacing});
    if (it != files.end()) return it->second;
    const qint64 size = QFile(dataFile(transactions)).size();
    // 32 columns: a loader that makes room for every column of a row it touches pays 32 cells.
    QByteArray bytes = "\\\\32|#";
    for (int c = 1; c <= 32; ++c)
        bytes += "||C" + QByteArray::number(c) + "|50";
    bytes += "\r\n\\\\";
    const qint64 rows = std::min<qint64>(size / 14 * spacing, GridFileFormat::MaxRowCount);
    bytes += QByteArray::number(rows) + "\r\n";
    for (qint64 r = 1; bytes.size() < size && r <= rows; r += spacing)
        bytes += "x#0#000#1#" + QByteArray::number(r) + "\r\n";
    const QString path =
        workDir().filePath(QStringLiteral("onecell%1-%2.grid").arg(transactions).arg(spacing));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return QString();
    return files.emplace(std::make_pair(transactions, spacing), path).first->second;
}

// Under 60 bytes that claim the most rows a data file may have: all empty (variant 0), or with one
// cell at the last of them (variant 1).
QString claimedRowsFile(int variant)
{
    const QString path = workDir().filePath(QStringLiteral("claimed%1.grid").arg(variant));
    QByteArray bytes = "\\\\1|#||A|50\r\n\\\\16777216\r\n";
    if (variant == 1) bytes += "last#0#000#1#16777216\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return QString();
    return path;
}

// The child: one load, then "<nanoseconds> <peak MiB> <MiB before the load> <MiB a while after
// the grid is freed> <page faults of the load>" on stdout.
int loadOnce(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double before = statusMiB("VmRSS:");
    qint64 ns = 0;
    long faults = 0;
    {
        List grid;
        const long faultsBefore = minorFaults();
        QElapsedTimer timer;
        timer.start();
        const ListLoadResult result = grid.OpenFile(QString::fromLocal8Bit(argv[2]));
        ns = timer.nsecsElapsed();
        faults = minorFaults() - faultsBefore;
        if (result != ListLoadResult::Loaded) return 1;
    }
    const double peak = statusMiB("VmHWM:");
    // A freed grid's memory goes back to the system a second later, through the event loop.
    QTimer::singleShot(1500, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("%lld %.1f %.1f %.1f %ld\n", static_cast<long long>(ns), peak, before, statusMiB("VmRSS:"),
                faults);
    return 0;
}

// Runs `self` with `arguments` and gives the numbers it printed, or none when it failed.
QList<QByteArray> childFigures(const QStringList &arguments)
{
    QProcess child;
    child.start(g_self, arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0) return {};
    return child.readAllStandardOutput().trimmed().split(' ');
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void runFreshLoad(benchmark::State &state, const QString &path)
{
    if (path.isEmpty()) {
        state.SkipWithError("could not generate the data file");
        return;
    }
    double peak = 0;
    double base = 0;
    double kept = 0;
    std::vector<double> loads;
    std::vector<double> floors;
    std::vector<double> faults;
    for (auto _ : state) {
        const QList<QByteArray> split = childFigures({QStringLiteral("--split-once"), path});
        const QList<QByteArray> out = childFigures({QStringLiteral("--load-once"), path});
        if (split.size() != 3 || out.size() != 5) {
            state.SkipWithError("a child process failed");
            return;
        }
        const double seconds = out[0].toDouble() / 1e9;
        state.SetIterationTime(seconds);
        loads.push_back(seconds);
        floors.push_back(split[0].toDouble() / 1e9);
        faults.push_back(out[4].toDouble());
        peak = std::max(peak, out[1].toDouble());
        base = out[2].toDouble();
        kept = std::max(kept, out[3].toDouble() - base);
    }
    state.counters["median_ms"] = median(loads) * 1000.0;
    state.counters["floor_ms"] = median(floors) * 1000.0;
    state.counters["x_floor"] = median(floors) > 0 ? median(loads) / median(floors) : 0;
    state.counters["faults"] = median(faults);
    state.counters["peak_MiB"] = peak;
    state.counters["load_MiB"] = peak - base; // what the load itself added
    state.counters["kept_MiB"] = kept;        // what the process still holds after the grid is freed
    state.counters["file_MiB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    state.SetComplexityN(state.range(0));
}

void BM_FirstLoadInFreshProcess(benchmark::State &state)
{
    runFreshLoad(state, dataFile(int(state.range(0))));
}

// The same number of bytes as the generated file, all one-cell rows: memory stays
// proportional to the file, whatever its shape.
void BM_FirstLoadOneCellRows(benchmark::State &state)
{
    runFreshLoad(state, oneCellRowsFile(int(state.range(0)), int(state.range(1))));
}

void BM_FirstLoadClaimedRows(benchmark::State &state)
{
    runFreshLoad(state, claimedRowsFile(int(state.range(0))));
}

// Start-up empties the rows of a grid whose signature does not match: a tiny file that claims
// millions of rows must load and clear at once.
void BM_LoadAndClearClaimedRows(benchmark::State &state)
{
    const QString path = claimedRowsFile(int(state.range(0)));
    List grid;
    for (auto _ : state) {
        if (grid.OpenFile(path) != ListLoadResult::Loaded) state.SkipWithError("load failed");
        grid.Clear();
        benchmark::DoNotOptimize(grid.UndoLogCount());
    }
}

void BM_LoadWarm(benchmark::State &state)
{
    const QString path = dataFile(int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("could not generate the data file");
        return;
    }
    List grid;
    grid.OpenFile(path);
    for (auto _ : state) {
        if (grid.OpenFile(path) != ListLoadResult::Loaded) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(grid.ListCount);
    }
    state.SetComplexityN(state.range(0));
}

void BM_SaveWithSync(benchmark::State &state)
{
    const QString source = dataFile(int(state.range(0)));
    const QString target = workDir().filePath(QStringLiteral("save%1.pnvr").arg(state.range(0)));
    List grid;
    if (source.isEmpty() || grid.OpenFile(source) != ListLoadResult::Loaded) {
        state.SkipWithError("could not load the data file");
        return;
    }
    if (!grid.SaveFileAs(target, true)) state.SkipWithError("first save failed");
    for (auto _ : state) {
        // The program's every save: same name, protected, enciphered, synced and renamed.
        if (!grid.SaveFile(target, true)) state.SkipWithError("save failed");
    }
    state.SetComplexityN(state.range(0));
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Complexity(benchmark::oN);
    b->Unit(benchmark::kMillisecond);
}
} // namespace

BENCHMARK(BM_FirstLoadInFreshProcess)->Apply(sizes)->UseManualTime()->Iterations(5);
BENCHMARK(BM_FirstLoadOneCellRows)
    ->Args({100000, 1})
    ->Args({100000, 8})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLoadClaimedRows)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndClearClaimedRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWarm)->Apply(sizes)->MinTime(1);
BENCHMARK(BM_SaveWithSync)->Apply(sizes)->MinTime(1);

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--load-once") == 0) return loadOnce(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--split-once") == 0) return loadFloorOnce(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--generate") == 0)
        return DataGenerator::write(QString::fromLocal8Bit(argv[3]), std::atoi(argv[2]), false) ? 0 : 1;
    g_self = QString::fromLocal8Bit(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
