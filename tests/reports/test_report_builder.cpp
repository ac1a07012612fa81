/*
 * Tests the report side: how ReportAmount turns amount text into a rank, how ReportBuilder chooses
 * and orders the rows of each report, how fill puts a report into a grid, and how ReportLoad
 * rejects a damaged data file. The helpers build a grid with log records in columns 9 to 14 of
 * given rows, flatten a ReportTable into "|"-joined rows, and write records that hold a single
 * amount. The cases cover ranking: rounding of halves to even, amounts past 64 bits or beyond what
 * a double holds, and text that is no number. They also cover row order: ties kept in grid order,
 * highest row first, blank and undated rows dropped, and dates read as the locale reads them.
 */
#include "grid/List.h"
#include "reports/ReportAmount.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportLoad.h"
#include "support/DataGridFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// A data grid whose row r holds log record log[r - 1] ("" for a blank row), after the settings
// rows a first run writes.
std::unique_ptr<List> seed(const QStringList &log)
{
    auto grid = std::make_unique<List>();
    datagrid::setUp(*grid);
    for (int i = 0; i < log.size(); ++i) {
        // Record i goes to row i + 1; an empty string leaves that row blank.
        if (!log[i].isEmpty()) datagrid::putLog(*grid, i + 1, log[i]);
    }
    // Adds rows until the grid has at least log.size() rows, so trailing blank records still exist
    // as rows. A grid already that long is left as it is.
    while (grid->ListCount < log.size())
        grid->AddRow();
    return grid;
}

QStringList rows(const ReportTable &table)
{
    // Joins each report row's cells with "|", in the same layout as the log strings the tests
    // seed.
    QStringList out;
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells << table.cell(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// A log record with only a name and the amount in the given column (11, 12 or 13).
QString amount(const QString &name, int column, const QString &value, const QString &date = "3/1/2026")
{
    QStringList cells{date, name, QString(), QString(), QString(), QString()};
    // Column 9 maps to index 0, so 11, 12 and 13 fill the income, expense and balance cells. For
    // example, amount("a", 11, "7") gives "3/1/2026|a|7|||".
    cells[column - 9] = value;
    return cells.join(QLatin1Char('|'));
}
} // namespace

class TestReportBuilder : public QObject
{
    Q_OBJECT

private slots:
    void amountReader_data();
    void amountReader();
    void descending_data();
    void descending();
    void lastOnTop_data();
    void lastOnTop();
    void singleName_data();
    void singleName();
    void dateRange_data();
    void dateRange();
    void unreadDatesText_data();
    void unreadDatesText();
    void dateRangeReadsDatesAsTheLocale();
    void dateRangeKeepsGridOrderWhereverCellsLie();
    void ranking_data();
    void ranking();
    void enteringOrderKeepsEveryRow();
    void fillReplacesGridInOneStep();
    void loadAndCheck_data();
    void loadAndCheck();
};

void TestReportBuilder::amountReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rank"); // empty for no rank
    // Ranks are whole numbers, with halves rounded to the even neighbour: 12.5 gives 12, 13.5
    // gives 14 and -2.5 gives -2.
    QTest::newRow("whole") << "250"
                           << "250";
    QTest::newRow("half down to even") << "12.5"
                                       << "12";
    QTest::newRow("half up to even") << "13.5"
                                     << "14";
    QTest::newRow("below half") << "12.4"
                                << "12";
    QTest::newRow("above half") << "11.6"
                                << "12";
    QTest::newRow("negative half") << "-2.5"
                                   << "-2";
    QTest::newRow("deletion record") << "-40"
                                     << "-40";
    // Grouping commas, words and empty text give no rank at all.
    QTest::newRow("grouped is no amount") << "1,000"
                                          << "";
    QTest::newRow("word") << "abc"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
    // Values past 32 and past 64 bits still rank; the last two 64-bit rows need the digit form the
    // reader checks for.
    QTest::newRow("beyond 32 bits") << "3000000000"
                                    << "3000000000";
    QTest::newRow("largest 32-bit") << "2147483647"
                                    << "2147483647";
    QTest::newRow("fourteen zeros") << "100000000000000"
                                    << "100000000000000";
    QTest::newRow("largest 64-bit") << "9223372036854775807"
                                    << "9223372036854775807";
    QTest::newRow("beyond 64 bits") << "9223372036854775808"
                                    << "9223372036854775808";
    QTest::newRow("below 64 bits") << "-9223372036854775809"
                                   << "-9223372036854775809";
    // An exponent is spelled out in digits: 1.5e+20 gives 15 followed by 19 zeros.
    QTest::newRow("written with an exponent") << "1.5e+20"
                                              << "150000000000000000000";
    // The 15 written digits followed by 294 zeros make the 309 digits of 1.79769313486231e308.
    QTest::newRow("largest double") << "1.79769313486231e+308"
                                    << "179769313486231" + QString(294, u'0');
    // A value past what a double can hold gives no rank.
    QTest::newRow("beyond every double") << "1e309"
                                         << "";
    // Halves a double does not hold: decided by the digits as written.
    QTest::newRow("long half down to even") << "12345678901234567890.5"
                                            << "12345678901234567890";
    QTest::newRow("long half up to even") << "12345678901234567891.5"
                                          << "12345678901234567892";
    // Anything above half rounds up: 2.5 would round to 2, but the extra 1 in the last digit gives
    // 3.
    QTest::newRow("a hair above half") << "2.5000000000000000001"
                                       << "3";
    // The 21 nines are odd, so the half rounds up and carries into a 22nd digit.
    QTest::newRow("carried into a new digit") << "999999999999999999999.5"
                                              << "1000000000000000000000";
}

