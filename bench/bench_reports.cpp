#include "app/PenvaraProgram.h"
#include "grid/List.h"
#include "platform/Prompter.h"
#include "records/DataGenerator.h"
#include "reports/ui/frmReports.h"
#include "shell/AppFolders.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/LinkLabel.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>
#include <memory>

namespace {
// Answers every message with its default and every dialog with a cancel: nothing waits.
class SilentPrompter : public Prompter
{
public:
    Answer ask(const Message &message) override { return message.defaultAnswer.value_or(Answer::Ok); }
    std::optional<QString> openFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor &) override { return std::nullopt; }
    bool choosePrinter(QPrinter &) override { return false; }
};

// The program with a generated data file of `transactions` transactions, loaded into the data
// grid as at start-up, and the reports window on the screen showing its menu.
struct Program
{
    QTemporaryDir home;
    SilentPrompter prompter;
    std::unique_ptr<PenvaraProgram> app;
    int transactions = 0;

    explicit Program(int n) : transactions(n)
    {
        qputenv("PENVARA_HOME", home.path().toUtf8());
        app = std::make_unique<PenvaraProgram>(&prompter, [](int) {});
        AppFolders::CreateAppFolders();
        if (!DataGenerator::write(ProgramFolder::dataFile(), n, false)) qFatal("cannot write the data file");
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
        g_program = std::make_unique<Program>(n);
    }
    return *g_program;
}

void setPeakMemory(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

// One report from the menu, end to end: the data file loaded again, the report built, shown in
// the report grid and painted; then back to the menu.
void runReport(benchmark::State &state, const std::function<void(frmReports &)> &build)
{
    frmReports &reports = *program(int(state.range(0))).app->reports();
    for (auto _ : state) {
        build(reports);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(reports.List1->ListCount);
        reports.Reports_Click();
    }
    state.SetComplexityN(state.range(0));
    setPeakMemory(state);
}

void BM_EnteringOrder(benchmark::State &state)
{
    runReport(state, [](frmReports &r) { r.lbltransactions_Click(); });
}

void BM_LastOnTop(benchmark::State &state)
{
    runReport(state, [](frmReports &r) { r.lbltransactionsfirstlast_Click(); });
}

void BM_IncomeDescending(benchmark::State &state)
{
    runReport(state, [](frmReports &r) { r.lbltransactionsperincome_Click(); });
}

void BM_ExpenseDescending(benchmark::State &state)
{
    runReport(state, [](frmReports &r) { r.lbltransactionsperexpense_Click(); });
}

void BM_BalanceDescending(benchmark::State &state)
{
    runReport(state, [](frmReports &r) { r.lbltransactionsperbalance_Click(); });
}

void BM_IncomeRanking(benchmark::State &state)
{
    runReport(state, [](frmReports &r) { r.lblIncomeReport_Click(); });
}

void BM_ExpenseRanking(benchmark::State &state)
{
    runReport(state, [](frmReports &r) { r.lblExpenseReport_Click(); });
}

void BM_SingleName(benchmark::State &state)
{
    runReport(state, [](frmReports &r) {
        r.lbltransactionsper1expense_Click();
        r.Lista->setCurrentRow(0);
        r.showfilter_Click();
    });
}

void BM_DateRange(benchmark::State &state)
{
    runReport(state, [](frmReports &r) {
        r.lbltransactionsperdate_Click();
        r.lbldatefrom->setText(QStringLiteral("1/1/2000"));
        r.lbldateto->setText(QStringLiteral("12/31/2100"));
        r.setkeyboard_Click();
    });
}

void BM_BalancePanel(benchmark::State &state)
{
    runReport(state, [](frmReports &r) { r.lblbalancereport_Click(); });
}

#define REPORT_BENCH(name)                                                                                   \
    BENCHMARK(name)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN)
REPORT_BENCH(BM_EnteringOrder);
REPORT_BENCH(BM_LastOnTop);
REPORT_BENCH(BM_IncomeDescending);
REPORT_BENCH(BM_ExpenseDescending);
REPORT_BENCH(BM_BalanceDescending);
REPORT_BENCH(BM_IncomeRanking);
REPORT_BENCH(BM_ExpenseRanking);
REPORT_BENCH(BM_SingleName);
REPORT_BENCH(BM_DateRange);
REPORT_BENCH(BM_BalancePanel);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("TZ", "UTC");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_program.reset();
    return 0;
}
