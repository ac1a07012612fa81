// Every report, chart, deletion and recorded transaction, end to end through the windows, at
// 10,000 to 1,000,000 transactions, with the figures the program is held to:
// - "x_floor": the action's median time over the floor of the same data file, taken in this run:
//   the file read, deciphered and its lines counted 32 bytes at a time in a fresh process, as
//   bench_datafile takes it; at 100,000 every report and chart is to stay within 10;
// - "x_save" (record and delete): the action's median time over that of one save of the data
//   grid (BM_Save), which waits for the same syncs; at 100,000 recording is to stay within 1.6
//   and deleting within 2.0;
// - "x_cold_load": the action's time over one cold load of the same data file (a load in a
//   fresh process, as bench_datafile measures it); at 100,000 every action is to stay within
//   0.4 ("x_cold_load_best" compares the fastest runs, which a busy machine disturbs least);
// - "growth" (at 1,000,000): the action's time over its time at 100,000; BM_Targets gives the
//   growth of the slowest action, to stay within 12;
// - "sync_ms" (record and delete): the time the save spends in the data file's syncs, which
//   the disk sets; "x_cold_load_no_sync" is the share without it;
// - BM_FirstReport: the first report after a fresh load of the data file ("cold", which measures
//   the data grid's columns for the report's widths) beside the same report shown again
//   ("warm"), in one run: the cold one is to stay within 2 of the warm one; both count among
//   the actions of "x_floor" and "growth";
// - BM_FirstReportFresh: the same, each run in a fresh program, so that the first report pays
//   for the memory it touches first, as it does for the user; cold within 2 of warm. In both
//   the report is picked after a user's pause on the reports window's menu (UserPauseMs), the
//   program's event loop running meanwhile, as it does for him;
// - BM_SessionPeakMemory: a fresh program that opens every report and every chart; at 1,000,000
//   its peak is to stay under 450 MiB.
// Data files are generated in a child process, so that the benchmark's heap holds only what the
// program itself made.
#include "LoadFloor.h"
#include "ProcessStatus.h"
#include "app/PenvaraProgram.h"
#include "charts/ui/frmGraph.h"
#include "grid/List.h"
#include "platform/Prompter.h"
#include "platform/SafeFile.h"
#include "records/DataGenerator.h"
#include "records/MoneyBook.h"
#include "records/ui/TransactionEntryPanel.h"
#include "records/ui/frmTransactions.h"
#include "reports/ui/frmReports.h"
#include "shell/AppFolders.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/LinkLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
constexpr int Reference = 100000; // the size the growth is taken from
constexpr int Largest = 1000000;

QString g_self;
// The mean time, share of a cold load and median time of every action at every size, for
// BM_Targets and the ratios between actions. A benchmark runs a few times before its reported
// run; the last run stays.
struct Figure
{
    double seconds = 0;
    double share = 0;
    double median = 0;
};
std::map<int, std::map<std::string, Figure>> g_figures;

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString dataFile(int transactions)
{
    static std::map<int, QString> files;
    if (auto it = files.find(transactions); it != files.end()) return it->second;
    const QString path = workDir().filePath(QStringLiteral("gen%1.pnvr").arg(transactions));
    QProcess child;
    child.start(g_self, {QStringLiteral("--generate"), QString::number(transactions), path});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) qFatal("cannot generate a data file");
    return files.emplace(transactions, path).first->second;
}

QByteArray runChild(const QStringList &arguments)
{
    QProcess child;
    child.start(g_self, arguments);
    if (!child.waitForFinished(1200000) || child.exitCode() != 0) return {};
    return child.readAllStandardOutput().trimmed();
}