void TestReportBuilder::amountReader()
{
    QFETCH(QString, text);
    QFETCH(QString, rank);
    const std::optional<ReportAmount::Rank> got = ReportAmount::rank(text);
    if (rank.isEmpty()) {
        QVERIFY(!got);
        return;
    }
    QVERIFY(got);
    // With beyond empty, value holds the whole rank. Otherwise beyond holds the digits without a
    // sign, and only the sign of value adds the minus: "-9223372036854775809" is written back as
    // "-" plus its digits.
    const QString written = got->beyond.empty() ? QString::number(got->value)
                                                : (got->value < 0 ? QStringLiteral("-") : QString()) +
                                                      QString::fromStdString(got->beyond);
    QCOMPARE(written, rank);
}

void TestReportBuilder::descending_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("expected"); // the Transaction cells, in report order
    // The log columns a report can rank by.
    const int income = 11;
    const int expense = 12;
    const int balance = 13;
    // b and c tie at 9 and keep grid order, so b comes before c.
    QTest::newRow("ties keep grid order") << income << 0
                                          << QStringList{amount("a", income, "7"), amount("b", income, "9"),
                                                         amount("c", income, "9"), amount("d", income, "3")}
                                          << QStringList{"b", "c", "a", "d"};
    // 12.5, 12.4 and 11.6 all rank as 12 and keep grid order behind d, whose 12.6 ranks as 13.
    QTest::newRow("rounded ties and halves to even")
        << income << 0
        << QStringList{amount("a", income, "12.5"), amount("b", income, "12.4"), amount("c", income, "11.6"),
                       amount("d", income, "12.6")}
        << QStringList{"d", "a", "b", "c"};
    // With a start of 0, amounts of zero and below are not ranked. They follow the positive ones
    // in grid order, so b (-150) comes before c (0).
    QTest::newRow("zero and negative trail in grid order")
        << income << 0
        << QStringList{amount("a", income, "5"), amount("b", income, "-150"), amount("c", income, "0"),
                       amount("d", income, "8")}
        << QStringList{"d", "a", "b", "c"};
    // Text that is no number, including 1e999, which is past any double, stays listed and joins
    // the trailing group in grid order.
    QTest::newRow("keys that are no number join the trailing group")
        << expense << 0
        << QStringList{amount("a", expense, "abc"), amount("b", expense, "5"), amount("c", expense, "1,000"),
                       amount("d", expense, "-3"), amount("e", expense, "1e999")}
        << QStringList{"b", "a", "c", "d", "e"};
    QTest::newRow("amounts beyond 32 bits rank by value")
        << income << 0 << QStringList{amount("a", income, "10"),
                                      amount("b", income, "100000000000000"),
                                      amount("c", income, "2147483648"),
                                      amount("d", income, "2147483647"),
                                      amount("e", income, "100000000000000"),
                                      amount("f", income, "9999999999")}
        << QStringList{"b", "e", "f", "c", "d", "a"};
    // Beyond 64 bits and beyond what a double tells apart: the digits as written decide, and
    // equal ranks keep grid order.
    QTest::newRow("amounts beyond 64 bits rank by every digit")
        << income << 0 << QStringList{amount("a", income, "12345678901234567890.5"),
                                      amount("b", income, "5"),
                                      amount("c", income, "12345678901234567891"),
                                      amount("d", income, "1e+20"),
                                      amount("e", income, "12345678901234567890.4"),
                                      amount("f", income, "99999999999999999999.5"),
                                      amount("g", income, "9223372036854775807")}
        << QStringList{"d", "f", "c", "a", "e", "g", "b"};
    // With BalanceStart, -5 still ranks by value, while -3000000000 and -10^20 fall into the
    // trailing group in grid order.
    QTest::newRow("balance: far below the start trails")
        << balance << int(ReportBuilder::BalanceStart)
        << QStringList{amount("a", balance, "-100000000000000000000"), amount("b", balance, "-5"),
                       amount("c", balance, "-3000000000"), amount("d", balance, "100000000000000000000")}
        << QStringList{"d", "b", "a", "c"};
    // Rows whose ranked cell is empty, whether blank rows or the expense record, are not listed at
    // all, unlike text that is no number.
    QTest::newRow("income report never lists an expense")
        << income << 0 << QStringList{amount("pay", income, "100"), "", amount("food", expense, "40"), ""}
        << QStringList{"pay"};
    QTest::newRow("expense report of a log without expenses")
        << expense << 0 << QStringList{amount("pay", income, "100"), ""} << QStringList{};
    QTest::newRow("no transactions at all") << income << 0 << QStringList{} << QStringList{};
    QTest::newRow("balance: zero above negative")
        << balance << int(ReportBuilder::BalanceStart)
        << QStringList{amount("a", balance, "100"), amount("b", balance, "-50"), amount("c", balance, "0")}
        << QStringList{"a", "c", "b"};
    // Ranked order here: 5, -999999998, -999999999, then -1000000000.
    QTest::newRow("balance start value")
        << balance << int(ReportBuilder::BalanceStart)
        << QStringList{amount("a", balance, "-999999999"), amount("b", balance, "5"),
                       amount("c", balance, "-1000000000"), amount("d", balance, "-999999998")}
        << QStringList{"b", "d", "a", "c"};
    // Ranks that differ in each of their bytes, and ties among them.
    QTest::newRow("ranks across the whole range")
        << balance << int(ReportBuilder::BalanceStart)
        << QStringList{amount("a", balance, "255"),       amount("b", balance, "65536"),
                       amount("c", balance, "-1"),        amount("d", balance, "2147483647"),
                       amount("e", balance, "256"),       amount("f", balance, "-999999998"),
                       amount("g", balance, "65536"),     amount("h", balance, "16777216"),
                       amount("i", balance, "-16777216"), amount("j", balance, "255")}
        << QStringList{"d", "h", "b", "g", "e", "a", "j", "c", "i", "f"};
    // Enough equal ranks that a sort which leaves short runs to insertion sort would part ties.
    QStringList manyTies;
    QStringList manyTiesOrder;
    QStringList lower;
    // Of 48 rows, every eighth one from t03 has 9 (six rows) and the rest have 7. Each group is
    // expected in grid order.
    for (int i = 0; i < 48; ++i) {
        const QString name = QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'));
        const bool high = i % 8 == 3;
        manyTies << amount(name, income, high ? "9" : "7");
        (high ? manyTiesOrder : lower) << name;
    }
    QTest::newRow("many ties keep grid order") << income << 0 << manyTies << manyTiesOrder + lower;
    QTest::newRow("blank rows between records")
        << income << 0 << QStringList{"", amount("a", income, "1"), "", "", amount("b", income, "2"), ""}
        << QStringList{"b", "a"};
    // b has an amount but no date, so it is left out.
    QTest::newRow("a last row without a date is dropped")
        << income << 0 << QStringList{amount("a", income, "10"), amount("b", income, "5", QString())}
        << QStringList{"a"};
    // The Adjustment record's 5000 ranks first, and the deletion record's -40 falls into the
    // trailing group.
    QTest::newRow("adjustment and deletion records are ranked")
        << income << 0
        << QStringList{amount("x", income, "100"), "3/3/2026|Adjustment|5000|0|5000|Adjustment",
                       amount("y", income, "250"), amount("gone", income, "-40"), amount("z", income, "100")}
        << QStringList{"Adjustment", "y", "x", "z", "gone"};
}

