#include "charts/ChartBuilder.h"
#include "charts/ChartLook.h"
#include "charts/ChartModel.h"
#include "charts/ChartPainter.h"
#include "grid/List.h"
#include "records/DataGenerator.h"
#include "records/MoneyTables.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportLoad.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
const QSize Screen(1280, 800);
const QDateTime Moment(QDate(2026, 3, 14), QTime(9, 30));

// A generated data file of `transactions` transactions, written once.
QString dataFile(int transactions)
{
    static QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/%1.pnvr").arg(transactions);
    if (!QFile::exists(file) && !DataGenerator::write(file, transactions, false))
        qFatal("cannot write %s", qPrintable(file));
    return file;
}

// What "Income Transactions" does: the data file loaded and checked, the income transactions
// ranked into the report grid, the chart built from it and drawn full screen.
void buildChart(List &file, List &report, int transactions, ChartModel &chart)
{
    if (ReportLoad::load(file, dataFile(transactions))) qFatal("no data file");
    ReportBuilder::fill(report,
                        ReportBuilder::descending(file, MoneyTables::LogIncome, ReportBuilder::AmountStart));
    if (ChartBuilder::build(report, ChartBuilder::Kind::IncomeTransactions, Moment, chart) !=
        ChartBuilder::Result::Built)
        qFatal("no chart");
    ChartLook(chart).restoreDefaults();
}

ChartModel builtChart(int transactions)
{
    List file, report;
    file.DoNotRender = report.DoNotRender = true;
    ChartModel chart;
    buildChart(file, report, transactions, chart);
    return chart;
}

void BM_BuildAndDrawChart(benchmark::State &state)
{
    const int transactions = int(state.range(0));
    dataFile(transactions);
    QImage image(Screen, QImage::Format_RGB32);
    for (auto _ : state) {
        List file, report;
        file.DoNotRender = report.DoNotRender = true;
        ChartModel chart;
        buildChart(file, report, transactions, chart);
        QPainter p(&image);
        ChartPainter::paint(p, QRectF(QPointF(0, 0), QSizeF(Screen)), chart);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BuildAndDrawChart)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The "Others" column alone: every income transaction from row 10 on summed, the report's
// rows taken in the order the ranking left them.
void BM_OthersSum(benchmark::State &state)
{
    const int transactions = int(state.range(0));
    List file, report;
    file.DoNotRender = report.DoNotRender = true;
    if (ReportLoad::load(file, dataFile(transactions))) qFatal("no data file");
    ReportBuilder::fill(report,
                        ReportBuilder::descending(file, MoneyTables::LogIncome, ReportBuilder::AmountStart));
    const int value = ChartBuilder::definition(ChartBuilder::Kind::IncomeTransactions).valueColumn;
    for (auto _ : state)
        benchmark::DoNotOptimize(ChartBuilder::othersSum(report, value));
}
BENCHMARK(BM_OthersSum)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A press of a rotate button: the 3-D chart drawn again at 1280 x 800.
void BM_RedrawOnRotate(benchmark::State &state)
{
    ChartModel chart = builtChart(1000);
    ChartLook look(chart);
    look.chooseType(state.range(0) ? ChartLook::Item::TreeDStep : ChartLook::Item::TreeDBar);
    QImage image(Screen, QImage::Format_RGB32);
    for (auto _ : state) {
        look.rotateRight();
        QPainter p(&image);
        ChartPainter::paint(p, QRectF(QPointF(0, 0), QSizeF(Screen)), chart);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RedrawOnRotate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A pan moves the chart's container; the chart is drawn again where it now stands.
void BM_RedrawOnPan(benchmark::State &state)
{
    ChartModel chart = builtChart(1000);
    ChartLook look(chart);
    if (state.range(0)) look.chooseType(ChartLook::Item::TwoDPie);
    QImage image(Screen, QImage::Format_RGB32);
    int v = 0;
    for (auto _ : state) {
        look.setVScroll(v = (v + 1) % 10);
        QPainter p(&image);
        ChartPainter::paint(p, QRectF(QPointF(0, 0), QSizeF(Screen)), chart);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RedrawOnPan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
