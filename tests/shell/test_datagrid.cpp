/*
 * Checks the first-run grid layout and its signature check, the password hashing and the deferred
 * program end. firstRunSetup fills a List with 14 captioned columns and 7 named rows, and
 * signatureValid is expected to accept that layout, even with a foreign column behind it, and to
 * reject any changed row name. The hashing tests require salted argon2id strings, exact comparison
 * of stored values without a hash, and refusal of stored costs other than the program's own. The
 * end test requires that a requested end waits until every open WriteScope has closed and happens
 * once only.
 */
#include "grid/List.h"
#include "shell/DataGridLayout.h"
#include "shell/PasswordHash.h"
#include "shell/ProgramEnd.h"

#include <QtTest>

class TestDataGrid : public QObject
{
    Q_OBJECT

private slots:
    void firstRunLayout()
    {
        List grid;
        DataGridLayout::firstRunSetup(grid);
        QCOMPARE(grid.ColumnCount, 14);
        QCOMPARE(grid.ListCount, 7);
        // Captions in column order; columns are numbered from 1, so column c reads entry c - 1.
        const QStringList captions{"Property Name", "Value",   "Income",  "Note", "Current",
                                   "Expense",       "Note",    "Current", "Date", "Transaction",
                                   "Income",        "Expense", "Balance", "Note"};
        for (int c = 1; c <= 14; ++c) {
            QCOMPARE(grid.GetColumnHeader(c), captions.at(c - 1));
            // Column 1, which holds the row names, is 100 wide; every other column is 60.
            QCOMPARE(grid.GetWidthColumn(c), c == 1 ? 100 : 60);
        }
        // Expected column 2 of rows 1 to 7: rows 2 to 4 start at "0", the others empty.
        const QStringList values{"", "0", "0", "0", "", "", ""};
        for (int r = 1; r <= 7; ++r) {
            // The names are compared with rowName itself, so this checks where they stand, not
            // their wording.
            QCOMPARE(grid.GetItem(r, 1), DataGridLayout::rowName(r));
            QCOMPARE(grid.GetItem(r, 2), values.at(r - 1));
        }
        QVERIFY(DataGridLayout::signatureValid(grid));
    }