struct Seconds
{
    double mean = 0;
    double best = 0; // the fastest run: what a quiet machine gives
};

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The floor of the data file of `transactions`: the median of five, each in a fresh process.
double floorSeconds(int transactions)
{
    static std::map<int, double> floors;
    if (auto it = floors.find(transactions); it != floors.end()) return it->second;
    const QString file = dataFile(transactions);
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const QByteArray out = runChild({QStringLiteral("--split-once"), file});
        if (out.isEmpty()) qFatal("the floor's process failed");
        runs.push_back(out.split(' ').value(0).toDouble() / 1e9);
    }
    return floors.emplace(transactions, median(runs)).first->second;
}

// Five cold loads, each in a fresh process.
Seconds coldLoad(int transactions)
{
    static std::map<int, Seconds> loads;
    if (auto it = loads.find(transactions); it != loads.end()) return it->second;
    const QString file = dataFile(transactions);
    Seconds load;
    constexpr int Runs = 5;
    for (int i = 0; i < Runs; ++i) {
        const QByteArray out = runChild({QStringLiteral("--load-once"), file});
        if (out.isEmpty()) qFatal("the loading process failed");
        const double seconds = out.toDouble() / 1e9;
        load.mean += seconds / Runs;
        load.best = i == 0 ? seconds : std::min(load.best, seconds);
    }
    return loads.emplace(transactions, load).first->second;
}

// Answers every question with Yes, every message with its default and every dialog with a
// cancel: nothing waits, and a deletion goes ahead.
class BenchPrompter : public Prompter
{
public:
    Answer ask(const Message &message) override
    {
        if (message.buttons == Buttons::YesNo || message.buttons == Buttons::YesNoCancel) return Answer::Yes;
        return message.defaultAnswer.value_or(Answer::Ok);
    }
    std::optional<QString> openFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor &) override { return std::nullopt; }
    bool choosePrinter(QPrinter &, const PrinterRequest & = {}) override { return false; }
};

// The program with a generated data file of `transactions` transactions, loaded into the data
// grid as at start-up, and the reports window on the screen showing its menu.
struct Program
{
    QTemporaryDir home;
    BenchPrompter prompter;
    std::unique_ptr<PenvaraProgram> app;
    int transactions = 0;

