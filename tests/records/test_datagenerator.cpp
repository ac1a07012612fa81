#include "grid/List.h"
#include "records/AmountText.h"
#include "records/DataGenerator.h"
#include "support/TestHome.h"

#include <QDate>
#include <QProcess>
#include <QtTest>

namespace {
qint64 cents(const QString &amount)
{
    bool ok = false;
    const double value = amount.isEmpty() ? 0.0 : amount.toDouble(&ok);
    if (!amount.isEmpty() && !ok) return qint64(1) << 60; // shows up in any sum
    return qint64(std::llround(value * 100.0));
}
} // namespace

class TestDataGenerator : public QObject
{
    Q_OBJECT

private slots:
    void amountText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 12.5 << "12.5";
        QTest::newRow("whole") << 100.0 << "100";
        QTest::newRow("float noise") << 0.1 + 0.2 << "0.3";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("no grouping") << 1234567.89 << "1234567.89";
        QTest::newRow("negative") << -279.84 << "-279.84";
    }
    void amountText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(DataGenerator::amountText(value), text);
    }

    void totalsAgree()
    {
        List grid;
        DataGenerator::fill(grid, 500, 7);
        QCOMPARE(grid.ColumnCount, 14);
        QCOMPARE(grid.ListCount, 500);
        const QStringList settings = {"Password:", "Total Balance:", "Total Income:", "Total Expense:",
                                      "Version:",  "Font Name:",     "Font Size:"};
        for (int r = 1; r <= 7; ++r)
            QCOMPARE(grid.GetItem(r, 1), settings.at(r - 1));
        QCOMPARE(grid.GetColumnHeader(13), QStringLiteral("Balance"));
        QCOMPARE(grid.GetWidthColumn(1), 100);
        QCOMPARE(grid.GetWidthColumn(14), 60);

        QHash<QString, qint64> perName;
        qint64 income = 0;
        qint64 expense = 0;
        QDate previous;
        for (int r = 1; r <= 500; ++r) {
            // Dates read as the program reads its own under the same locale.
            const QDate date = AmountText::toDate(grid.GetItem(r, 9));
            QVERIFY2(date.isValid(), qPrintable(grid.GetItem(r, 9)));
            QVERIFY(!previous.isValid() || previous <= date);
            previous = date;
            const qint64 in = cents(grid.GetItem(r, 11));
            const qint64 out = cents(grid.GetItem(r, 12));
            QVERIFY((in == 0) != (out == 0));
            income += in;
            expense += out;
            perName[grid.GetItem(r, 10)] += in + out;
            QCOMPARE(cents(grid.GetItem(r, 13)), income - expense);
        }
        QCOMPARE(cents(grid.GetItem(2, 2)), income - expense);
        QCOMPARE(cents(grid.GetItem(3, 2)), income);
        QCOMPARE(cents(grid.GetItem(4, 2)), expense);
        for (int r = 1; r <= DataGenerator::Incomes; ++r)
            QCOMPARE(cents(grid.GetItem(r, 5)), perName.value(grid.GetItem(r, 3)));
        for (int r = 1; r <= DataGenerator::Expenses; ++r)
            QCOMPARE(cents(grid.GetItem(r, 8)), perName.value(grid.GetItem(r, 6)));
        QCOMPARE(grid.UndoLogCount(), 0);
    }

    void toolWritesALoadableFile_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::newRow("enciphered") << false;
        QTest::newRow("plain") << true;
    }
    void toolWritesALoadableFile()
    {
        QFETCH(bool, plain);
        const QString out = testhome::fresh() + QStringLiteral("/gen.pnvr");
        QStringList arguments = {QStringLiteral("--transactions"), QStringLiteral("300"), out};
        if (plain) arguments.prepend(QStringLiteral("--plain"));
        QCOMPARE(QProcess::execute(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"), arguments), 0);
        List loaded;
        QCOMPARE(loaded.OpenFile(out), ListLoadResult::Loaded);
        QCOMPARE(loaded.iIsEncrypted, !plain);
        List expected;
        DataGenerator::fill(expected, 300);
        QCOMPARE(loaded.ListCount, expected.ListCount);
        for (int r = 1; r <= expected.ListCount; ++r)
            for (int c = 1; c <= 14; ++c)
                QCOMPARE(loaded.GetItem(r, c), expected.GetItem(r, c));
    }
};

QTEST_GUILESS_MAIN(TestDataGenerator)
#include "test_datagenerator.moc"
