#include "grid/List.h"
#include "records/AmountText.h"
#include "records/MoneyBook.h"
#include "records/MoneyTables.h"
#include "records/TransactionDeletion.h"
#include "records/TransactionEntry.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportLoad.h"
#include "shell/DataGridLayout.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
using MT = MoneyTables;

// A data grid as the user's would be after `transactions` recorded transactions against a few
// incomes and expenses, saved to a data file of its own.
struct Book
{
    QTemporaryDir dir;
    List grid;
    std::unique_ptr<MoneyBook> book;

    explicit Book(int transactions)
    {
        DataGridLayout::firstRunSetup(grid);
        grid.DoNotRender = true;
        const QStringList incomes = {"Salary", "Bonus", "Rent in", "Interest", "Gifts"};
        const QStringList expenses = {"Food", "Rent", "Car", "Power", "Phone", "Clothes", "Travel", "Health"};
        for (int i = 0; i < incomes.size(); ++i)
            grid.ChangeItem(i + 1, MT::IncomeName, incomes[i]);
        for (int i = 0; i < expenses.size(); ++i)
            grid.ChangeItem(i + 1, MT::ExpenseName, expenses[i]);
        if (grid.ListCount < transactions) grid.AddMoreThanOneRow(transactions - grid.ListCount);
        double balance = 0;
        const QString date = AmountText::fromDate(QDate(2026, 3, 14));
        for (int r = 1; r <= transactions; ++r) {
            const bool income = r % 3 == 0;
            const QString amount = QString::number(10 + r % 97) + QStringLiteral(".25");
            balance += income ? amount.toDouble() : -amount.toDouble();
            grid.ChangeItem(r, MT::LogDate, date);
            grid.ChangeItem(r, MT::LogName,
                            income ? incomes[r % incomes.size()] : expenses[r % expenses.size()]);
            grid.ChangeItem(r, income ? MT::LogIncome : MT::LogExpense, amount);
            grid.ChangeItem(r, MT::LogBalance, AmountText::fromDouble(balance));
            grid.ChangeItem(r, MT::LogNote, QStringLiteral("weekly shopping at the corner"));
        }
        grid.ClearUndoRedo();
        const QString file = dir.path() + QStringLiteral("/0.pnvr");
        if (!grid.SaveFileAs(file, false)) qFatal("cannot write %s", qPrintable(file));
        grid.iIsEncrypted = true;
        book = std::make_unique<MoneyBook>(grid, file);
    }
};

void BM_RecordTransaction(benchmark::State &state)
{
    Book data(int(state.range(0)));
    TransactionEntry::Request request;
    request.kind = EntryKind::Expense;
    request.name = QStringLiteral("Food");
    request.amountText = QStringLiteral("12.50");
    request.date = AmountText::fromDate(QDate(2026, 3, 15));
    request.note = QStringLiteral("lunch");
    for (auto _ : state) {
        const TransactionEntry::Result result = TransactionEntry::record(*data.book, request);
        if (!result.saved) state.SkipWithError("save failed");
    }
}

// The window's whole deletion: the row taken out, saved, and the entering-order report
// rebuilt from the data grid in memory, which the save has just written to the file.
void BM_DeleteTransaction(benchmark::State &state)
{
    Book data(int(state.range(0)));
    // The report is on show already when the user deletes from it.
    List report;
    List work;
    if (ReportLoad::load(work, data.book->dataFile())) state.SkipWithError("report failed");
    ReportBuilder::fill(report, ReportBuilder::enteringOrder(work));
    qint32 row = 1;
    for (auto _ : state) {
        const int mark = data.book->mark();
        TransactionDeletion::deleteOne(data.grid, row);
        report.RemoveItem(row);
        if (!data.book->save(mark)) state.SkipWithError("save failed");
        ReportBuilder::fill(report, ReportBuilder::enteringOrder(data.grid));
        row += 2;
    }
}

BENCHMARK(BM_RecordTransaction)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteTransaction)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