    Program(int n, const QString &source) : transactions(n)
    {
        qputenv("PENVARA_HOME", home.path().toUtf8());
        app = std::make_unique<PenvaraProgram>(&prompter, [](int) {});
        AppFolders::CreateAppFolders();
        QFile::remove(ProgramFolder::dataFile()); // the folders come with an empty one
        if (!QFile::copy(source, ProgramFolder::dataFile())) qFatal("cannot copy the data file");
        if (app->dataGrid().OpenFile(ProgramFolder::dataFile()) != ListLoadResult::Loaded)
            qFatal("cannot load the data file");
        app->reports()->show();
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Program> g_program;

Program &program(int n)
{
    if (!g_program || g_program->transactions != n) {
        g_program.reset();
        g_program = std::make_unique<Program>(n, dataFile(n));
    }
    return *g_program;
}

using Action = std::function<void(PenvaraProgram &)>;

// The least time a user takes from seeing the reports window's menu to clicking one of its
// entries. The program's event loop runs meanwhile, as it does for him.
constexpr int UserPauseMs = 250;
void userPause(int ms = UserPauseMs)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The date-range report from its menu entry, over the days from `from` to `to`.
void dateRange(PenvaraProgram &app, const QString &from, const QString &to)
{
    frmReports &r = *app.reports();
    r.lbltransactionsperdate_Click();
    r.findChild<QLabel *>(QStringLiteral("lbldatefrom"))->setText(from);
    r.findChild<QLabel *>(QStringLiteral("lbldateto"))->setText(to);
    r.setkeyboard_Click();
}

// The reports of the menu, each from its menu entry, shown and painted, then back to the menu.
const std::vector<std::pair<const char *, Action>> &reportActions()
{
    static const std::vector<std::pair<const char *, Action>> actions = {
        {"EnteringOrder", [](PenvaraProgram &a) { a.reports()->lbltransactions_Click(); }},
        {"LastOnTop", [](PenvaraProgram &a) { a.reports()->lbltransactionsfirstlast_Click(); }},
        {"IncomeDescending", [](PenvaraProgram &a) { a.reports()->lbltransactionsperincome_Click(); }},
        {"ExpenseDescending", [](PenvaraProgram &a) { a.reports()->lbltransactionsperexpense_Click(); }},
        {"BalanceDescending", [](PenvaraProgram &a) { a.reports()->lbltransactionsperbalance_Click(); }},
        {"IncomeRanking", [](PenvaraProgram &a) { a.reports()->lblIncomeReport_Click(); }},
        {"ExpenseRanking", [](PenvaraProgram &a) { a.reports()->lblExpenseReport_Click(); }},
        {"SingleName",
         [](PenvaraProgram &a) {
             frmReports &r = *a.reports();
             r.lbltransactionsper1expense_Click();
             r.findChild<QListWidget *>(QStringLiteral("Lista"))->setCurrentRow(0);
             r.showfilter_Click();
         }},
        // Every transaction at every size: the generated log's dates run on for centuries.
        {"DateRange",
         [](PenvaraProgram &a) { dateRange(a, QStringLiteral("1/1/2000"), QStringLiteral("12/31/9999")); }},
        {"BalancePanel", [](PenvaraProgram &a) { a.reports()->lblbalancereport_Click(); }},
        // One month: every date is still read, but only a few rows are listed.
        {"DateRangeNarrow",
         [](PenvaraProgram &a) { dateRange(a, QStringLiteral("3/1/2016"), QStringLiteral("3/31/2016")); }},
    };
    return actions;
}

// A chart picked from the charts window's list, built from its report and drawn.
void pickChart(PenvaraProgram &app, int index)
{
    frmGraph &graph = *app.graph();
    if (!graph.isVisible()) app.reports()->lblGraph_Click();
    graph.ChartName->setCurrentIndex(index);
    emit graph.ChartName->activated(index);
}

// The time spent in the data file's two syncs (the data's and the folder's), which a save
// waits for whatever the program does. They are measured around the system's own calls, which
// still run: the figures with them are the ones the targets hold to.
qint64 g_syncNanoseconds = 0;

template <int (*Sync)(int)> int timedSync(int fd)
{
    QElapsedTimer timer;
    timer.start();
    const int result = Sync(fd);
    g_syncNanoseconds += timer.nsecsElapsed();
    return result;
}

struct SyncTiming
{
    SyncTiming()
    {
        SafeFile::setSyncFunction(timedSync<::fdatasync>);
        SafeFile::setFolderSyncFunction(timedSync<::fsync>);
    }
    ~SyncTiming()
    {
        SafeFile::setSyncFunction(nullptr);
        SafeFile::setFolderSyncFunction(nullptr);
    }
};

// The report grid made to hold a report none of whose rows stands where the next report puts
// its rows, as after another report of the same size: each run then builds every row, rather
// than keeping the rows of the same report shown a moment ago.
void unlikeLastReport(PenvaraProgram &app)
{
    app.reports()->List1->RemoveItem(1, true);
}

// Times each run of `action`; `settle` runs after each, untimed.
void timeAction(benchmark::State &state, const char *name, const std::function<void()> &action,
                const std::function<void()> &settle = {})
{
    const int n = int(state.range(0));
    const Seconds cold = coldLoad(n);
    const double floor = floorSeconds(n);
    Seconds run;
    std::vector<double> runs;
    double synced = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        const qint64 syncedBefore = g_syncNanoseconds;
        timer.start();
        action();
        QCoreApplication::processEvents();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        runs.push_back(seconds);
        run.mean += seconds;
        run.best = run.best == 0 ? seconds : std::min(run.best, seconds);
        synced += double(g_syncNanoseconds - syncedBefore) / 1e9;
        if (settle) settle();
    }
    run.mean /= double(state.iterations());
    synced /= double(state.iterations());
    state.counters["cold_load_ms"] = cold.mean * 1000.0;
    state.counters["x_cold_load"] = run.mean / cold.mean;
    state.counters["x_cold_load_best"] = run.best / cold.best;
    const double middle = median(runs);
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["x_floor"] = middle / floor;
    if (g_figures[n].count("Save") && std::string(name) != "Save")
        state.counters["x_save"] = middle / g_figures[n]["Save"].median;
    if (synced > 0) {
        state.counters["sync_ms"] = synced * 1000.0;
        state.counters["x_cold_load_no_sync"] = (run.mean - synced) / cold.mean;
    }
    g_figures[n][name] = {run.mean, run.mean / cold.mean, middle};
    if (n == Largest && g_figures[Reference].count(name))
        state.counters["growth"] = run.mean / g_figures[Reference][name].seconds;
    state.SetComplexityN(n);
}

void BM_Report(benchmark::State &state)
{
    const auto &[name, action] = reportActions()[size_t(state.range(1))];
    state.SetLabel(name);
    PenvaraProgram &app = *program(int(state.range(0))).app;
    timeAction(
        state, name, [&] { action(app); },
        [&] {
            app.reports()->Reports_Click();
            unlikeLastReport(app);
        });
}

// "<prefix>_min_ms", "_median_ms" and "_max_ms" of `runs`, given in seconds.
void countSpread(benchmark::State &state, const std::string &prefix, const std::vector<double> &runs)
{
    const auto [least, most] = std::minmax_element(runs.begin(), runs.end());
    state.counters[prefix + "_min_ms"] = *least * 1000.0;
    state.counters[prefix + "_median_ms"] = median(runs) * 1000.0;
    state.counters[prefix + "_max_ms"] = *most * 1000.0;
}

// The first report after the data grid was loaded from the data file, untimed, beside the same
// report shown once more: min, median and max of each, in milliseconds.
void BM_FirstReport(benchmark::State &state)
{
    const int n = int(state.range(0));
    const auto &[name, action] = reportActions()[size_t(state.range(1))];
    state.SetLabel(name);
    PenvaraProgram &app = *program(n).app;
    const double floor = floorSeconds(n);
    std::vector<double> cold;
    std::vector<double> warm;
    auto timed = [&] {
        QElapsedTimer timer;
        timer.start();
        action(app);
        QCoreApplication::processEvents();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        app.reports()->Reports_Click();
        unlikeLastReport(app);
        return seconds;
    };
    for (auto _ : state) {
        // As at start-up, the report grid holds no rows of a grid loaded before.
        app.reports()->List1->ClearEntireList();
        if (app.dataGrid().OpenFile(ProgramFolder::dataFile()) != ListLoadResult::Loaded)
            qFatal("cannot load the data file");
        // The user comes to the reports window after the load, and reads its menu.
        app.reports()->hide();
        app.reports()->show();
        userPause();
        cold.push_back(timed());
        userPause();
        warm.push_back(timed());
        state.SetIterationTime(cold.back());
    }
    countSpread(state, "cold", cold);
    countSpread(state, "warm", warm);
    state.counters["cold_x_warm"] = median(cold) / median(warm);
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["cold_x_floor"] = median(cold) / floor;
    state.counters["warm_x_floor"] = median(warm) / floor;
    for (const auto &[suffix, runs] : {std::pair{"Cold", &cold}, std::pair{"Warm", &warm}}) {
        const std::string figure = std::string(name) + suffix;
        double mean = 0;
        for (const double seconds : *runs)
            mean += seconds / double(runs->size());
        g_figures[n][figure] = {mean, mean / coldLoad(n).mean, median(*runs)};
        if (n == Largest && g_figures[Reference].count(figure))
            state.counters[std::string("growth_") + suffix] = mean / g_figures[Reference][figure].seconds;
    }
}

// The first report in a fresh program beside the same report shown again, as the user meets
// them: each run is a child process that loads the data file into the data grid, as at start-up,
// shows the report from its menu entry and then shows it once more (firstReportOnce). Unlike
// BM_FirstReport, the first report pays for every page of memory it touches for the first time.
// Min, median and max of each, in milliseconds; "cold_x_warm" is the median of the runs' own
// ratios, which holds better on a busy machine than a ratio of medians.
void BM_FirstReportFresh(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int kind = int(state.range(1));
    state.SetLabel(reportActions()[size_t(kind)].first);
    const QString file = dataFile(n);
    std::vector<double> cold;
    std::vector<double> warm;
    std::vector<double> ratio;
    for (auto _ : state) {
        const QList<QByteArray> out =
            runChild({QStringLiteral("--first-report"), file, QString::number(kind)}).split(' ');
        if (out.size() != 2) {
            state.SkipWithError("the report's process failed");
            return;
        }
        cold.push_back(out[0].toDouble() / 1e9);
        warm.push_back(out[1].toDouble() / 1e9);
        ratio.push_back(cold.back() / warm.back());
        state.SetIterationTime(cold.back());
    }
    countSpread(state, "cold", cold);
    countSpread(state, "warm", warm);
    const auto [least, most] = std::minmax_element(ratio.begin(), ratio.end());
    state.counters["cold_x_warm_min"] = *least;
    state.counters["cold_x_warm"] = median(ratio);
    state.counters["cold_x_warm_max"] = *most;
}

// The four charts of the charts window, each picked from its list.
void BM_Chart(benchmark::State &state)
{
    const int index = int(state.range(1));
    static const char *const names[] = {"IncomeChart", "ExpenseChart", "IncomeTransactionsChart",
                                        "ExpenseTransactionsChart"};
    state.SetLabel(names[index]);
    PenvaraProgram &app = *program(int(state.range(0))).app;
    if (!app.graph()->isVisible()) app.reports()->lblGraph_Click();
    timeAction(
        state, names[index], [&] { pickChart(app, index); }, [&] { unlikeLastReport(app); });
    app.graph()->closefilter_Click();
}

// One save of the data grid as it stands, through the same writer as every money action: what
// recording and deleting are measured against. Syncs as in BM_RecordTransaction.
void BM_Save(benchmark::State &state)
{
    const SyncTiming syncs;
    PenvaraProgram &app = *program(int(state.range(0))).app;
    const MoneyBook book(app.dataGrid(), ProgramFolder::dataFile());
    timeAction(state, "Save", [&] {
        if (!book.save(book.mark())) qFatal("the data file could not be written");
    });
}

// An expense recorded in the transactions window: the data grid changed and the data file saved.
// "sync_ms" is the part of the time spent in the syncs, "x_cold_load_no_sync" the share without it.
void BM_RecordTransaction(benchmark::State &state)
{
    const SyncTiming syncs;
    PenvaraProgram &app = *program(int(state.range(0))).app;
    frmTransactions &window = *app.transactions();
    window.show();
    TransactionEntryPanel &entry = *window.entry();
    entry.createexpense_Click();
    auto *names = window.findChild<QListWidget *>(QStringLiteral("List1"));
    auto *value = window.findChild<QLineEdit *>(QStringLiteral("TransactionValue"));
    names->setCurrentRow(0);
    entry.List1_Click();
    timeAction(state, "RecordTransaction", [&] {
        value->setText(QStringLiteral("12.50"));
        entry.lblSave_Click();
    });
    entry.lblCancel_Click();
    window.hide();
}

// A transaction deleted from the entering-order report: the data grid changed, the data file
// saved and the report shown again. Syncs as in BM_RecordTransaction.
void BM_DeleteTransaction(benchmark::State &state)
{
    const SyncTiming syncs;
    PenvaraProgram &app = *program(int(state.range(0))).app;
    frmReports &reports = *app.reports();
    reports.Run3rdreport();
    qint32 row = 1;
    timeAction(state, "DeleteTransaction", [&] {
        // The user picks the row; only a transaction row is deleted.
        while (reports.List1->GetItem(row, 2).isEmpty() || reports.List1->GetItem(row, 2) == "Adjustment")
            ++row;
        reports.List1->iSelected = row;
        reports.imgDeleteTransaction_Click();
    });
    reports.Reports_Click();
}

// A session of the program in a child process: every report and every chart opened once.
void BM_SessionPeakMemory(benchmark::State &state)
{
    const QString file = dataFile(int(state.range(0)));
    double peak = 0;
    double loaded = 0;
    for (auto _ : state) {
        const QList<QByteArray> out = runChild({QStringLiteral("--session"), file}).split(' ');
        if (out.size() != 2) {
            state.SkipWithError("the session failed");
            return;
        }
        peak = std::max(peak, out[0].toDouble());
        loaded = std::max(loaded, out[1].toDouble());
    }
    state.counters["peak_MiB"] = peak;
    // The program with its data grid, before the first report.
    state.counters["loaded_MiB"] = loaded;
}

// The targets at a glance, from the actions measured before it: the highest share of a cold
// load at 100,000, and how much the slowest action at 1,000,000 takes over the slowest at
// 100,000.
void BM_Targets(benchmark::State &state)
{
    for (auto _ : state) {
    }
    auto slowest = [](int n) {
        double most = 0;
        for (const auto &[name, figure] : g_figures[n])
            most = std::max(most, figure.seconds);
        return most;
    };
    double share = 0;
    for (const auto &[name, figure] : g_figures[Reference])
        share = std::max(share, figure.share);
    state.counters["worst_x_cold_load_100k"] = share;
    // Reports and charts over the floor; recording and deleting over one save.
    double overFloor = 0;
    std::string worst;
    for (const auto &[name, figure] : g_figures[Reference]) {
        if (name == "Save" || name == "RecordTransaction" || name == "DeleteTransaction") continue;
        if (figure.median > overFloor) {
            overFloor = figure.median;
            worst = name;
        }
    }
    if (floorSeconds(Reference) > 0)
        state.counters["worst_x_floor_100k"] = overFloor / floorSeconds(Reference);
    state.SetLabel("slowest report or chart at 100k: " + worst);
    if (const double save = g_figures[Reference]["Save"].median; save > 0) {
        state.counters["record_x_save_100k"] = g_figures[Reference]["RecordTransaction"].median / save;
        state.counters["delete_x_save_100k"] = g_figures[Reference]["DeleteTransaction"].median / save;
    }
    double coldOverWarm = 0;
    for (const int size : {Reference, Largest}) {
        for (const auto &[name, figure] : g_figures[size]) {
            if (name.size() <= 4 || name.compare(name.size() - 4, 4, "Cold") != 0) continue;
            const std::string warm = name.substr(0, name.size() - 4) + "Warm";
            if (g_figures[size].count(warm) && g_figures[size][warm].median > 0)
                coldOverWarm = std::max(coldOverWarm, figure.median / g_figures[size][warm].median);
        }
    }
    if (coldOverWarm > 0) state.counters["worst_cold_x_warm"] = coldOverWarm;
    state.counters["slowest_100k_ms"] = slowest(Reference) * 1000.0;
    state.counters["slowest_1M_ms"] = slowest(Largest) * 1000.0;
    if (slowest(Reference) > 0 && slowest(Largest) > 0)
        state.counters["slowest_growth"] = slowest(Largest) / slowest(Reference);
}

void eachSize(benchmark::internal::Benchmark *b, int kinds)
{
    for (int n : {10000, Reference, Largest})
        for (int k = 0; k < kinds; ++k)
            b->Args({n, k});
    b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
}

BENCHMARK(BM_Report)->Apply([](benchmark::internal::Benchmark *b) { eachSize(b, 11); });
// The entering order shows every row; the narrow date range few of them, so that its first
// showing is mostly the measuring of the data grid's columns.
BENCHMARK(BM_FirstReport)->Apply([](benchmark::internal::Benchmark *b) {
    for (int n : {10000, Reference, Largest})
        for (int k : {0, 10})
            b->Args({n, k});
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
});
BENCHMARK(BM_FirstReportFresh)->Apply([](benchmark::internal::Benchmark *b) {
    for (int n : {Reference, Largest})
        for (int k : {0, 8, 10})
            b->Args({n, k});
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
});
BENCHMARK(BM_Chart)->Apply([](benchmark::internal::Benchmark *b) { eachSize(b, 4); });
BENCHMARK(BM_Save)->Apply([](benchmark::internal::Benchmark *b) { eachSize(b, 1); });
BENCHMARK(BM_RecordTransaction)->Apply([](benchmark::internal::Benchmark *b) { eachSize(b, 1); });
BENCHMARK(BM_DeleteTransaction)->Apply([](benchmark::internal::Benchmark *b) { eachSize(b, 1); });
BENCHMARK(BM_Targets)->Iterations(1);
BENCHMARK(BM_SessionPeakMemory)->Arg(Reference)->Arg(Largest)->Iterations(1)->Unit(benchmark::kMillisecond);

// Children.

int loadOnce(const char *file)
{
    List grid;
    QElapsedTimer timer;
    timer.start();
    if (grid.OpenFile(QString::fromLocal8Bit(file)) != ListLoadResult::Loaded) return 1;
    std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed()));
    return 0;
}