    void signature_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        // Each of rows 1 to 5 gets its own name in lower case, so the check must compare case
        // exactly.
        for (int r = 1; r <= 5; ++r)
            QTest::addRow("row %d", r) << r << DataGridLayout::rowName(r).toLower();
        // A near match that differs only by a trailing blank must be refused as well.
        QTest::newRow("trailing blank") << 3 << "Total Income: ";
    }

    void signature()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        List grid;
        DataGridLayout::firstRunSetup(grid);
        // Only this one cell differs from a fresh layout, so a failed check can come from this row
        // name alone.
        grid.ChangeItem(row, 1, text);
        QVERIFY(!DataGridLayout::signatureValid(grid));
    }

    void foreignGridKeepsItsColumnsBehind()
    {
        List grid;
        grid.SetColumnHeader(1, QStringLiteral("first"));
        grid.AddColumn(0, 70, QStringLiteral("second"));
        grid.ChangeItem(1, 1, QStringLiteral("x"));
        grid.Clear();
        DataGridLayout::firstRunSetup(grid);
        // Setup places its 14 columns from column 1 on, and the foreign "second" column ends up
        // behind them as column 15; signatureValid still accepts the grid.
        QCOMPARE(grid.ColumnCount, 15);
        QCOMPARE(grid.GetColumnHeader(14), QStringLiteral("Note"));
        QCOMPARE(grid.GetColumnHeader(15), QStringLiteral("second"));
        QVERIFY(DataGridLayout::signatureValid(grid));
    }

    void versionCaption() { QCOMPARE(DataGridLayout::versionCaption(), QStringLiteral("Version 1.0.8")); }

    void passwordHash()
    {
        // A blank and non-ASCII letters check that the text survives hashing and verifying
        // unchanged.
        const auto hash = PasswordHash::hash(QStringLiteral("Päss wörd"));
        QVERIFY(hash);
        // The hash is kept in the encoded argon2id form, which carries its own salt and costs.
        QVERIFY(hash->startsWith(QLatin1String("$argon2id$")));
        QVERIFY(!hash->contains(QLatin1String("Päss")));
        QVERIFY(PasswordHash::verify(*hash, QStringLiteral("Päss wörd")));
        // Only the case of one letter differs, and the password is refused.
        QVERIFY(!PasswordHash::verify(*hash, QStringLiteral("päss wörd")));
        QVERIFY(!PasswordHash::verify(*hash, QString()));
        QVERIFY(*PasswordHash::hash(QStringLiteral("a")) !=
                *PasswordHash::hash(QStringLiteral("a"))); // salted
        // Row 1 without a hash: empty means no password; older clear values compare exactly.
        QVERIFY(PasswordHash::verify(QString(), QString()));
        QVERIFY(!PasswordHash::verify(QString(), QStringLiteral("x")));
        QVERIFY(PasswordHash::verify(QStringLiteral("Old"), QStringLiteral("Old")));
        QVERIFY(!PasswordHash::verify(QStringLiteral("Old"), QStringLiteral("old")));
    }

    // A stored hash may come from a crafted data file or backup: costs beyond the program's own
    // are refused at once, as a wrong password, instead of freezing the password window.
    void absurdHashCostsAreRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("as written") << ""
                                    << "" << true;
        // Each row rewrites one cost field of a fresh hash; "as written" leaves it untouched and
        // is the only row that verifies.
        QTest::newRow("t=4294967295") << "t=2,"
                                      << "t=4294967295," << false;
        // One step above the program's own iteration count is already refused, not only huge
        // values.
        QTest::newRow("t=3") << "t=2,"
                             << "t=3," << false;
        QTest::newRow("m=4194304") << "m=65536,"
                                   << "m=4194304," << false;
        QTest::newRow("p=2") << ",p=1$"
                             << ",p=2$" << false;
        // A count too large for 64 bits must not wrap round into an accepted value.
        QTest::newRow("t beyond 64 bits") << "t=2,"
                                          << "t=99999999999999999999999," << false;
        // Removing the whole cost block leaves "$argon2id$v=...$$salt..."-like text with no costs,
        // which is refused too.
        QTest::newRow("cost missing") << "m=65536,t=2,p=1$"
                                      << "$" << false;
    }

    void absurdHashCostsAreRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, accepted);
        QString hash = *PasswordHash::hash(QStringLiteral("pw"));
        // If the program's costs ever changed, the replacements below would find nothing; this
        // check makes that cause plain instead of a puzzling failure of the refused rows.
        QVERIFY(hash.contains(QLatin1String("$m=65536,t=2,p=1$")));
        if (!from.isEmpty()) hash.replace(from, to);
        QCOMPARE(PasswordHash::verify(hash, QStringLiteral("pw")), accepted);
        // A wrong password fails in every row, the untouched one included.
        QCOMPARE(PasswordHash::verify(hash, QStringLiteral("wrong")), false);
    }

    void endWaitsForTheDataFileWrite()
    {
        QList<int> ends;
        // The handler records the codes instead of ending the test process.
        ProgramEnd::setHandler([&](int code) { ends << code; });
        {
            ProgramEnd::WriteScope outer;
            {
                ProgramEnd::WriteScope inner;
                ProgramEnd::request(3);
                QVERIFY(ends.isEmpty());
            }
            // Leaving the inner scope is not enough while the outer one is still open.
            QVERIFY(ends.isEmpty());
        }
        // The end comes as the last scope closes, with the code that was requested inside it.
        QCOMPARE(ends, QList<int>{3});
        ProgramEnd::request(4); // one end only
        QCOMPARE(ends, QList<int>{3});
        // The recording handler is removed so that it outlives neither this test nor the captured
        // list.
        ProgramEnd::setHandler({});
    }
};

// No widgets are made here, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestDataGrid)
#include "test_datagrid.moc"
