#pragma once

#include <QDate>
#include <QString>

#include <vector>

// Reads dates written in one date pattern, as AmountText::toDate(text, pattern) reads them, but
// fast enough for every row of a large log. A pattern of numeric fields apart from each other
// (M/d/yyyy, dd.MM.yyyy, yyyy-MM-dd ...) is read field by field; a text that this reading does
// not take as a valid date, and any other pattern, goes to the locale's own reader, so both give
// the same date for every text.
class ShortDateReader
{
public:
    // The records' short-date pattern.
    ShortDateReader();
    explicit ShortDateReader(const QString &pattern);

    QDate read(const QString &text) const;

private:
    struct Field
    {
        char16_t kind; // 'd', 'M', 'y', or 0 for a separator
        int digits;    // the least a field takes: 1 for "d" and "M", 2 for "dd" and "MM", 4 for "yyyy"
        QString literal;
    };
    bool parseFields();
    QDate readFields(QStringView text) const;

    QString m_pattern;
    std::vector<Field> m_fields; // empty when the pattern is not read field by field
};
