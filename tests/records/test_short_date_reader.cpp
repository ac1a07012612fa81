/*
 * Checks ShortDateReader against AmountText::toDate, which reads a date in the locale's short-date
 * pattern. Whenever toDate gives a valid date, read must return exactly that date. Otherwise read
 * must return what readOtherForm returns, and readOtherForm tries forms written under other
 * settings. read covers fixed cases, readsAsTheLocale compares the two on generated texts, and
 * readsOtherForms pins down what the fallback accepts and what it leaves invalid.
 */
#include "records/AmountText.h"
#include "records/ShortDateReader.h"

#include <QRandomGenerator>
#include <QtTest>

class TestShortDateReader : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void readsAsTheLocale_data();
    void readsAsTheLocale();
    void readsOtherForms_data();
    void readsOtherForms();
};

void TestShortDateReader::read_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // as the locale reads it: invalid where the text is no date
    // Under M/d/yyyy the month and day take one or two digits, with or without a leading zero. The
    // year needs exactly four digits: 0001 and a signed year read, year 0 does not.
    const QString us = QStringLiteral("M/d/yyyy");
    QTest::newRow("one-digit fields") << us << "1/2/2026" << QDate(2026, 1, 2);
    QTest::newRow("two-digit fields") << us << "12/31/2026" << QDate(2026, 12, 31);
    QTest::newRow("leading zeros") << us << "01/02/2026" << QDate(2026, 1, 2);
    QTest::newRow("leap day") << us << "2/29/2024" << QDate(2024, 2, 29);
    QTest::newRow("first year") << us << "1/2/0001" << QDate(1, 1, 2);
    QTest::newRow("year before the era") << us << "1/2/-2026" << QDate(-2026, 1, 2);
    // Calendar limits apply: February 30 fails, and so does February 29 of 2100, which as a
    // century year not divisible by 400 is no leap year.
    QTest::newRow("day past the month") << us << "2/30/2026" << QDate();
    QTest::newRow("no leap day in 2100") << us << "2/29/2100" << QDate();
    QTest::newRow("month 13") << us << "13/1/2026" << QDate();
    QTest::newRow("day 0") << us << "1/0/2026" << QDate();
    QTest::newRow("year 0") << us << "1/2/0000" << QDate();
    QTest::newRow("two-digit year") << us << "2/3/26" << QDate();
    QTest::newRow("five-digit year") << us << "2/3/20260" << QDate();
    QTest::newRow("three-digit month") << us << "001/2/2026" << QDate();
    // The pattern itself tolerates no blank, no other separator and no digit outside ASCII.
    QTest::newRow("blank before") << us << " 1/2/2026" << QDate();
    QTest::newRow("blank after") << us << "1/2/2026 " << QDate();
    QTest::newRow("other separator") << us << "1-2-2026" << QDate();
    QTest::newRow("other order") << us << "2026-01-02" << QDate();
    QTest::newRow("full-width digits") << us << "１/２/２０２６" << QDate();
    QTest::newRow("empty") << us << "" << QDate();
    QTest::newRow("dd.MM.yyyy") << "dd.MM.yyyy"
                                << "02.01.2026" << QDate(2026, 1, 2);
    // dd demands two digits, so 2.1.2026 fails here, while d in the next row takes 02 as well as
    // 2.
    QTest::newRow("dd.MM.yyyy, one digit") << "dd.MM.yyyy"
                                           << "2.1.2026" << QDate();
    QTest::newRow("d.M.yyyy, leading zeros") << "d.M.yyyy"
                                             << "02.01.2026" << QDate(2026, 1, 2);
    QTest::newRow("d/M/yyyy") << "d/M/yyyy"
                              << "13/1/2026" << QDate(2026, 1, 13);
    QTest::newRow("yyyy-MM-dd") << "yyyy-MM-dd"
                                << "2026-01-02" << QDate(2026, 1, 2);
    QTest::newRow("yyyy. M. d.") << "yyyy. M. d."
                                 << "2026. 1. 2." << QDate(2026, 1, 2);
    QTest::newRow("dd/MM yyyy") << "dd/MM yyyy"
                                << "02/01 2026" << QDate(2026, 1, 2);
    QTest::newRow("right-to-left marks") << QString::fromUtf8("d\u200F/M\u200F/yyyy")
                                         << QString::fromUtf8("2\u200F/1\u200F/2026") << QDate(2026, 1, 2);
    QTest::newRow("month name") << "d MMM yyyy"
                                << "2 Jan 2026" << QDate(2026, 1, 2);
    // Quoted text in the pattern must appear literally in the text.
    QTest::newRow("quoted text") << "d.MM.yyyy 'г'." << QString::fromUtf8("2.01.2026 г.")
                                 << QDate(2026, 1, 2);
    QTest::newRow("fields without separators") << "yyyyMMdd"
                                               << "20260102" << QDate(2026, 1, 2);
}

