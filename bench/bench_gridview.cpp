// Scrolling the grid control: one arrow step at a time from the top to the bottom, and a thumb
// drag across the whole track, each step drawn. The per-step cost must not depend on the number
// of rows: compare 650 with 65,000 rows.
#include "grid/List.h"
#include "grid/ui/ListControl.h"
#include "grid/ui/cmdButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

struct Fixture
{
    std::unique_ptr<List> list;
    std::unique_ptr<QWidget> window;
    ListControl *grid = nullptr;
};

// Emptied before the application goes: a widget outliving it crashes the exit.
std::map<qint32, Fixture> &fixtures()
{
    static std::map<qint32, Fixture> cache;
    return cache;
}

// A report-like grid of 14 columns with a text in every cell, shown 1000 x 700.
Fixture &fixture(qint32 rows)
{
    Fixture &f = fixtures()[rows];
    if (f.grid) return f;
    f.list = std::make_unique<List>();
    for (int c = 2; c <= 14; ++c)
        f.list->AddColumn(0, 70, QStringLiteral("Column %1").arg(c));
    f.list->AddMoreThanOneRow(rows - 1);
    f.list->DoNotRender = true;
    for (qint32 r = 1; r <= rows; ++r)
        for (int c = 1; c <= 14; ++c)
            f.list->ChangeItem(r, c, QStringLiteral("r%1 c%2").arg(r).arg(c));
    f.list->DoNotRender = false;
    f.list->ClearUndoRedo();
    f.window = std::make_unique<QWidget>();
    f.window->resize(1000, 700);
    f.grid = new ListControl(f.window.get(), f.list.get());
    f.grid->setGeometry(0, 0, 1000, 700);
    f.window->show();
    QApplication::processEvents();
    return f;
}

// Measuring the widest texts of three columns, as a shown report does for its amount columns.
void BM_FitColumns(benchmark::State &state)
{
    Fixture &f = fixture(qint32(state.range(0)));
    for (auto _ : state)
        f.grid->fitColumns({3, 4, 5});
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FitColumns)->Arg(65000)->Unit(benchmark::kMillisecond);

void mouse(QWidget *target, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses the down arrow once per step (press scrolls at once, release stops the timer) and
// draws the grid, from the top until the last row stands at the bottom.
void BM_ArrowScrollTopToBottom(benchmark::State &state)
{
    Fixture &f = fixture(qint32(state.range(0)));
    auto *down = f.grid->findChild<cmdButton *>(QStringLiteral("btnDol"));
    const qint32 end = f.grid->viewState().viewHeight() - qint32(f.grid->viewState().contentHeight());
    qint64 steps = 0;
    for (auto _ : state) {
        f.list->setScrollTop(0);
        while (f.list->scrollTop() > end) {
            mouse(down, QEvent::MouseButtonPress, QPointF(8, 8), Qt::LeftButton);
            mouse(down, QEvent::MouseButtonRelease, QPointF(8, 8), Qt::NoButton);
            f.grid->repaint();
            ++steps;
        }
    }
    state.counters["steps"] = double(steps);
    state.counters["per_step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Grabs the vertical thumb and drags it one pixel at a time down the whole track.
void BM_ThumbDragAcross(benchmark::State &state)
{
    Fixture &f = fixture(qint32(state.range(0)));
    auto *bar = f.grid->findChild<QWidget *>(QStringLiteral("PicScrV"));
    const int bottom = bar->height();
    qint64 steps = 0;
    for (auto _ : state) {
        f.list->setScrollTop(0);
        f.grid->setScrollers();
        const double grabAt = f.grid->verticalThumbTop() + 2;
        mouse(bar, QEvent::MouseButtonPress, QPointF(8, grabAt), Qt::LeftButton);
        for (int y = int(grabAt) + 1; y <= bottom; ++y) {
            mouse(bar, QEvent::MouseMove, QPointF(8, y), Qt::LeftButton);
            f.grid->repaint();
            ++steps;
        }
        mouse(bar, QEvent::MouseButtonRelease, QPointF(8, bottom), Qt::NoButton);
    }
    state.counters["steps"] = double(steps);
    state.counters["per_step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ArrowScrollTopToBottom)->Arg(650)->Arg(65000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbDragAcross)->Arg(650)->Arg(65000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixtures().clear();
    return 0;
}
