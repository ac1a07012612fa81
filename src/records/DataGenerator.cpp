/*
 * Fills a data grid with pseudo-random but reproducible money data. fill() lays out the fourteen
 * column headers and writes a transaction log with every amount kept in integer cents. It then
 * writes each entry's current value and the totals from those same sums, so the log, the current
 * values and the totals agree exactly. write() runs fill() on a grid of its own and saves it.
 */
#include "records/DataGenerator.h"

#include "grid/List.h"
#include "records/AmountText.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

namespace {
const char *const IncomeNames[DataGenerator::Incomes] = {
    "Salary",     "Bonus",    "Freelance",      "Rent Income", "Dividends", "Interest",    "Gifts",
    "Tax Refund", "Side Job", "Consulting",     "Royalties",   "Pension",   "Allowance",   "Sales",
    "Tutoring",   "Overtime", "Reimbursements", "Prizes",      "Cashback",  "Other Income"};
const char *const ExpenseNames[DataGenerator::Expenses] = {
    "Rent",    "Groceries",  "Electricity", "Water",        "Gas",          "Internet", "Phone",
    "Fuel",    "Bus Pass",   "Insurance",   "Doctor",       "Pharmacy",     "Dentist",  "Clothes",
    "Shoes",   "Restaurant", "Coffee",      "Books",        "Cinema",       "Music",    "Gym",
    "Haircut", "Gifts Out",  "Charity",     "Holiday",      "Hotel",        "Flights",  "Car Repair",
    "Parking", "Taxes",      "Bank Fees",   "Furniture",    "Electronics",  "Software", "Pet Food",
    "Vet",     "Garden",     "Cleaning",    "Kindergarten", "Miscellaneous"};
// Three of the eleven notes are empty, so about three transactions in eleven get no note cell
// written.
const char *const Notes[] = {"",
                             "",
                             "",
                             "monthly",
                             "paid in cash",
                             "by card",
                             "shared with Ana",
                             "see receipt #12",
                             "late fee included",
                             "Überweisung",
                             "quarterly | estimate"};

QString incomeName(int i)
{
    return QString::fromUtf8(IncomeNames[i]);
}

QString expenseName(int i)
{
    return QString::fromUtf8(ExpenseNames[i]);
}
} // namespace

