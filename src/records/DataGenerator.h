#pragma once

#include <QString>
#include <QtGlobal>

class List;

// Builds realistic data grids for benchmarks and tests: the fourteen data columns and seven
// settings rows, 20 incomes, 40 expenses and a transaction log whose running balance, current
// values and totals agree. The same seed gives the same grid.
class DataGenerator
{
public:
    static constexpr int Incomes = 20;
    static constexpr int Expenses = 40;

    static void fill(List &grid, int transactions, quint32 seed = 1);
    // Written through the grid's own save: protected and enciphered unless `plain`. Where the
    // write fails, `error` gets the system's reason (an errno value, 0 where it gave none).
    [[nodiscard]] static bool write(const QString &fileName, int transactions, bool plain, quint32 seed = 1,
                                    int *error = nullptr);
    // "." as decimal sign, no grouping, up to 15 significant digits, shortest form, never "-0".
    static QString amountText(double value);
    static QString amountFromCents(qint64 cents);
};
