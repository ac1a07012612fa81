// Printing a transaction report page by page to a PDF printer: 100 portrait pages of a 3,300-row
// report, and the same rows on 132 landscape pages through the display-mode switch. The target is
// under 3 s for the 100 pages.
#include "grid/List.h"
#include "output/PrintLayouts.h"
#include "output/ui/SharedPrinter.h"
#include "output/ui/frmPrintTransactionOptions.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Answers every question with its default button; the printer dialog is never shown here.
class YesPrompter : public Prompter
{
public:
    Answer ask(const Message &m) override { return m.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok; }
    std::optional<QString> openFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor &) override { return std::nullopt; }
    bool choosePrinter(QPrinter &, const PrinterRequest & = {}) override { return false; }
};

// A transaction report of `rows` rows with a date, a name, amounts and a note in every row.
std::unique_ptr<List> report(qint32 rows)
{
    auto list = std::make_unique<List>();
    for (int c = 2; c <= 6; ++c)
        list->AddColumn(0, 70, QStringLiteral("C%1").arg(c));
    list->AddMoreThanOneRow(rows - 1);
    list->DoNotRender = true;
    for (qint32 r = 1; r <= rows; ++r) {
        list->ChangeItem(r, 1, QStringLiteral("3/%1/2026").arg(r % 28 + 1));
        list->ChangeItem(r, 2, QStringLiteral("Groceries %1").arg(r));
        list->ChangeItem(r, 3, r % 2 ? QStringLiteral("125.5") : QString());
        list->ChangeItem(r, 4, r % 2 ? QString() : QStringLiteral("42.25"));
        list->ChangeItem(r, 5, QString::number(10000 - r));
        list->ChangeItem(r, 6, QStringLiteral("Weekly shopping at the market, receipt %1").arg(r));
    }
    list->ClearUndoRedo();
    return list;
}

void printRun(benchmark::State &state, QPageLayout::Orientation orientation)
{
    YesPrompter prompter;
    Prompter::setInstance(&prompter);
    const QString pdf = QDir::temp().filePath(QStringLiteral("penvara-bench-print.pdf"));
    // As the printer dialog's "Print to File" leaves it, whatever printers the machine has.
    SharedPrinter::printer().setOutputFileName(pdf);
    SharedPrinter::printer().setPageOrientation(orientation);
    auto grid = report(qint32(state.range(0)));
    PrintLayouts layouts;
    frmPrintTransactionOptions panel(*grid, layouts, [] { return QStringLiteral("TRANSACTION REPORT"); });
    panel.lblPrinttransactionsreport_Click();
    for (auto _ : state)
        panel.PrintPage_Click();
    state.counters["pages"] = panel.cmbToPage->currentText().toDouble();
    state.counters["bytes"] = double(QFile(pdf).size());
    QFile::remove(pdf);
    Prompter::setInstance(nullptr);
}

void BM_PrintPortrait(benchmark::State &state)
{
    printRun(state, QPageLayout::Portrait);
}

void BM_PrintLandscape(benchmark::State &state)
{
    printRun(state, QPageLayout::Landscape);
}

} // namespace

BENCHMARK(BM_PrintPortrait)->Arg(3300)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintLandscape)->Arg(3300)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
