#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// Reads dates written in one date pattern, as AmountText::toDate(text, pattern) reads them, but
// fast enough for every row of a large log. A pattern of numeric fields apart from each other
// (M/d/yyyy, dd.MM.yyyy, yyyy-MM-dd ...) is read field by field; a text that this reading does
// not take as a valid date, and any other pattern, goes to the locale's own reader, so both give
// the same date for every text the locale reads. A text the locale does not read may still be a
// date the program wrote under other date settings: it is read where its form leaves no doubt
// about which number is the day and which the month.
class ShortDateReader
{
public:
    // The records' short-date pattern.
    ShortDateReader();
    explicit ShortDateReader(const QString &pattern);

    QDate read(const QString &text) const;
    // The date of a text in a form that tells day, month and year apart by itself, in any
    // script's digits: the year first (2026/12/1, 2026-12-01, 2026. 12. 1.), day first between
    // dots (1.12.2026, 01. 12. 2026.), or the month by its name (1 Dec 2026), in English or in
    // the locale's language. Slashes or dashes with the year last are no such form: 1/12/2026
    // and 1-12-2026 are January or December as the settings read them.
    QDate readOtherForm(QStringView text) const;

private:
    struct Field
    {
        char16_t kind; // 'd', 'M', 'y', or 0 for a separator
        int digits;    // the least a field takes: 1 for "d" and "M", 2 for "dd" and "MM", 4 for "yyyy"
        QString literal;
    };
    bool parseFields();
    QDate readFields(QStringView text) const;
    // 1 to 12 for a month's name, 0 for any other word.
    int monthOfName(const QString &word) const;

    QString m_pattern;
    std::vector<Field> m_fields; // empty when the pattern is not read field by field
    // Month names, case-folded, each with its month; made when a text first needs them.
    mutable std::optional<QHash<QString, int>> m_monthNames;
};