QString DataGenerator::amountText(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

// For example, 1250 cents gives "12.5" and -4 gives "-0.04".
QString DataGenerator::amountFromCents(qint64 cents)
{
    // Whole cents divided once keep the shortest form exact ("12.5", "100", "0.3").
    return amountText(double(cents) / 100.0);
}

void DataGenerator::fill(List &grid, int transactions, quint32 seed)
{
    // A negative count becomes an empty log.
    transactions = std::max(transactions, 0);
    std::mt19937 random(seed);
    // A fresh distribution is made on each call. The bounds are inclusive, so uniform(0, 2) has
    // three outcomes.
    auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };

    grid.ClearEntireList();
    const QStringList captions = {"Property Name", "Value",   "Income",  "Note", "Current",
                                  "Expense",       "Note",    "Current", "Date", "Transaction",
                                  "Income",        "Expense", "Balance", "Note"};
    grid.SetColumnHeader(1, captions.first());
    grid.LetWidthColumn(1, 100);
    // Captions 2 to 14 are added as new columns after the first column is renamed, giving
    // fourteen.
    for (int c = 2; c <= captions.size(); ++c)
        grid.AddColumn(0, 60, captions.at(c - 1));
    // There are at least 40 rows, so every expense has a row in its columns, and at least 7 for
    // the settings rows.
    const int rows = std::max({7, Incomes, Expenses, transactions});
    grid.AddMoreThanOneRow(rows - 1);

    std::vector<qint64> incomeCurrent(Incomes, 0);
    std::vector<qint64> expenseCurrent(Expenses, 0);
    qint64 totalIncome = 0;
    qint64 totalExpense = 0;
    QDate date(2015, 1, 1);
    // Written as the program writes a date under the same locale, so that it reads its own way.
    QString dateText = AmountText::fromDate(date);
    // Log rows run from 1 to transactions, and row t holds transaction t.
    for (int t = 1; t <= transactions; ++t) {
        // One transaction in three moves to the next day, so several transactions share a date.
        if (uniform(0, 2) == 0) {
            date = date.addDays(1);
            dateText = AmountText::fromDate(date);
        }
        const bool income = uniform(0, 9) < 3;
        QString name;
        qint64 cents;
        if (income) {
            const int i = uniform(0, Incomes - 1);
            // Whole units from 50 to 500 come in thousands of cents, and half the time some cents
            // are added: 123 and 57 give 123057 cents, "1230.57".
            cents = qint64(uniform(50, 500)) * 1000 + uniform(0, 1) * uniform(0, 99);
            incomeCurrent[size_t(i)] += cents;
            totalIncome += cents;
            name = incomeName(i);
        } else {
            const int e = uniform(0, Expenses - 1);
            // Expenses run from 1.00 to 300.00.
            cents = uniform(100, 30000);
            expenseCurrent[size_t(e)] += cents;
            totalExpense += cents;
            name = expenseName(e);
        }
        grid.ChangeItem(t, 9, dateText);
        grid.ChangeItem(t, 10, name);
        grid.ChangeItem(t, income ? 11 : 12, amountFromCents(cents));
        // The running balance is computed in cents, so it never drifts from the totals written at
        // the end.
        grid.ChangeItem(t, 13, amountFromCents(totalIncome - totalExpense));
        const QString note = QString::fromUtf8(Notes[uniform(0, int(std::size(Notes)) - 1)]);
        if (!note.isEmpty()) grid.ChangeItem(t, 14, note);
        // The journal is of no use here and would hold every cell twice.
        if (t % 4096 == 0) grid.ClearUndoRedo();
    }

    // Columns 3 to 5 hold each income's name, note and current value; columns 6 to 8 do the same
    // for expenses.
    for (int i = 0; i < Incomes; ++i) {
        grid.ChangeItem(i + 1, 3, incomeName(i));
        if (i % 3 == 0) grid.ChangeItem(i + 1, 4, QStringLiteral("regular"));
        grid.ChangeItem(i + 1, 5, amountFromCents(incomeCurrent[size_t(i)]));
    }
    for (int e = 0; e < Expenses; ++e) {
        grid.ChangeItem(e + 1, 6, expenseName(e));
        if (e % 4 == 0) grid.ChangeItem(e + 1, 7, QStringLiteral("household"));
        grid.ChangeItem(e + 1, 8, amountFromCents(expenseCurrent[size_t(e)]));
    }

    // Labels for settings rows 1 to 7 go in column 1. Only the three totals get a value in column
    // 2, with row 2 holding the balance ahead of income and expense.
    const QStringList settings = {"Password:", "Total Balance:", "Total Income:", "Total Expense:",
                                  "Version:",  "Font Name:",     "Font Size:"};
    for (int r = 1; r <= settings.size(); ++r)
        grid.ChangeItem(r, 1, settings.at(r - 1));
    grid.ChangeItem(2, 2, amountFromCents(totalIncome - totalExpense));
    grid.ChangeItem(3, 2, amountFromCents(totalIncome));
    grid.ChangeItem(4, 2, amountFromCents(totalExpense));
    // Emptied again so the generated grid starts with no journal.
    grid.ClearUndoRedo();
}

bool DataGenerator::write(const QString &fileName, int transactions, bool plain, quint32 seed, int *error)
{
    List grid;
    fill(grid, transactions, seed);
    // The file is protected unless plain. error is written only on failure, and only when a
    // pointer was given.
    if (grid.SaveFileAs(fileName, !plain)) return true;
    if (error) *error = grid.lastSaveError();
    return false;
}
