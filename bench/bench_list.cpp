#include "grid/List.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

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

// A row taken out and one put back in its place, in a grid of range(0) rows, at row 1
// (range(1) 0), in the middle (1) or at the last row (2). Neither moves the rows after it, so each
// pair costs about the same wherever it happens and however long the grid is.
void BM_RemoveAndInsertRow(benchmark::State &state)
{
    const qint32 rows = qint32(state.range(0));
    const qint32 at = state.range(1) == 0 ? 1 : state.range(1) == 1 ? rows / 2 : rows;
    List l;
    fillGrid(l, rows);
    l.ClearUndoRedo();
    const QString text = QStringLiteral("back");
    qint64 pairs = 0;
    for (auto _ : state) {
        l.RemoveItem(at, true);
        l.AddRow(text, at);
        // The journal keeps every removed row: emptied now and then, so that the figure is the
        // rows' and not that of a journal of millions of entries.
        if (++pairs % 4096 == 0) l.ClearUndoRedo();
    }
    benchmark::DoNotOptimize(l.ListCount);
}

// Every row's cells read once, in a shuffled order, as a report sorted by amount reads its grid.
void BM_ReadRowsInRandomOrder(benchmark::State &state)
{
    const qint32 rows = qint32(state.range(0));
    List l;
    fillGrid(l, rows);
    l.ClearUndoRedo();
    std::vector<qint32> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (auto _ : state) {
        qsizetype length = 0;
        for (qint32 r : order) {
            for (int c = 1; c <= 6; ++c)
                length += l.GetItem(r, c).size();
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * rows);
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
BENCHMARK(BM_DrainByRemovingRowOne)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_RemoveAndInsertRow)
    ->ArgsProduct({{10000, 160000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000);
BENCHMARK(BM_ReadRowsInRandomOrder)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo10000Changes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
