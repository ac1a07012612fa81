#include "records/ShortDateReader.h"

#include "records/AmountText.h"

ShortDateReader::ShortDateReader() : ShortDateReader(AmountText::datePattern()) {}

ShortDateReader::ShortDateReader(const QString &pattern) : m_pattern(pattern)
{
    if (!parseFields()) m_fields.clear();
}

// Takes the pattern apart into fields the fast reading is sure to read as the locale does: one
// day, one month and one four-digit year field, with a separator after each field of one or two
// digits, so that the digits of one field never run into the next.
bool ShortDateReader::parseFields()
{
    int days = 0;
    int months = 0;
    int years = 0;
    for (qsizetype i = 0; i < m_pattern.size();) {
        const QChar c = m_pattern[i];
        qsizetype run = 1;
        while (i + run < m_pattern.size() && m_pattern[i + run] == c)
            ++run;
        if (c == u'd' || c == u'M') {
            if (run > 2) return false; // day and month names
            ++(c == u'd' ? days : months);
            m_fields.push_back({c.unicode(), int(run), QString()});
        } else if (c == u'y') {
            if (run != 4) return false;
            ++years;
            m_fields.push_back({c.unicode(), 4, QString()});
        } else if (c.isLetterOrNumber() || c == u'\'') {
            return false; // other fields, quoted text and digits the locale reads its own way
        } else {
            if (m_fields.empty() || m_fields.back().kind != 0) m_fields.push_back({0, 0, QString()});
            m_fields.back().literal += m_pattern.mid(i, run);
        }
        i += run;
    }
    for (size_t f = 0; f + 1 < m_fields.size(); ++f) {
        const Field &field = m_fields[f];
        if ((field.kind == u'd' || field.kind == u'M') && m_fields[f + 1].kind != 0) return false;
    }
    return days == 1 && months == 1 && years == 1;
}

// The date the fields of `text` give, or an invalid date when the text does not match them
// exactly: ASCII digits only, no sign, no blanks, each separator as it stands.
QDate ShortDateReader::readFields(QStringView text) const
{
    int day = 0;
    int month = 0;
    int year = 0;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    for (const Field &f : m_fields) {
        if (f.kind == 0) {
            for (const QChar c : f.literal) {
                if (p == end || *p != c.unicode()) return {};
                ++p;
            }
            continue;
        }
        // A field of one digit takes a second one too; the others take just their own number.
        const int most = f.digits == 1 ? 2 : f.digits;
        int value = 0;
        int digits = 0;
        while (p != end && digits < most && *p >= u'0' && *p <= u'9') {
            value = value * 10 + (*p - u'0');
            ++p;
            ++digits;
        }
        if (digits < f.digits) return {};
        (f.kind == u'd' ? day : f.kind == u'M' ? month : year) = value;
    }
    if (p != end) return {};
    return QDate(year, month, day);
}

QDate ShortDateReader::read(const QString &text) const
{
    if (!m_fields.empty()) {
        const QDate date = readFields(text);
        if (date.isValid()) return date;
    }
    return AmountText::toDate(text, m_pattern);
}
