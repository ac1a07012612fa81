#pragma once

#include <QString>

#include <compare>
#include <optional>
#include <string>

// How every report (and every chart drawn from one) reads an amount cell: the "." form the
// program writes first, then the user's own decimal sign without digit grouping.
class ReportAmount
{
public:
    static std::optional<double> read(const QString &text);

    // An amount exactly as written, however long: minus `negative`, `digits` times ten to the
    // power `exponent`. The digits carry no leading or trailing zeros; zero has none at all.
    struct Decimal
    {
        bool negative = false;
        std::string digits;
        qint64 exponent = 0;
    };
    // The exact value of a text that read() takes for a number; nothing for any other.
    static std::optional<Decimal> decimal(const QString &text);

    // A whole number of any size. Within 64 bits it is `value`; beyond them `value` is the
    // 64-bit end on its side and `beyond` the digits of its magnitude.
    struct Rank
    {
        qint64 value = 0;
        std::string beyond;

        friend bool operator==(const Rank &a, const Rank &b) = default;
        friend std::strong_ordering operator<=>(const Rank &a, const Rank &b);
    };
    // The amount as a report ranks it: its exact value rounded to a whole number, halves to
    // even. A text that is no number has no rank.
    static std::optional<Rank> rank(const QString &text);
};
