#include "grid/List.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {
constexpr int Columns = 14;

void fillGrid(List &l, int rows)
{
    while (l.ColumnCount < Columns)
        l.AddColumn(0, 60);
    const QString note = QStringLiteral("Groceries at the corner shop");
    for (int r = 1; r <= rows; ++r) {
        const qint32 row = r == 1 ? 1 : l.AddRow();
        for (int c = 1; c <= Columns; ++c)
            l.ChangeItem(row, c, c == 14 ? note : QString::number(r * 31 + c));
    }
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_FillGrid(benchmark::State &state)
{
    for (auto _ : state) {
        List l;
        fillGrid(l, int(state.range(0)));
        benchmark::DoNotOptimize(l.ListCount);
    }
    state.counters["peak_rss_MB"] = peakRssMb();
}

void BM_DrainByRemovingRowOne(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        List l;
        fillGrid(l, int(state.range(0)));
        state.ResumeTiming();
        while (l.ListCount > 1)
            l.RemoveItem(1, true);
        benchmark::DoNotOptimize(l.ListCount);
    }
    state.counters["peak_rss_MB"] = peakRssMb();
}

void BM_Undo10000Changes(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        List l;
        fillGrid(l, 1000);
        l.ClearUndoRedo();
        for (int i = 0; i < 10000; ++i)
            l.ChangeItem(1 + i % 1000, 1 + i % Columns, QString::number(i));
        state.ResumeTiming();
        l.undo(10000);
        benchmark::DoNotOptimize(l.RedoLogCount());
    }
}
} // namespace

BENCHMARK(BM_FillGrid)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrainByRemovingRowOne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Undo10000Changes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
