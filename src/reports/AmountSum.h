#pragma once

#include <QString>

#include <vector>

// A sum of amount texts that is exact however long an amount is and however many decimals it
// carries: each one counts with all it holds, so that a total neither drifts off a half nor
// loses a row to an overflow.
class AmountSum
{
public:
    // Adds the amount `text` holds; a text that is no number (ReportAmount::decimal) adds
    // nothing and gives false.
    bool add(const QString &text);
    // The sum rounded to a whole number, halves to even, as the nearest double; beyond every
    // double, the largest one with the sum's sign.
    double roundedWhole() const;

private:
    void addToLimb(qint64 limb, qint64 value);

    // The sum is the total of m_limbs[i] times 10^(18 (m_lowest + i)). A limb gathers many
    // amounts of up to 18 digits before it would need a carry.
    std::vector<__int128> m_limbs;
    qint64 m_lowest = 0;
};
