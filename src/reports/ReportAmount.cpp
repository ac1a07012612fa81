#include "reports/ReportAmount.h"

#include <QLocale>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>

namespace {
// The "." form: blanks around, an optional sign, digits with one optional "." (at least one
// digit), an optional exponent. Read without a locale, in one pass: every report reads one
// amount a row.
std::optional<double> readPlain(const QString &text)
{
    QVarLengthArray<char, 64> buffer;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    qsizetype end = n;
    while (end > i && text[end - 1].isSpace())
        --end;
    if (end == i) return std::nullopt;
    bool digits = false;
    bool point = false;
    bool exponent = false;
    bool exponentDigits = false;
    for (qsizetype k = i; k < end; ++k) {
        const char16_t c = text[k].unicode();
        const bool first = k == i;
        const bool afterE = k > i && (text[k - 1] == u'e' || text[k - 1] == u'E');
        if (c >= u'0' && c <= u'9') {
            (exponent ? exponentDigits : digits) = true;
        } else if (c == u'+' || c == u'-') {
            if (!first && !afterE) return std::nullopt;
            if (c == u'+') continue; // from_chars takes no "+"
        } else if (c == u'.') {
            if (point || exponent) return std::nullopt;
            point = true;
        } else if ((c == u'e' || c == u'E') && digits && !exponent) {
            exponent = true;
        } else {
            return std::nullopt;
        }
        buffer.append(char(c));
    }
    if (!digits || (exponent && !exponentDigits)) return std::nullopt;
    double value = 0;
    const char *last = buffer.data() + buffer.size();
    const auto [ptr, ec] = std::from_chars(buffer.data(), last, value);
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> readLocale(const QString &text)
{
    QLocale locale = QLocale::system();
    // "1,000" must not read as a thousand: amounts are stored without grouping, so a text with
    // a group separator was typed as something else.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

enum class Form
{
    None,
    Plain,
    // Plain, but so large or so small that only the reading of a double tells whether it is
    // a number
    Extreme
};

// The "." form as readPlain takes it, read into its exact value.
Form plainDecimal(QStringView text, ReportAmount::Decimal &out)
{
    constexpr qint64 ExponentCap = qint64(1) << 40;
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i].isSpace())
        ++i;
    while (end > i && text[end - 1].isSpace())
        --end;
    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    std::string digits;
    qint64 places = 0; // digits read after the point
    bool anyDigit = false;
    bool point = false;
    for (; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            if (point) ++places;
            if (c != u'0' || !digits.empty()) digits.push_back(char(c));
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) return Form::None;
    qint64 exponent = 0;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool below = false;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) below = text[i++] == u'-';
        const qsizetype first = i;
        for (; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i)
            exponent = std::min(exponent * 10 + (text[i].unicode() - u'0'), ExponentCap);
        if (i == first) return Form::None;
        if (below) exponent = -exponent;
    }
    if (i != end) return Form::None;
    qsizetype zeros = 0;
    while (zeros < qsizetype(digits.size()) && digits[digits.size() - 1 - size_t(zeros)] == '0')
        ++zeros;
    digits.resize(digits.size() - size_t(zeros));
    out.negative = negative && !digits.empty();
    out.exponent = digits.empty() ? 0 : exponent - places + zeros;
    out.digits = std::move(digits);
    // Well inside a double's range every such text is a number.
    const qint64 order = qint64(out.digits.size()) + out.exponent;
    return out.digits.empty() || (order >= -300 && order <= 300) ? Form::Plain : Form::Extreme;
}

quint64 wholeOf(const std::string &digits)
{
    quint64 value = 0;
    for (const char c : digits)
        value = value * 10 + quint64(c - '0');
    return value;
}

// The whole number of `digits`, a magnitude without leading zeros, with its sign.
ReportAmount::Rank rankOf(const std::string &digits, bool negative)
{
    constexpr quint64 Top = quint64(std::numeric_limits<qint64>::max());
    if (digits.size() <= 19) {
        // Nineteen digits stay below 2^64.
        const quint64 magnitude = wholeOf(digits);
        if (magnitude <= Top) return {negative ? -qint64(magnitude) : qint64(magnitude), {}};
        if (negative && magnitude == Top + 1) return {std::numeric_limits<qint64>::min(), {}};
    }
    return {negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max(), digits};
}

