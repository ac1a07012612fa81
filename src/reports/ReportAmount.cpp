#include "reports/ReportAmount.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace {
// The "." form: blanks around, an optional sign, digits with one optional "." (at least one
// digit), an optional exponent. Read without a locale, in one pass: every report reads one
// amount a row.
std::optional<double> readPlain(const QString &text)
{
    char buffer[64];
    int length = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    qsizetype end = n;
    while (end > i && text[end - 1].isSpace())
        --end;
    if (end - i >= qsizetype(sizeof buffer) || end == i) return std::nullopt;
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
        buffer[length++] = char(c);
    }
    if (!digits || (exponent && !exponentDigits)) return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(buffer, buffer + length, value);
    if (ec != std::errc() || ptr != buffer + length || !std::isfinite(value)) return std::nullopt;
    return value;
}
} // namespace

std::optional<double> ReportAmount::read(const QString &text)
{
    if (const std::optional<double> plain = readPlain(text)) return plain;
    if (text.isEmpty()) return std::nullopt;
    QLocale locale = QLocale::system();
    // "1,000" must not read as a thousand: amounts are stored without grouping, so a text with
    // a group separator was typed as something else.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<qint32> ReportAmount::rank(const QString &text)
{
    const std::optional<double> value = read(text);
    if (!value) return std::nullopt;
    const double whole = std::nearbyint(*value);
    if (whole < double(std::numeric_limits<qint32>::min()) ||
        whole > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(whole);
}

std::optional<qint64> ReportAmount::cents(const QString &text)
{
    const std::optional<double> value = read(text);
    if (!value) return std::nullopt;
    // The nearest double to a two-decimal amount lies within far less than half a cent of it,
    // so the rounded hundredfold is its exact number of cents.
    const double whole = std::nearbyint(*value * 100.0);
    constexpr double Exact = 9007199254740992.0; // 2^53
    if (!(std::fabs(whole) < Exact)) return std::nullopt;
    return qint64(whole);
}
