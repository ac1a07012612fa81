/*
 * Adds decimal amount texts exactly and rounds the total to a whole number. add reads each text as
 * digits and a power-of-ten exponent, then splits them into base-10^18 limbs kept as 128-bit
 * integers in a vector that grows downward or upward as needed. roundedWhole carries the limbs
 * into range and finds the sign. It rounds the whole part half to even against the fraction limbs,
 * then reads the digit string as the nearest double.
 */
#include "reports/AmountSum.h"

#include "reports/ReportAmount.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>

namespace {
constexpr int LimbDigits = 18;
constexpr qint64 Base = 1000000000000000000; // 10^18

// Builds 10^0 through 10^17 at compile time, one entry per digit place in a limb.
constexpr std::array<qint64, LimbDigits> powersOfTen()
{
    std::array<qint64, LimbDigits> powers{};
    qint64 p = 1;
    for (qint64 &power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}
constexpr std::array<qint64, LimbDigits> Power = powersOfTen();

// Rounds toward minus infinity: floorDiv(-3, 18) is 0 - 1 = -1, so exponent -3 lands in limb -1 at
// place 15.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}
} // namespace

bool AmountSum::add(const QString &text)
{
    const std::optional<ReportAmount::Decimal> amount = ReportAmount::decimal(text);
    if (!amount) return false;
    // Digit by digit from the last one up, each into the limb of its power of ten.
    qint64 limb = floorDiv(amount->exponent, LimbDigits);
    int place = int(amount->exponent - limb * LimbDigits);
    qint64 value = 0;
    for (auto d = amount->digits.rbegin(); d != amount->digits.rend(); ++d) {
        value += qint64(*d - '0') * Power[size_t(place)];
        if (++place == LimbDigits) {
            addToLimb(limb++, amount->negative ? -value : value);
            value = 0;
            place = 0;
        }
    }
    if (value != 0) addToLimb(limb, amount->negative ? -value : value);
    return true;
}

// The first limb added fixes m_lowest. A lower limb prepends zero limbs and a higher one appends
// them, so index i always stands for limb m_lowest + i.
void AmountSum::addToLimb(qint64 limb, qint64 value)
{
    if (m_limbs.empty()) m_lowest = limb;
    if (limb < m_lowest) {
        m_limbs.insert(m_limbs.begin(), size_t(m_lowest - limb), 0);
        m_lowest = limb;
    }
    const size_t at = size_t(limb - m_lowest);
    if (at >= m_limbs.size()) m_limbs.resize(at + 1, 0);
    m_limbs[at] += value;
}

double AmountSum::roundedWhole() const
{
    // Carried into limbs of 0 to 10^18 - 1; a carry left below zero past the top limb is the
    // sign of a negative sum, whose magnitude is then carried from the limbs turned round.
    std::vector<qint64> magnitude;
    auto carry = [&](bool turned) {
        magnitude.clear();
        __int128 over = 0;
        // Each limb is widened and carried in 128 bits. A negative remainder borrows one from the
        // carry so every stored limb stays in 0 to 10^18 - 1.
        for (const __int128 limb : m_limbs) {
            const __int128 v = (turned ? -limb : limb) + over;
            __int128 rest = v % Base;
            over = v / Base;
            if (rest < 0) {
                rest += Base;
                --over;
            }
            magnitude.push_back(qint64(rest));
        }
        for (; over > 0; over /= Base)
            magnitude.push_back(qint64(over % Base));
        return over < 0;
    };
    const bool negative = carry(false);
    // The second pass negates each limb, which gives the magnitude of a negative sum in the same
    // limb form.
    if (negative) carry(true);

    // Limb `units` holds the ones; those below it the fraction.
    const qint64 units = -m_lowest;
    const qint64 count = qint64(magnitude.size());
    auto limbAt = [&](qint64 i) { return i >= 0 && i < count ? magnitude[size_t(i)] : 0; };
    int aboveHalf = -1; // the fraction against a half: -1 below, 0 equal, 1 above
    // With units at or below zero there are no fraction limbs, and the value is already whole.
    if (units > 0) {
        const qint64 first = limbAt(units - 1);
        // Only a top fraction limb of exactly 5·10^17 is a possible tie; then any nonzero limb
        // below it makes the fraction above a half.
        if (first != Base / 2) {
            aboveHalf = first > Base / 2 ? 1 : -1;
        } else {
            aboveHalf = 0;
            for (qint64 i = 0; i < std::min(units - 1, count) && aboveHalf == 0; ++i)
                if (magnitude[size_t(i)] != 0) aboveHalf = 1;
        }
    }
    std::vector<qint64> whole;
    // When m_lowest is positive, units is negative, and zero limbs are pushed for the places
    // between the ones and the first stored limb.
    for (qint64 i = std::min<qint64>(units, 0); i < count; ++i)
        if (i >= units) whole.push_back(limbAt(i));
    // On a tie the units limb's parity is the whole number's parity, since 10^18 is even, so only
    // an odd whole rounds up.
    if (aboveHalf > 0 || (aboveHalf == 0 && !whole.empty() && whole.front() % 2 != 0)) {
        size_t i = 0;
        // Limbs of 10^18 - 1 roll over to zero. A carry past the top adds a new limb.
        for (; i < whole.size() && whole[i] == Base - 1; ++i)
            whole[i] = 0;
        if (i == whole.size()) whole.push_back(0);
        ++whole[i];
    }

    std::string digits;
    for (auto limb = whole.rbegin(); limb != whole.rend(); ++limb) {
        std::string part = std::to_string(*limb);
        // Every limb after the top one is padded to 18 digits, so a limb of 5 below the top one is
        // written as seventeen zeros and a 5.
        if (!digits.empty()) part.insert(0, size_t(LimbDigits) - part.size(), '0');
        digits += part;
    }
    const size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) return 0.0;
    double value = 0;
    const auto read = std::from_chars(digits.data() + lead, digits.data() + digits.size(), value);
    // from_chars reports a value beyond the double range as an error, which becomes the largest
    // double, signed below.
    if (read.ec != std::errc()) value = std::numeric_limits<double>::max();
    return negative ? -value : value;
}
