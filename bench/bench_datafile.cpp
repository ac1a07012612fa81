#include "grid/List.h"
#include "records/DataGenerator.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <sys/resource.h>

namespace {
QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// One enciphered data file per size, generated on first use.
QString dataFile(int transactions)
{
    static std::map<int, QString> files;
    auto it = files.find(transactions);
    if (it != files.end()) return it->second;
    const QString path = workDir().filePath(QStringLiteral("gen%1.pnvr").arg(transactions));
    if (!DataGenerator::write(path, transactions, false)) return QString();
    return files.emplace(transactions, path).first->second;
}

void reportPeakMemory(benchmark::State &state)
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_LoadDataFile(benchmark::State &state)
{
    const QString path = dataFile(int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("could not generate the data file");
        return;
    }
    List grid;
    for (auto _ : state) {
        if (grid.OpenFile(path) != ListLoadResult::Loaded) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(grid.ListCount);
    }
    reportPeakMemory(state);
}

void BM_SaveDataFile(benchmark::State &state)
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
    reportPeakMemory(state);
}
} // namespace

BENCHMARK(BM_LoadDataFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDataFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