// The rank of the form most cells hold, in one pass and without a copy: a sign, at most 18
// digits and a ".". Nothing for any other form, which the exact reading then takes.
std::optional<ReportAmount::Rank> quickRank(const QString &text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 20) return std::nullopt;
    const QChar *c = text.constData();
    qsizetype i = 0;
    const bool negative = c[0] == u'-';
    if (negative || c[0] == u'+') ++i;
    quint64 digits = 0;
    int count = 0;
    int places = -1; // no "." yet
    for (; i < n; ++i) {
        const char16_t u = c[i].unicode();
        if (u >= u'0' && u <= u'9') {
            digits = digits * 10 + quint64(u - u'0');
            ++count;
            if (places >= 0) ++places;
        } else if (u == u'.' && places < 0) {
            places = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || count > 18) return std::nullopt;
    quint64 whole = digits;
    if (places > 0) {
        quint64 power = 1;
        for (int p = 0; p < places; ++p)
            power *= 10;
        whole = digits / power;
        const quint64 rest = digits % power;
        if (rest * 2 > power || (rest * 2 == power && whole % 2 != 0)) ++whole;
    }
    return ReportAmount::Rank{negative ? -qint64(whole) : qint64(whole), {}};
}

// The exact value rounded to a whole number, halves to even; the rounding of a magnitude is the
// same on either side of zero.
ReportAmount::Rank roundedRank(const ReportAmount::Decimal &amount)
{
    const std::string &digits = amount.digits;
    const qint64 n = qint64(digits.size());
    if (n == 0) return {};
    if (amount.exponent >= 0) {
        if (n + amount.exponent <= 18) {
            qint64 value = qint64(wholeOf(digits));
            for (qint64 e = 0; e < amount.exponent; ++e)
                value *= 10;
            return {amount.negative ? -value : value, {}};
        }
        return rankOf(digits + std::string(size_t(amount.exponent), '0'), amount.negative);
    }
    const qint64 kept = n + amount.exponent; // digits before the point
    std::string whole;
    bool up = false;
    // The digits carry no trailing zero: whatever follows the first decimal is above nothing.
    if (kept <= 0) {
        up = kept == 0 && (digits[0] > '5' || (digits[0] == '5' && n > 1));
    } else {
        whole = digits.substr(0, size_t(kept));
        const char first = digits[size_t(kept)];
        up = first > '5' || (first == '5' && (n > kept + 1 || (whole.back() - '0') % 2 == 1));
    }
    if (up) {
        qsizetype k = qsizetype(whole.size()) - 1;
        for (; k >= 0 && whole[size_t(k)] == '9'; --k)
            whole[size_t(k)] = '0';
        if (k >= 0)
            ++whole[size_t(k)];
        else
            whole.insert(whole.begin(), '1');
    }
    return rankOf(whole, amount.negative);
}
} // namespace

std::optional<double> ReportAmount::read(const QString &text)
{
    if (const std::optional<double> plain = readPlain(text)) return plain;
    if (text.isEmpty()) return std::nullopt;
    return readLocale(text);
}

std::optional<ReportAmount::Decimal> ReportAmount::decimal(const QString &text)
{
    Decimal amount;
    switch (plainDecimal(text, amount)) {
    case Form::Plain:
        return amount;
    case Form::Extreme:
        if (read(text)) return amount;
        return std::nullopt;
    case Form::None:
        break;
    }
    if (text.isEmpty()) return std::nullopt;
    const std::optional<double> value = readLocale(text);
    if (!value) return std::nullopt;
    // The user's own signs put back into the "." form give the amount as written, digit for
    // digit; a form that still does not read (digits of another script) is taken at the value
    // it reads as.
    const QLocale locale = QLocale::system();
    QString plain = text;
    plain.replace(locale.decimalPoint(), QStringLiteral("."));
    plain.replace(locale.negativeSign(), QStringLiteral("-"));
    plain.replace(locale.positiveSign(), QStringLiteral("+"));
    plain.replace(locale.exponential(), QStringLiteral("e"), Qt::CaseInsensitive);
    if (plainDecimal(plain, amount) != Form::None) return amount;
    char shortest[32];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, *value);
    plainDecimal(QString::fromLatin1(shortest, written.ptr - shortest), amount);
    return amount;
}

std::strong_ordering operator<=>(const ReportAmount::Rank &a, const ReportAmount::Rank &b)
{
    if (a.value != b.value) return a.value <=> b.value;
    if (a.beyond == b.beyond) return std::strong_ordering::equal;
    // The same 64-bit end: the larger magnitude lies further out on that side.
    const std::strong_ordering out = a.beyond.size() != b.beyond.size() ? a.beyond.size() <=> b.beyond.size()
                                                                        : a.beyond.compare(b.beyond) <=> 0;
    return a.value < 0 ? 0 <=> out : out;
}

std::optional<ReportAmount::Rank> ReportAmount::rank(const QString &text)
{
    if (std::optional<Rank> quick = quickRank(text)) return quick;
    const std::optional<Decimal> amount = decimal(text);
    if (!amount) return std::nullopt;
    return roundedRank(*amount);
}
