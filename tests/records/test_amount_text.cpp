#include "records/AmountKeyFilter.h"
#include "records/AmountText.h"

#include <QtTest>

class TestAmountText : public QObject
{
    Q_OBJECT

private slots:
    void fromDouble_data();
    void fromDouble();
    void toDouble_data();
    void toDouble();
    void negated_data();
    void negated();
    void dates();
    void timeWithoutZone_data();
    void timeWithoutZone();
    void singleLine();
    void keyFilter_data();
    void keyFilter();
    void typeable_data();
    void typeable();
};

void TestAmountText::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Whole values print with no decimal point.
    QTest::newRow("whole") << 100.0 << "100";
    QTest::newRow("half") << 12.5 << "12.5";
    // 0.1 + 0.2 is 0.30000000000000004 as a double; keeping 15 significant digits gives 0.3.
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.3";
    QTest::newRow("negative") << -12.25 << "-12.25";
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero prints without a sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    // A tiny result is not rounded to zero: -2.7755575615628914e-17 is shown with 15 significant
    // digits.
    QTest::newRow("difference to zero") << 0.3 - 0.1 - 0.2 << "-2.77555756156289e-17";
    QTest::newRow("fifteen digits") << 123456789012.345 << "123456789012.345";
    QTest::newRow("cents after many adds") << 88.25 << "88.25";
    // Values this large switch to exponent form.
    QTest::newRow("large") << 1e20 << "1e+20";
}

void TestAmountText::fromDouble()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(AmountText::fromDouble(value), text);
}

void TestAmountText::toDouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    // Leading zeros, a dot at either end and an exponent are all read.
    QTest::newRow("leading zeros") << "007" << true << 7.0;
    QTest::newRow("trailing dot") << "12." << true << 12.0;
    QTest::newRow("leading dot") << ".5" << true << 0.5;
    QTest::newRow("typed amount") << "0100.50" << true << 100.5;
    QTest::newRow("negative") << "-40" << true << -40.0;
    QTest::newRow("exponent") << "1.5e+20" << true << 1.5e20;
    // Text that is not a number gives no value, and valueOrZero then gives 0.
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("lone dot") << "." << false << 0.0;
    // Only a dot marks decimals.
    QTest::newRow("comma decimal") << "12,5" << false << 0.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
    QTest::newRow("double negation") << "--5" << false << 0.0;
    // A value beyond the double range is refused rather than read as infinity.
    QTest::newRow("out of range") << "1e400" << false << 0.0;
    QTest::newRow("infinity word") << "inf" << false << 0.0;
}

void TestAmountText::toDouble()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(double, value);
    const auto parsed = AmountText::toDouble(text);
    QCOMPARE(parsed.has_value(), number);
    if (number) QCOMPARE(*parsed, value);
    QCOMPARE(AmountText::valueOrZero(text), number ? value : 0.0);
}

void TestAmountText::negated_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("negation");
    QTest::newRow("positive") << "125"
                              << "-125";
    QTest::newRow("negative stays a number") << "-30.5"
                                             << "30.5";
    // Zero and empty text both negate to -0.
    QTest::newRow("zero") << "0"
                          << "-0";
    QTest::newRow("empty counts as zero") << ""
                                          << "-0";
}

void TestAmountText::negated()
{
    QFETCH(QString, text);
    QFETCH(QString, negation);
    QCOMPARE(AmountText::negated(text), negation);
    // Every negation must itself count as a number, -0 included.
    QVERIFY(AmountText::isNumber(negation));
}

void TestAmountText::dates()
{
    // en_US under the tests: month/day/four-digit year, read back with the same pattern.
    QCOMPARE(AmountText::datePattern(), QStringLiteral("M/d/yyyy"));
    // Month and day carry no leading zeros.
    QCOMPARE(AmountText::fromDate(QDate(2026, 3, 4)), QStringLiteral("3/4/2026"));
    QCOMPARE(AmountText::toDate(QStringLiteral("12/31/1999")), QDate(1999, 12, 31));
}

void TestAmountText::timeWithoutZone_data()
{
    // Long time formats as the locales give them: the zone goes, and nothing that held it stays.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("time");
    // The zone letter t goes along with the blank before it.
    QTest::newRow("after a blank (en_US)") << "h:mm:ss AP t"
                                           << "h:mm:ss AP";
    QTest::newRow("in brackets (fa_IR)") << "H:mm:ss (t)"
                                         << "H:mm:ss";
    QTest::newRow("in square brackets (yue_HK)") << "APh:mm:ss [t]"
                                                 << "APh:mm:ss";
    QTest::newRow("after a comma (sq_AL)") << "h:mm:ss AP, t"
                                           << "h:mm:ss AP";
    QTest::newRow("in front (my_MM)") << "t HH:mm:ss"
                                      << "HH:mm:ss";
    // Quoted text before the zone stays, with the dot after it.
    QTest::newRow("after quoted text (bg_BG)") << "H:mm:ss 'ч'. t"
                                               << "H:mm:ss 'ч'.";
    // A t inside quotes is literal text and is kept; only the unquoted t goes.
    QTest::newRow("a t in quoted text stays") << "H:mm:ss 'Uhrzeit' t"
                                              << "H:mm:ss 'Uhrzeit'";
    QTest::newRow("no zone") << "HH:mm:ss"
                             << "HH:mm:ss";
}

