#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The text forms of money and dates in the data grid. Numbers the program writes use "." and
// no grouping, whatever the user's locale, so that the data file reads the same everywhere;
// dates use the user's short date form widened to a four-digit year.
class AmountText
{
public:
    // Shortest text with up to 15 significant digits: 12.5, 100, 0.3 for 0.1 + 0.2; never "-0".
    static QString fromDouble(double value);
    // A number as typed or as written by fromDouble: an optional sign, digits with an optional
    // "." and an optional exponent. Empty texts, a lone "." and infinities are no numbers.
    static std::optional<double> toDouble(const QString &text);
    static bool isNumber(const QString &text) { return toDouble(text).has_value(); }
    // Empty counts as 0, so does a text that is no number: a total or current value the
    // program wrote itself is always a number.
    static double valueOrZero(const QString &text);
    // "-" in front, or a leading "-" taken away: the amount that takes `text` back.
    static QString negated(const QString &text);

    static QString datePattern();
    static QString fromDate(const QDate &date);
    static QDate toDate(const QString &text);
    // `text` read in `pattern`, as the user's locale reads it.
    static QDate toDate(const QString &text, const QString &pattern);
    // A date and the time as the user's long time format writes it, with seconds and without
    // the zone name that the long format adds: the moment a printout or a chart was made.
    static QString fromMoment(const QDateTime &moment);
    // A time format without its zone name: the zone's field together with the brackets that
    // hold it and the blanks and commas that join it to the other fields. Quoted text stays.
    static QString withoutZone(const QString &timeFormat);

    // Names and notes are single-line: line breaks are dropped before they are stored, and so is
    // half a character, which the data file cannot hold.
    static QString singleLine(const QString &text);
};