void TestReportBuilder::descending()
{
    QFETCH(int, column);
    QFETCH(int, start);
    QFETCH(QStringList, log);
    QFETCH(QStringList, expected);
    const auto grid = seed(log);
    const ReportTable table = ReportBuilder::descending(*grid, column, start);
    // Every descending report shows the six log columns 9 to 14, with the name in cell 1.
    QCOMPARE(table.columnCount(), 6);
    QCOMPARE(table.sourceColumns, (std::vector<int>{9, 10, 11, 12, 13, 14}));
    QStringList names;
    for (qsizetype r = 0; r < table.rowCount(); ++r)
        names << table.cell(r, 1);
    QCOMPARE(names, expected);
    QCOMPARE(table.columns, ReportBuilder::transactionColumns());
}

void TestReportBuilder::lastOnTop_data()
{
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("expected");
    // Rows come out highest first, the blank row is skipped, and each row shows all six cells.
    QTest::newRow("reverse grid order without blank rows")
        << QStringList{"3/1/2026|a|10||10|n1", "3/2/2026|b||4|6|", "", "3/4/2026|c|1||7|x"}
        << QStringList{"3/4/2026|c|1||7|x", "3/2/2026|b||4|6|", "3/1/2026|a|10||10|n1"};
    // A record with only a balance, and no income or expense, is not listed.
    QTest::newRow("a balance alone is no amount")
        << QStringList{"3/1/2026|a|10||10|", "3/2/2026|odd|||6|"} << QStringList{"3/1/2026|a|10||10|"};
    QTest::newRow("no transactions") << QStringList{"", ""} << QStringList{};
    // A record without a date is dropped even when it is not the last row.
    QTest::newRow("a first row without a date is dropped")
        << QStringList{"3/1/2026|a|10||10|", "|b|5|||"} << QStringList{"3/1/2026|a|10||10|"};
}

