/*
 * Times three paths of a generated six-column report: writing its plain form to a report file,
 * reading that file back and loading it into two grids, and exporting it as a workbook. fillReport
 * builds the grid each benchmark uses, and each benchmark works in a temporary folder of its own
 * that is removed when it returns.
 */
#include "grid/List.h"
#include "output/ReportFile.h"
#include "output/WorkbookWriter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// A transaction report as the reports window shows it: six columns, every cell filled.
void fillReport(List &l, int rows)
{
    // Adds columns only until ColumnCount reaches six; a grid that already has six or more keeps
    // what it has.
    while (l.ColumnCount < 6)
        l.AddColumn(0, 60);
    l.AddMoreThanOneRow(rows - 1);
    const QString note = QStringLiteral("Groceries at the corner shop");
    for (int r = 1; r <= rows; ++r) {
        l.setCellTextQuietly(r, 1, QStringLiteral("3/%1/2026").arg(r % 28 + 1));
        l.setCellTextQuietly(r, 2, QStringLiteral("Salary"));
        // Amounts vary with the row: for r = 200, 200 * 31 % 5000 = 1200, so the cell reads
        // "1200.25".
        l.setCellTextQuietly(r, 3, QString::number(r * 31 % 5000) + QStringLiteral(".25"));
        l.setCellTextQuietly(r, 4, QString::number(r % 700));
        l.setCellTextQuietly(r, 5, QString::number(r * 17));
        l.setCellTextQuietly(r, 6, note);
    }
}

void BM_SaveReportFile(benchmark::State &state)
{
    QTemporaryDir dir;
    // The save looks for the data file below the program folder.
    qputenv("PENVARA_HOME", dir.path().toUtf8());
    const QString path = dir.filePath(QStringLiteral("report.pvtr"));
    List report;
    fillReport(report, int(state.range(0)));
    for (auto _ : state) {
        // The write sits inside the loop, so each run writes the same path again.
        if (ReportFile::write(path, report.plainForm().value()) != ReportFile::WriteResult::Written)
            state.SkipWithError("not written");
    }
}

// As the open does it: read and unscramble, try the file on a grid of its own, then load it.
void BM_OpenReportFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pvtr"));
    {
        List report;
        fillReport(report, int(state.range(0)));
        if (ReportFile::write(path, report.plainForm().value()) != ReportFile::WriteResult::Written)
            state.SkipWithError("not written");
    }
    for (auto _ : state) {
        QByteArray plain;
        if (ReportFile::read(path, &plain) != ReportFile::ReadResult::Read) state.SkipWithError("not read");
        // Both grids are made anew in each run, so each load starts from an empty grid.
        List trial;
        List grid;
        if (trial.loadPlainForm(plain) != ListLoadResult::Loaded ||
            grid.loadPlainForm(plain) != ListLoadResult::Loaded)
            state.SkipWithError("not loaded");
        // Keeps the loaded row count in use so the loads are not optimised away.
        benchmark::DoNotOptimize(grid.ListCount);
    }
}

void BM_ExportWorkbook(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    List report;
    fillReport(report, int(state.range(0)));
    qint32 last = 0;
    for (auto _ : state) {
        // The progress callback keeps only the last row it is given.
        if (!WorkbookWriter::write(path, report, [&last](qint32 row) { last = row; }))
            state.SkipWithError("not written");
        benchmark::DoNotOptimize(last);
    }
}
} // namespace

BENCHMARK(BM_SaveReportFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenReportFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportWorkbook)->Arg(65500)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
