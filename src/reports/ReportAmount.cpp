#include "reports/ReportAmount.h"

#include "records/AmountText.h"

#include <QLocale>

#include <cmath>
#include <limits>

std::optional<double> ReportAmount::read(const QString &text)
{
    if (const std::optional<double> plain = AmountText::toDouble(text)) return plain;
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