void TestReportBuilder::lastOnTop()
{
    QFETCH(QStringList, log);
    QFETCH(QStringList, expected);
    QCOMPARE(rows(ReportBuilder::lastOnTop(*seed(log))), expected);
}

void TestReportBuilder::singleName_data()
{
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    // Twelve blank records, with entries at indices 3, 5, 8, 9 and 11, which are grid rows 4, 6,
    // 9, 10 and 12.
    QStringList log(12);
    log[3] = "3/4/2026|Food||4|1|";
    log[5] = "3/6/2026|food||5|1|";
    log[8] = "3/9/2026|Food|7||2|same name income";
    log[9] = "3/10/2026|Adjustment|1|1|0|Adjustment";
    log[11] = "3/12/2026|Food|-20||3|Income (Food) deleted!";
    // An exact name match lists income, expense and deletion records alike, highest row first.
    QTest::newRow("highest row first, both kinds and the deletion record")
        << log << "Food"
        << QStringList{"3/12/2026|Food|-20||3|Income (Food) deleted!", "3/9/2026|Food|7||2|same name income",
                       "3/4/2026|Food||4|1|"};
    QTest::newRow("case counts") << log << "food" << QStringList{"3/6/2026|food||5|1|"};
    QTest::newRow("adjustment records")
        << log << "Adjustment" << QStringList{"3/10/2026|Adjustment|1|1|0|Adjustment"};
    QTest::newRow("no records") << log << "Rent" << QStringList{};
    // The trailing blank is not trimmed, so "Food " matches nothing.
    QTest::newRow("no blanks trimmed") << log << "Food " << QStringList{};
}

