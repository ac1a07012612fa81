#pragma once

#include <QString>

#include <optional>

// How every report (and every chart drawn from one) reads an amount cell: the "." form the
// program writes first, then the user's own decimal sign without digit grouping.
class ReportAmount
{
public:
    static std::optional<double> read(const QString &text);
    // The amount as a report ranks it: rounded to a whole number, halves to even. A text that is
    // no number, or whose whole number leaves the 32-bit range, has no rank.
    static std::optional<qint32> rank(const QString &text);
    // The amount in whole cents, for sums that must come out exact. Amounts carry at most two
    // decimals; a finer one is rounded to the cent, halves to even. A text that is no number, or
    // whose cents a double no longer holds exactly (2^53 and beyond), has none.
    static std::optional<qint64> cents(const QString &text);
};
