#include "grid/List.h"
#include "records/AmountText.h"
#include "records/DataGenerator.h"
#include "records/MoneyBook.h"
#include "records/MoneyTables.h"
#include "records/TransactionDeletion.h"
#include "records/TransactionEntry.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportLoad.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

// Recording and deleting, each against one save of the same data grid ("x_save"), which
// BM_Save measures before them: at 100,000 transactions recording is to stay within 1.6 saves
// and deleting within 2.0.
namespace {

// A generated data grid of `transactions` transactions, saved to a data file of its own, as the
// program holds it after start-up.
struct Book
{
    QTemporaryDir dir;
    List grid;
    std::unique_ptr<MoneyBook> book;

    explicit Book(int transactions)
    {
        grid.DoNotRender = true;
        DataGenerator::fill(grid, transactions);
        const QString file = dir.path() + QStringLiteral("/0.pnvr");
        if (!grid.SaveFileAs(file, true)) qFatal("cannot write %s", qPrintable(file));
        grid.ClearUndoRedo();
        book = std::make_unique<MoneyBook>(grid, file);
    }
};

// The mean time of one save of the data grid at each size.
std::map<int64_t, double> g_saveSeconds;

// Times the state's loop from its first run to its last; `body` runs once a run.
template <class F> void timedRuns(benchmark::State &state, F &&body)
{
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        body();
    const double seconds =
        double(timer.nsecsElapsed()) / 1e9 / double(std::max<int64_t>(state.iterations(), 1));
    if (const auto it = g_saveSeconds.find(state.range(0)); it != g_saveSeconds.end() && it->second > 0)
        state.counters["x_save"] = seconds / it->second;
    state.SetComplexityN(state.range(0));
}

// The data grid saved as it stands, through the same writer as every money action.
void BM_Save(benchmark::State &state)
{
    Book data(int(state.range(0)));
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        if (!data.book->save(data.book->mark())) state.SkipWithError("save failed");
    }
    g_saveSeconds[state.range(0)] =
        double(timer.nsecsElapsed()) / 1e9 / double(std::max<int64_t>(state.iterations(), 1));
    state.SetComplexityN(state.range(0));
}

void BM_RecordTransaction(benchmark::State &state)
{
    Book data(int(state.range(0)));
    TransactionEntry::Request request;
    request.kind = EntryKind::Expense;
    request.name = QStringLiteral("Groceries");
    request.amountText = QStringLiteral("12.50");
    request.date = AmountText::fromDate(QDate(2026, 3, 15));
    request.note = QStringLiteral("lunch");
    timedRuns(state, [&] {
        const TransactionEntry::Result result = TransactionEntry::record(*data.book, request);
        if (!result.saved) state.SkipWithError("save failed");
    });
}

// The window's whole deletion: the row taken out, the data file saved, and the entering-order
// report rebuilt from the data grid in memory. The data grid is not read back from the file it
// has just written: it is what that load would give (the round trip is exact).
void BM_DeleteTransaction(benchmark::State &state)
{
    Book data(int(state.range(0)));
    // The report is on show already when the user deletes from it.
    List report;
    List work;
    if (ReportLoad::load(work, data.book->dataFile())) state.SkipWithError("report failed");
    ReportBuilder::fill(report, ReportBuilder::enteringOrder(work));
    qint32 row = 1;
    timedRuns(state, [&] {
        const int mark = data.book->mark();
        TransactionDeletion::deleteOne(data.grid, row);
        if (!data.book->save(mark)) state.SkipWithError("save failed");
        data.book->settle();
        ReportBuilder::fill(report, ReportBuilder::enteringOrder(data.grid));
        row += 2;
    });
}

// The deletion alone as the data side does it: the row taken out, saved, settled. What the
// report costs on top depends on how the reports window rebuilds it.
void BM_DeleteTransactionDataOnly(benchmark::State &state)
{
    Book data(int(state.range(0)));
    qint32 row = 1;
    timedRuns(state, [&] {
        const int mark = data.book->mark();
        TransactionDeletion::deleteOne(data.grid, row);
        if (!data.book->save(mark)) state.SkipWithError("save failed");
        data.book->settle();
        row += 2;
    });
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Complexity(benchmark::oN);
    b->Unit(benchmark::kMillisecond)->MinTime(2);
}

BENCHMARK(BM_Save)->Apply(sizes);
BENCHMARK(BM_RecordTransaction)->Apply(sizes);
BENCHMARK(BM_DeleteTransaction)->Apply(sizes);
BENCHMARK(BM_DeleteTransactionDataOnly)->Apply(sizes);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