void TestReportBuilder::singleName()
{
    QFETCH(QStringList, log);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    QCOMPARE(rows(ReportBuilder::singleName(*seed(log), name)), expected);
}

void TestReportBuilder::dateRange_data()
{
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected"); // Transaction cells
    QTest::addColumn<int>("unread");
    // Five dates cannot be read as the locale reads them: 13/45/2026, 2/30/2026, both 2/3/26 rows
    // and 13/2/2026. Forms such as 2026-02-01, 1 Feb 2026 and 14.02.2026 are read, and so is the
    // row written in other digits.
    const QStringList log{"12/31/2025|a|1|||",
                          "1/1/2026|b|1|||",
                          "",
                          "2/15/2026|c||1||",
                          "3/3/2026|d|||5|",
                          "2026-02-01|e|1|||",
                          "13/45/2026|f|1|||",
                          "1/1/2026|Adjustment|1|1|0|",
                          "2/28/2027|g|1|||",
                          "02/03/2026|h|1|||",
                          "2/30/2026|i|1|||",
                          "2/3/26|j|1|||",
                          "2/3/26|k|1|||",
                          "13/2/2026|l|1|||",
                          "1 Feb 2026|m|1|||",
                          QString::fromUtf8("۲۰۲۶/۲/۱|n|1|||"),
                          "14.02.2026|o|1|||"};
    // b on 1/1 and c on 2/15 are both included, and d on 3/3 falls outside.
    QTest::newRow("both ends included, newest row first")
        << log << QDate(2026, 1, 1) << QDate(2026, 2, 15)
        << QStringList{"o", "n", "m", "h", "Adjustment", "e", "c", "b"} << 5;
    QTest::newRow("one day") << log << QDate(2025, 12, 31) << QDate(2025, 12, 31) << QStringList{"a"} << 5;
    QTest::newRow("over years, last row included")
        << log << QDate(2025, 1, 1) << QDate(2027, 12, 31)
        << QStringList{"o", "n", "m", "h", "g", "Adjustment", "e", "d", "c", "b", "a"} << 5;
    // An empty range lists nothing, yet all five unreadable rows are still counted.
    QTest::newRow("from after to") << log << QDate(2026, 3, 1) << QDate(2026, 1, 1) << QStringList{} << 5;
    QTest::newRow("no transactions") << QStringList{"", ""} << QDate(2000, 1, 1) << QDate(2100, 1, 1)
                                     << QStringList{} << 0;
}

void TestReportBuilder::dateRange()
{
    QFETCH(QStringList, log);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    QFETCH(int, unread);
    const auto grid = seed(log);
    // Starting at -1 shows that dateRange writes the count even when it is 0.
    qsizetype unreadRows = -1;
    const ReportTable table = ReportBuilder::dateRange(*grid, from, to, &unreadRows);
    QStringList names;
    for (qsizetype r = 0; r < table.rowCount(); ++r)
        names << table.cell(r, 1);
    QCOMPARE(names, expected);
    QCOMPARE(unreadRows, qsizetype(unread));
}

void TestReportBuilder::unreadDatesText_data()
{
    QTest::addColumn<int>("unread");
    QTest::addColumn<QString>("text");
    // The text switches between singular and plural with the count.
    QTest::newRow("one") << 1 << "1 transaction was left out: its date could not be read.";
    QTest::newRow("several") << 1234 << "1234 transactions were left out: their dates could not be read.";
}

void TestReportBuilder::unreadDatesText()
{
    QFETCH(int, unread);
    QFETCH(QString, text);
    QCOMPARE(ReportBuilder::unreadDatesText(unread), text);
}

