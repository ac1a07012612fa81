#include "records/ShortDateReader.h"

#include "records/AmountText.h"

#include <QLocale>

#include <utility>

namespace {
bool isLetterOrMark(char32_t c)
{
    return QChar::isLetter(c) || QChar::isMark(c);
}

// A name as the words of a text are matched: its letters only, "Dez." as "Dez", case-folded.
QString nameKey(QStringView name)
{
    QString key;
    for (const char32_t c : name.toUcs4()) {
        if (isLetterOrMark(c)) key += QString::fromUcs4(&c, 1);
    }
    return key.toCaseFolded();
}
} // namespace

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
    const QDate date = AmountText::toDate(text, m_pattern);
    if (date.isValid()) return date;
    return readOtherForm(text);
}

int ShortDateReader::monthOfName(const QString &word) const
{
    if (!m_monthNames) {
        QHash<QString, int> names;
        // The names a data file of another locale may hold: the C locale writes English ones.
        for (const QLocale &locale : {QLocale::c(), QLocale::system()}) {
            for (int month = 1; month <= 12; ++month) {
                for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat}) {
                    for (const QString &name :
                         {locale.monthName(month, format), locale.standaloneMonthName(month, format)}) {
                        const QString key = nameKey(name);
                        if (key.isEmpty()) continue;
                        const auto it = names.constFind(key);
                        // A word that names several months ("月" of "12月") names none.
                        if (it == names.cend())
                            names.insert(key, month);
                        else if (*it != month)
                            names[key] = 0;
                    }
                }
            }
        }
        m_monthNames = std::move(names);
    }
    return m_monthNames->value(word.toCaseFolded(), 0);
}

QDate ShortDateReader::readOtherForm(QStringView text) const
{
    struct Token
    {
        bool number;
        int value;
        int digits;
        QString before; // the separator between the token before and this one
        QString word;
    };
    std::vector<Token> tokens;
    enum class Kind
    {
        Separator,
        Digit,
        Letter
    };
    Kind last = Kind::Separator;
    QString separator;
    char32_t zero = 0; // the digits' script, by its zero
    for (const char32_t c : text.toUcs4()) {
        // Marks of writing direction, as around the fields of right-to-left dates.
        if (QChar::category(c) == QChar::Other_Format) continue;
        if (QChar::category(c) == QChar::Number_DecimalDigit) {
            const int digit = QChar::digitValue(c);
            if (zero != 0 && c - char32_t(digit) != zero) return {};
            zero = c - char32_t(digit);
            if (last == Kind::Letter) return {};
            if (last != Kind::Digit) tokens.push_back({true, 0, 0, std::exchange(separator, {}), {}});
            Token &number = tokens.back();
            if (++number.digits > 4) return {};
            number.value = number.value * 10 + digit;
            last = Kind::Digit;
        } else if (isLetterOrMark(c)) {
            if (last == Kind::Digit) return {};
            if (last != Kind::Letter) tokens.push_back({false, 0, 0, std::exchange(separator, {}), {}});
            tokens.back().word += QString::fromUcs4(&c, 1);
            last = Kind::Letter;
        } else {
            separator += QString::fromUcs4(&c, 1);
            last = Kind::Separator;
        }
    }
    // Nothing before the date; after it at most the full stop some forms end with.
    const bool endsClean = separator.isEmpty() || separator == u".";
    if (tokens.empty() || !tokens.front().before.isEmpty()) return {};

    const auto isNumber = [](const Token &t, int least, int most) {
        return t.number && t.digits >= least && t.digits <= most;
    };
    const qsizetype count = qsizetype(tokens.size());
    if (count >= 3 && isNumber(tokens[0], 1, 4) && isNumber(tokens[1], 1, 2) && isNumber(tokens[2], 1, 4)) {
        // After the numbers at most a word of its own, as the year mark of "1.12.2026 г.", and
        // not a month's name, which would name a second month.
        if (count > 4 || !endsClean) return {};
        if (count == 4 && (tokens[3].number || tokens[3].before != u" " || monthOfName(tokens[3].word) != 0))
            return {};
        const QString &between = tokens[1].before;
        if (tokens[2].before != between) return {};
        const bool dots = between == u"." || between == u". ";
        const Token &first = tokens[0];
        const Token &second = tokens[1];
        const Token &third = tokens[2];
        if (first.digits == 4 && third.digits <= 2 && (dots || between == u"-" || between == u"/"))
            return QDate(first.value, second.value, third.value);
        if (first.digits <= 2 && third.digits == 4 && dots)
            return QDate(third.value, second.value, first.value);
        return {};
    }
    if (count == 3 && endsClean) {
        // Day, month's name and year in any order, apart by blanks, commas or full stops.
        const Token *day = nullptr;
        const Token *year = nullptr;
        int month = 0;
        for (const Token &token : tokens) {
            if (&token != &tokens.front()) {
                if (token.before.isEmpty()) return {};
                for (const QChar c : token.before) {
                    if (c != u' ' && c != u',' && c != u'.') return {};
                }
            }
            if (!token.number)
                month = month ? -1 : monthOfName(token.word);
            else if (token.digits == 4 && !year)
                year = &token;
            else if (token.digits <= 2 && !day)
                day = &token;
            else
                return {};
        }
        if (month <= 0 || !day || !year) return {};
        return QDate(year->value, month, day->value);
    }
    return {};
}
