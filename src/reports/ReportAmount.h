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
};