// Every date cell reads as the locale reads it, each on its own however alike the rows before it.
void TestReportBuilder::dateRangeReadsDatesAsTheLocale()
{
    // a, b and i share one date, c writes it with leading zeros, d and e are not real days, f and
    // g fall in the year -2026, and h is the next day.
    const auto grid = seed({"1/2/2026|a|1|||", "1/2/2026|b|1|||", "01/02/2026|c|1|||", "2/30/2026|d|1|||",
                            "2/30/2026|e|1|||", "1/2/-2026|f|1|||", "1/2/-2026|g|1|||", "1/3/2026|h|1|||",
                            "1/2/2026|i|1|||"});
    auto listed = [&](const QDate &from, const QDate &to) {
        const ReportTable table = ReportBuilder::dateRange(*grid, from, to);
        QStringList names;
        for (qsizetype r = 0; r < table.rowCount(); ++r)
            names << table.cell(r, 1);
        return names;
    };
    // Rows whose text matches earlier rows are read on their own too, and listed highest first.
    QCOMPARE(listed(QDate(2026, 1, 2), QDate(2026, 1, 2)), (QStringList{"i", "c", "b", "a"}));
    QCOMPARE(listed(QDate(2026, 1, 3), QDate(2026, 12, 31)), QStringList{"h"});
    // A year before the era is a date too.
    QCOMPARE(listed(QDate(-3000, 1, 1), QDate(2000, 1, 1)), (QStringList{"g", "f"}));
}

// Rows written from the last one up have their cells in memory in the opposite order: the report
// still lists them by row, the highest first.
void TestReportBuilder::dateRangeKeepsGridOrderWhereverCellsLie()
{
    constexpr int Rows = 60000; // cells over several megabytes
    List grid;
    // The fixture is set up on a 60000-row grid before the cells are written.
    grid.DoNotRender = true;
    datagrid::setUp(grid);
    grid.AddMoreThanOneRow(Rows - grid.ListCount);
    // Writing from the last row up. Odd rows get 1/2/2026, so 30000 rows fall inside the range.
    for (int r = Rows; r >= 1; --r) {
        grid.ChangeItem(r, MoneyTables::LogDate,
                        r % 2 ? QStringLiteral("1/2/2026") : QStringLiteral("1/3/2026"));
        grid.ChangeItem(r, MoneyTables::LogName, QString::number(r));
    }
    grid.ClearUndoRedo();
    const ReportTable table = ReportBuilder::dateRange(grid, QDate(2026, 1, 2), QDate(2026, 1, 2));
    QCOMPARE(table.rowCount(), qsizetype(Rows / 2));
    for (qsizetype i = 0; i < table.rowCount(); ++i)
        QCOMPARE(table.rows[size_t(i)], qint32(Rows - 1 - 2 * i));
}

void TestReportBuilder::ranking_data()
{
    QTest::addColumn<bool>("incomes");
    QTest::addColumn<QStringList>("table"); // per data row: "name|note|current" of the ranked table
    QTest::addColumn<QStringList>("expected");
    // Report cells are in name, current, note order, whichever order the grid holds them in.
    QTest::newRow("highest first whichever row holds it")
        << false << QStringList{"Rent|flat|50", "Food||100"} << QStringList{"Food|100|", "Rent|50|flat"};
    // Blank rows are skipped. C's 13.5 ranks 14 and D's 12.5 ranks 12. A's 10.4 and B's 9.6 both
    // rank 10 and keep row order.
    QTest::newRow("rounded ties keep row order")
        << true << QStringList{"", "", "A||10.4", "", "B||9.6", "C||13.5", "D||12.5"}
        << QStringList{"C|13.5|", "D|12.5|", "A|10.4|", "B|9.6|"};
    // Zero, negative and non-numeric current values follow the positive ones in row order.
    QTest::newRow("zero and negative follow in row order")
        << true << QStringList{"New||0", "Pay||20", "Debt||-5", "Odd||x"}
        << QStringList{"Pay|20|", "New|0|", "Debt|-5|", "Odd|x|"};
    // Entries whose current value is empty are not listed.
    QTest::newRow("after deleting all transactions nothing is listed")
        << true << QStringList{"A|n|", "B||"} << QStringList{};
    QTest::newRow("a table without entries") << false << QStringList{} << QStringList{};
    QTest::newRow("a value of fifteen digits ranks first")
        << true << QStringList{"Small||10", "Big||100000000000000", "Mid||2147483648"}
        << QStringList{"Big|100000000000000|", "Mid|2147483648|", "Small|10|"};
    QTest::newRow("a last entry without a name is dropped")
        << true << QStringList{"A||5", "||3"} << QStringList{"A|5|"};
}

