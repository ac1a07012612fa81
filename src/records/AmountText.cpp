#include "records/AmountText.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

QString AmountText::fromDouble(double value)
{
    if (value == 0.0 || !std::isfinite(value)) return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    // A tiny negative value can still round to zero digits; keep the sign off it.
    if (text == QLatin1String("-0")) return QStringLiteral("0");
    return text;
}

std::optional<double> AmountText::toDouble(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!number.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

double AmountText::valueOrZero(const QString &text)
{
    return toDouble(text).value_or(0.0);
}

QString AmountText::negated(const QString &text)
{
    const QString value = text.isEmpty() ? QStringLiteral("0") : text;
    if (value.startsWith(QLatin1Char('-'))) return value.mid(1);
    return QLatin1Char('-') + value;
}

QString AmountText::datePattern()
{
    QString pattern = QLocale::system().dateFormat(QLocale::ShortFormat);
    if (!pattern.contains(QLatin1String("yyyy"))) {
        static const QRegularExpression years(QStringLiteral("y+"));
        pattern.replace(years, QStringLiteral("yyyy"));
    }
    return pattern;
}

QString AmountText::fromDate(const QDate &date)
{
    return QLocale::system().toString(date, datePattern());
}

QDate AmountText::toDate(const QString &text)
{
    return toDate(text, datePattern());
}

QDate AmountText::toDate(const QString &text, const QString &pattern)
{
    return QLocale::system().toDate(text, pattern);
}

QString AmountText::withoutZone(const QString &timeFormat)
{
    QString format = timeFormat;
    const auto separator = [](QChar c) { return c.isSpace() || c == QLatin1Char(','); };
    bool quoted = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('t')) {
            ++i;
            continue;
        }
        qsizetype start = i;
        qsizetype end = i;
        while (end < format.size() && format.at(end) == QLatin1Char('t'))
            ++end;
        // Brackets that hold the zone alone go with it: "HH:mm:ss (t)", "h:mm:ss [t]".
        qsizetype before = start;
        while (before > 0 && format.at(before - 1).isSpace())
            --before;
        qsizetype after = end;
        while (after < format.size() && format.at(after).isSpace())
            ++after;
        if (before > 0 && after < format.size()) {
            const QChar open = format.at(before - 1);
            const QChar close = format.at(after);
            if ((open == QLatin1Char('(') && close == QLatin1Char(')')) ||
                (open == QLatin1Char('[') && close == QLatin1Char(']'))) {
                start = before - 1;
                end = after + 1;
            }
        }
        // So do the blanks and commas that join it to the fields beside it: those after it when
        // a field follows ("t HH:mm:ss"), else those before it ("h:mm:ss AP, t").
        qsizetype next = end;
        while (next < format.size() && separator(format.at(next)))
            ++next;
        if (next < format.size()) {
            end = next;
        } else {
            end = format.size();
            while (start > 0 && separator(format.at(start - 1)))
                --start;
        }
        format.remove(start, end - start);
        i = start;
    }
    return format.trimmed();
}

QString AmountText::fromMoment(const QDateTime &moment)
{
    const QString timeFormat = withoutZone(QLocale::system().timeFormat(QLocale::LongFormat));
    return fromDate(moment.date()) + QLatin1Char(' ') + QLocale::system().toString(moment.time(), timeFormat);
}

QString AmountText::singleLine(const QString &text)
{
    QString line = text;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    line.remove(QChar(0x2028));
    line.remove(QChar(0x2029));
    // A box cut at its length can keep the first half of a character that needs two units; the
    // file cannot hold half a character, so neither does the grid.
    for (qsizetype i = line.size() - 1; i >= 0; --i) {
        const QChar c = line.at(i);
        const bool paired = c.isHighSurrogate()  ? i + 1 < line.size() && line.at(i + 1).isLowSurrogate()
                            : c.isLowSurrogate() ? i > 0 && line.at(i - 1).isHighSurrogate()
                                                 : true;
        if (!paired) line.remove(i, 1);
    }
    return line;
}