void TestAmountText::timeWithoutZone()
{
    QFETCH(QString, format);
    QFETCH(QString, time);
    QCOMPARE(AmountText::withoutZone(format), time);
}

void TestAmountText::singleLine()
{
    // Line breaks, \r as well as \n, are dropped without a blank in their place; other blanks
    // stay.
    QCOMPARE(AmountText::singleLine(QStringLiteral("Rent\r\nflat")), QStringLiteral("Rentflat"));
    QCOMPARE(AmountText::singleLine(QStringLiteral(" a\nb ")), QStringLiteral(" ab "));
}

void TestAmountText::keyFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // At position 5 of 12.34 the digit would make 12.345, a third decimal, and is refused.
    QTest::newRow("digit after two decimals") << "12.34" << 5 << 0 << "5" << false;
    QTest::newRow("digit in front") << "12.34" << 0 << 0 << "5" << true;
    // At position 4 the typed digit becomes the second decimal, giving 12.354, and it is let
    // through.
    QTest::newRow("third decimal in the middle") << "12.34" << 4 << 0 << "5" << true;
    // Replacing the selected 34 with 5 gives 12.5.
    QTest::newRow("digit over a selection at the end") << "12.34" << 3 << 2 << "5" << true;
    QTest::newRow("digit after one decimal") << "12.3" << 4 << 0 << "5" << true;
    QTest::newRow("second dot") << "12.34" << 5 << 0 << "." << false;
    // Replacing 34 with a dot would leave the first dot in place, making two.
    QTest::newRow("dot over selected decimals") << "12.34" << 3 << 2 << "." << false;
    // Replacing .3 with a dot gives 12.4.
    QTest::newRow("dot over selected dot") << "12.34" << 2 << 2 << "." << true;
    // A dot is refused when more than two digits would follow it: at 1 in 1234 it gives 1.234,
    // while at 2 it gives 12.34.
    QTest::newRow("dot with three after") << "1234" << 1 << 0 << "." << false;
    QTest::newRow("dot with two after") << "1234" << 2 << 0 << "." << true;
    QTest::newRow("dot at end") << "1234" << 4 << 0 << "." << true;
    // Replacing the selection 23 in 12345 with a dot gives 1.45.
    QTest::newRow("dot over selection leaving two") << "12345" << 1 << 2 << "." << true;
    QTest::newRow("dot into empty box") << "" << 0 << 0 << "." << true;
    // Letters, signs, commas and blanks are refused.
    QTest::newRow("letter") << "12" << 2 << 0 << "a" << false;
    QTest::newRow("minus") << "12" << 0 << 0 << "-" << false;
    QTest::newRow("comma") << "12" << 2 << 0 << "," << false;
    QTest::newRow("blank") << "12" << 2 << 0 << " " << false;
    // A paste control character is refused while backspace passes.
    QTest::newRow("paste control character") << "12" << 2 << 0 << QString(QChar(22)) << false;
    QTest::newRow("backspace") << "12.34" << 5 << 0 << QString(QChar(8)) << true;
}

void TestAmountText::keyFilter()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // Only the first character of typed is tested.
    QCOMPARE(AmountKeyFilter::accepts(text, start, length, typed.at(0)), accepted);
}

void TestAmountText::typeable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typeable");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("lone dot") << "." << true;
    QTest::newRow("amount") << "12.50" << true;
    QTest::newRow("leading zeros and trailing dot") << "007." << true;
    // typeable lets a third decimal through, since keyFilter allows one typed in the middle.
    QTest::newRow("third decimal") << "1.234" << true;
    // Only plain digits and at most one dot count: exponents, signs, blanks and line breaks do
    // not.
    QTest::newRow("exponent") << "9e9" << false;
    QTest::newRow("sign") << "-5" << false;
    QTest::newRow("plus") << "+5" << false;
    QTest::newRow("two dots") << "1.2.3" << false;
    QTest::newRow("comma") << "12,50" << false;
    QTest::newRow("blank") << " 5" << false;
    QTest::newRow("line break") << "5\n" << false;
    QTest::newRow("other digits") << QStringLiteral("\u0661\u0662") << false;
    QTest::newRow("infinity") << "inf" << false;
}

void TestAmountText::typeable()
{
    QFETCH(QString, text);
    QFETCH(bool, typeable);
    QCOMPARE(AmountKeyFilter::typeable(text), typeable);
}

QTEST_GUILESS_MAIN(TestAmountText)
#include "test_amount_text.moc"