void TestReportBuilder::ranking()
{
    QFETCH(bool, incomes);
    QFETCH(QStringList, table);
    QFETCH(QStringList, expected);
    const EntryKind kind = incomes ? EntryKind::Income : EntryKind::Expense;
    auto file = seed({});
    // Each table's name sits at its key column, with the note one column right and the current
    // value two columns right.
    const int first = MoneyTables::keyColumn(kind);
    const int other = MoneyTables::keyColumn(incomes ? EntryKind::Expense : EntryKind::Income);
    for (int r = 1; r <= table.size(); ++r) {
        while (file->ListCount < r)
            file->AddRow();
        const QStringList cells = table[r - 1].split(QLatin1Char('|'));
        // Only a "name|note|current" string fills the ranked table; an empty string leaves that
        // row empty.
        if (cells.size() == 3) {
            file->ChangeItem(r, first, cells[0]);
            file->ChangeItem(r, first + 1, cells[1]);
            file->ChangeItem(r, first + 2, cells[2]);
        }
        // The other table in the same row never shows, nor does its note.
        file->ChangeItem(r, other, QStringLiteral("Other"));
        file->ChangeItem(r, other + 1, QStringLiteral("other note"));
        file->ChangeItem(r, other + 2, QStringLiteral("999"));
    }
    const ReportTable report = ReportBuilder::ranking(*file, kind);
    QCOMPARE(rows(report), expected);
    const QString name = incomes ? QStringLiteral("Income") : QStringLiteral("Expense");
    // The first header follows the kind of entry; the widths are fixed.
    const std::vector<std::pair<QString, int>> columns{{name, 140}, {"Current", 140}, {"Note", 160}};
    QCOMPARE(report.columns, columns);
}

void TestReportBuilder::enteringOrderKeepsEveryRow()
{
    QStringList log(20);
    for (int r = 0; r < 5; ++r)
        log[r] = QStringLiteral("3/%1/2026|n%1|%1||%1|").arg(r + 1);
    const auto grid = seed(log);
    // Clearing the cells of row 3 that held text leaves that row fully blank.
    grid->ChangeItem(3, 9, QString());
    grid->ChangeItem(3, 10, QString());
    grid->ChangeItem(3, 11, QString());
    grid->ChangeItem(3, 13, QString());
    const QStringList got = rows(ReportBuilder::enteringOrder(*grid));
    // Every grid row is listed in grid order, blanks included: 20 rows for a 20-row log.
    QCOMPARE(got.size(), 20);
    QCOMPARE(got[0], QStringLiteral("3/1/2026|n1|1||1|"));
    QCOMPARE(got[2], QStringLiteral("|||||"));
    QCOMPARE(got[4], QStringLiteral("3/5/2026|n5|5||5|"));
    QCOMPARE(got[19], QStringLiteral("|||||"));
}