void TestShortDateReader::read()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(AmountText::toDate(text, pattern), date);
    const ShortDateReader reader(pattern);
    // Where the locale reads no date, this checks only that read agrees with readOtherForm,
    // whatever that gives.
    QCOMPARE(reader.read(text), date.isValid() ? date : reader.readOtherForm(text));
}

void TestShortDateReader::readsAsTheLocale_data()
{
    QTest::addColumn<QString>("pattern");
    // Each pattern is its own data row, so a failure names it. The patterns mix one- and two-digit
    // fields, dot, slash, dash and dot-blank separators, and a form with no separators.
    for (const char *pattern : {"M/d/yyyy", "MM/dd/yyyy", "d.M.yyyy", "dd.MM.yyyy", "yyyy-MM-dd",
                                "yyyy. M. d.", "d/MM/yyyy", "yyyyMMdd"})
        QTest::newRow(pattern) << QString::fromLatin1(pattern);
}

// Texts near the pattern's own form: fields of none to five digits, now and then a sign, a blank
// or a foreign digit, separators now and then swapped. Every one reads as the locale reads it,
// and only a text the locale does not read goes on to the other forms.
void TestShortDateReader::readsAsTheLocale()
{
    QFETCH(QString, pattern);
    const ShortDateReader reader(pattern);
    // A fixed seed gives the same texts on every run, so a text printed on failure can be
    // reproduced.
    QRandomGenerator random(20260214);
    const QString odd = QString::fromUtf8("+- /.0x\u0661\uFF11");
    int valid = 0;
    constexpr int Texts = 20000;
    for (int i = 0; i < Texts; ++i) {
        QString text;
        // The pattern is walked as runs of one repeated character. For example, "yyyy. M. d."
        // yields the runs yyyy, ".", " ", M, ".", " ", d, ".".
        for (qsizetype p = 0; p < pattern.size();) {
            const QChar c = pattern[p];
            qsizetype run = 1;
            while (p + run < pattern.size() && pattern[p + run] == c)
                ++run;
            p += run;
            if (random.bounded(40) == 0) text += odd[random.bounded(int(odd.size()))];
            // Any run that is not a field is copied as it stands, or about one time in thirty
            // replaced by a single character from odd.
            if (c != u'd' && c != u'M' && c != u'y') {
                text +=
                    random.bounded(30) == 0 ? QString(odd[random.bounded(int(odd.size()))]) : QString(run, c);
                continue;
            }
            // bounded(high) returns 0 to high - 1, so months 0 to 13, days 0 to 31 in any month
            // and years 0 to 9999 all occur, including values no date has.
            const int high = c == u'y' ? 10000 : c == u'M' ? 14 : 32;
            // The year is padded to four digits and other fields to the run's length. One time in
            // eight the width is instead drawn from 0 to 5.
            int digits = c == u'y' ? 4 : int(run);
            if (random.bounded(8) == 0) digits = int(random.bounded(6));
            const QString number = QString::number(random.bounded(high));
            // Padding only adds zeros in front and never cuts: a month 7 at width 3 becomes 007, a
            // year 26 becomes 0026, and width 0 leaves 7 alone.
            text += digits > number.size() ? QString(digits - number.size(), u'0') + number : number;
        }
        const QDate expected = AmountText::toDate(text, pattern);
        QVERIFY2(reader.read(text) == (expected.isValid() ? expected : reader.readOtherForm(text)),
                 qPrintable(text));
        // valid counts the texts the locale reads as dates. The check below needs more than 5000
        // of the 20000.
        if (expected.isValid()) ++valid;
    }
    // The texts are near enough the form for many of them to be dates.
    QVERIFY2(valid > Texts / 4, qPrintable(QString::number(valid)));
}