// A fresh program with the data file `argv[2]` loaded, report `argv[3]` of reportActions()
// shown, back to the menu, and the same report shown again, each timed with the events it
// leaves and picked after a pause of `argv[4]` ms (UserPauseMs when not given) on the menu;
// prints "<first ns> <again ns>". The second showing builds every row again, as
// BM_FirstReport's warm one does. Under a real display (QT_QPA_PLATFORM=xcb) the report window
// is on the screen throughout.
int firstReportOnce(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    const int kind = std::atoi(argv[3]);
    const int pause = argc > 4 ? std::atoi(argv[4]) : UserPauseMs;
    if (kind < 0 || size_t(kind) >= reportActions().size()) return 1;
    Program program(0, QString::fromLocal8Bit(argv[2]));
    PenvaraProgram &app = *program.app;
    const Action &action = reportActions()[size_t(kind)].second;
    auto timed = [&] {
        QElapsedTimer timer;
        timer.start();
        action(app);
        QCoreApplication::processEvents();
        return timer.nsecsElapsed();
    };
    userPause(pause);
    const qint64 first = timed();
    app.reports()->Reports_Click();
    unlikeLastReport(app);
    userPause(pause);
    const qint64 again = timed();
    std::printf("%lld %lld\n", static_cast<long long>(first), static_cast<long long>(again));
    return 0;
}

int session(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    Program program(0, QString::fromLocal8Bit(argv[2]));
    PenvaraProgram &app = *program.app;
    const double loaded = statusMiB("VmHWM:");
    for (const auto &[name, action] : reportActions()) {
        action(app);
        QCoreApplication::processEvents();
        app.reports()->Reports_Click();
    }
    for (int chart = 0; chart < 4; ++chart) {
        pickChart(app, chart);
        QCoreApplication::processEvents();
    }
    std::printf("%.1f %.1f\n", statusMiB("VmHWM:"), loaded);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("TZ", "UTC");
    if (argc == 4 && std::strcmp(argv[1], "--generate") == 0)
        return DataGenerator::write(QString::fromLocal8Bit(argv[3]), std::atoi(argv[2]), false) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--load-once") == 0) return loadOnce(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--split-once") == 0) return loadFloorOnce(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--session") == 0) return session(argc, argv);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--first-report") == 0)
        return firstReportOnce(argc, argv);
    g_self = QString::fromLocal8Bit(argv[0]);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_program.reset();
    return 0;
}