void TestReportBuilder::fillReplacesGridInOneStep()
{
    List grid;
    // The target grid starts with an unrelated column, a stray cell and selection 3, to show that
    // fill replaces them.
    grid.AddColumn(0, 40, QStringLiteral("old"));
    grid.ChangeItem(1, 2, QStringLiteral("left over"));
    grid.iSelected = 3;
    const auto source = seed({"3/1/2026|a|1||1|n", "3/2/2026|b||2|-1|"});
    ReportTable table = ReportBuilder::enteringOrder(*source);
    table.rows.resize(2); // the two log rows, without the settings rows after them
    const auto columns = table.columns;
    ReportBuilder::fill(grid, std::move(table));
    QCOMPARE(grid.ColumnCount, 6);
    QCOMPARE(grid.ListCount, 2);
    QCOMPARE(grid.GetColumnHeader(1), QStringLiteral("Date"));
    QCOMPARE(grid.GetColumnHeader(6), QStringLiteral("Note"));
    // Each width comes from the report's columns, one column per pair.
    for (int c = 1; c <= 6; ++c)
        QCOMPARE(grid.GetWidthColumn(c), columns[size_t(c - 1)].second);
    QCOMPARE(datagrid::cells(grid, 2, 1, 6), QStringLiteral("3/2/2026|b||2|-1|"));
    QCOMPARE(grid.UndoLogCount(), 0); // nothing to take back into an old report
    // fill leaves the selection index as it was.
    QCOMPARE(grid.iSelected, 3);

    // An empty report is one blank row under the headers.
    table = ReportTable();
    table.columns = columns;
    ReportBuilder::fill(grid, std::move(table));
    QCOMPARE(grid.ListCount, 1);
    QCOMPARE(datagrid::cells(grid, 1, 1, 6), QStringLiteral("|||||"));
    QCOMPARE(grid.ColumnCount, 6);
}

void TestReportBuilder::loadAndCheck_data()
{
    QTest::addColumn<QString>("damage"); // what is done to a good data file
    QTest::addColumn<QString>("reason"); // empty: the file loads
    QTest::newRow("good file") << ""
                               << "";
    // Damage of the form "old=new" renames the matching cell in column 1 of rows 1 to 5. Changing
    // only the case breaks the settings signature.
    QTest::newRow("signature case") << "Version:=version:"
                                    << "does not begin with the settings rows";
    // A trailing blank on a heading also breaks the signature.
    QTest::newRow("signature trailing blank") << "Total Income:=Total Income: "
                                              << "does not begin with the settings rows";
    QTest::newRow("missing") << "remove"
                             << "is missing";
    // "cut" drops the last 5 bytes; "garbage" replaces the whole file with a few bytes that are no
    // grid.
    QTest::newRow("cut short") << "cut"
                               << "is cut short";
    QTest::newRow("garbage") << "garbage"
                             << "could not be read";
}

void TestReportBuilder::loadAndCheck()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("0.pnvr"));
    auto grid = seed({"3/1/2026|a|1||1|"});
    // Signature damage is applied to the grid before it is saved, so the file itself stays well
    // formed.
    if (damage.contains(QLatin1Char('='))) {
        const QStringList parts = damage.split(QLatin1Char('='));
        for (int r = 1; r <= 5; ++r) {
            if (grid->GetItem(r, 1) == parts[0]) grid->ChangeItem(r, 1, parts[1]);
        }
    }
    QVERIFY(grid->SaveFile(path));
    if (damage == QLatin1String("remove")) QFile::remove(path);
    if (damage == QLatin1String("cut") || damage == QLatin1String("garbage")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        // The file is emptied and the write position moved back to 0 before the damaged bytes are
        // written.
        file.resize(0);
        file.seek(0);
        file.write(damage == QLatin1String("cut") ? bytes.left(bytes.size() - 5)
                                                  : QByteArray("\x01\x02 no grid"));
    }
    QByteArray before;
    // A removed file leaves before empty, and after stays empty too.
    if (QFile f(path); f.open(QIODevice::ReadOnly)) before = f.readAll();

    List work;
    const std::optional<QString> failure = ReportLoad::load(work, path);
    if (reason.isEmpty()) {
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        // A good file loads into work, with the record's name in row 1, column 10.
        QCOMPARE(work.GetItem(1, 10), QStringLiteral("a"));
        return;
    }
    QVERIFY(failure);
    // A failure message starts with the fixed heading, then gives the reason and the file name.
    QVERIFY2(failure->startsWith(QStringLiteral("Invalid File Format!\n")), qPrintable(*failure));
    QVERIFY2(failure->contains(reason), qPrintable(*failure));
    QVERIFY(failure->contains(QStringLiteral("0.pnvr")));
    // The check only reads: the file is as it was.
    QByteArray after;
    if (QFile f(path); f.open(QIODevice::ReadOnly)) after = f.readAll();
    QCOMPARE(after, before);
}

QTEST_GUILESS_MAIN(TestReportBuilder)
#include "test_report_builder.moc"