void TestShortDateReader::readsOtherForms_data()
{
    QTest::addColumn<QString>("pattern"); // the short-date form of the settings that read
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid where the form leaves the date in doubt
    const QString us = QStringLiteral("M/d/yyyy");
    const QString c = QStringLiteral("d MMM yyyy");
    const QString de = QStringLiteral("dd.MM.yyyy");
    const QDate december(2026, 12, 1);
    // What the program writes under other settings, read where their own form is not taken.
    QTest::newRow("de_DE under en_US") << us << "01.12.2026" << december;
    QTest::newRow("de_DE under C") << c << "01.12.2026" << december;
    QTest::newRow("C under en_US") << us << "1 Dec 2026" << december;
    QTest::newRow("C under de_DE") << de << "1 Dec 2026" << december;
    // With the year first, digits of other scripts are read as year, month, day.
    QTest::newRow("fa_IR under en_US") << us << QString::fromUtf8("۲۰۲۶/۱۲/۱") << december;
    QTest::newRow("fa_IR under de_DE") << de << QString::fromUtf8("۲۰۲۶/۱۲/۱") << december;
    QTest::newRow("ne_NP, Devanagari") << us << QString::fromUtf8("२०२६/१२/१") << december;
    QTest::newRow("ckb_IQ, Arabic-Indic") << us << QString::fromUtf8("٢٠٢٦-١٢-٠١") << december;
    QTest::newRow("sv_SE") << us << "2026-12-01" << december;
    // A blank after each dot and a final full stop are accepted, whether the year comes first or
    // last.
    QTest::newRow("ko_KR") << de << "2026. 12. 1." << december;
    QTest::newRow("hu_HU") << us << "2026. 12. 01." << december;
    QTest::newRow("hr_HR") << us << "01. 12. 2026." << december;
    QTest::newRow("bg_BG, year mark") << us << QString::fromUtf8("1.12.2026 г.") << december;
    // English month names are read in short or long form, before or after the day; the lowercase
    // "december" still reads.
    QTest::newRow("month name first") << us << "Dec 1, 2026" << december;
    QTest::newRow("long month name") << de << "1 december 2026" << december;
    // Numbers between dots with the year last are read day first, so 2.1.2026 is 2 January
    // although the reader's own pattern puts the month first.
    QTest::newRow("day first between dots, whatever the settings") << us << "2.1.2026" << QDate(2026, 1, 2);
    QTest::newRow("right-to-left marks, year first")
        << us << QString::fromUtf8("2026\u200F/12\u200F/1") << december;
    // Slashes or dashes with the year last: January or December, which only the settings tell.
    QTest::newRow("en_US under de_DE") << de << "12/1/2026" << QDate();
    QTest::newRow("en_US under C") << c << "12/1/2026" << QDate();
    QTest::newRow("en_GB under en_US") << us << "13/12/2026" << QDate();
    QTest::newRow("nl_NL") << us << "01-12-2026" << QDate();
    QTest::newRow("ar_EG, Arabic-Indic") << us << QString::fromUtf8("١\u200F/١٢\u200F/٢٠٢٦") << QDate();
    QTest::newRow("mr_IN, Devanagari") << us << QString::fromUtf8("१/१२/२०२६") << QDate();
    // No date at all, or a date no settings write.
    QTest::newRow("day past the month") << us << "31.11.2026" << QDate();
    QTest::newRow("month 13, day first") << us << "1.13.2026" << QDate();
    QTest::newRow("month 13, year first") << us << "2026-13-01" << QDate();
    // Among the refusals: two-digit or signed years, mixed separators or scripts, anything extra
    // before or after, and a month name run into digits.
    QTest::newRow("two-digit year") << us << "01.12.26" << QDate();
    QTest::newRow("year between") << us << "12.2026.1" << QDate();
    QTest::newRow("dot between day and month only") << us << "1.12/2026" << QDate();
    QTest::newRow("year before the era, day first") << us << "1.12.-2026" << QDate();
    QTest::newRow("year before the era, year first") << us << "-2026-12-01" << QDate();
    QTest::newRow("year before the era, month name") << us << "1 Dec -2026" << QDate();
    QTest::newRow("four numbers") << us << "1.12.2026.5" << QDate();
    QTest::newRow("a number after, day first") << us << "1.12.2026 12" << QDate();
    QTest::newRow("a number after, year first") << us << "2026-12-01 7" << QDate();
    QTest::newRow("separators unlike") << us << "2026-12/01" << QDate();
    QTest::newRow("blank before") << us << " 01.12.2026" << QDate();
    QTest::newRow("two full stops after") << us << "01.12.2026.." << QDate();
    QTest::newRow("year mark before") << us << QString::fromUtf8("г. 1.12.2026") << QDate();
    QTest::newRow("digits of two scripts") << us << QString::fromUtf8("2026/١٢/1") << QDate();
    QTest::newRow("no month's name") << us << "1 Foo 2026" << QDate();
    QTest::newRow("two months' names") << us << "1 Dec 2026 Jan" << QDate();
    QTest::newRow("a month's name and three numbers") << us << "Dec 1.12.2026" << QDate();
    QTest::newRow("month name, no year") << us << "1 Dec 26" << QDate();
    QTest::newRow("letters against digits") << us << "1Dec2026" << QDate();
    QTest::newRow("empty") << us << "" << QDate();
}

void TestShortDateReader::readsOtherForms()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // Each row is first confirmed to be outside the reader's own pattern, so that read and
    // readOtherForm are both tested on the fallback path.
    QVERIFY(!AmountText::toDate(text, pattern).isValid());
    const ShortDateReader reader(pattern);
    QCOMPARE(reader.read(text), date);
    QCOMPARE(reader.readOtherForm(text), date);
}

QTEST_GUILESS_MAIN(TestShortDateReader)
#include "test_short_date_reader.moc"
