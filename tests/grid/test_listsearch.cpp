/*
 * Tests the search and replace of List through a Search fixture that joins a List to a
 * GridSearchParameters and a recording view, then calls FindText and FindAndReplaceText as a
 * caller would. Each test shapes an empty grid, fills cells with ChangeItem and sets iSelected and
 * the column labels. It then checks which row was selected, what the view was told to select and
 * mark, how the scroll position moved and what the undo log holds. Rows and columns count from 1,
 * but the mark start given to the view counts from 0.
 */
#include "grid/GridSearchParameters.h"
#include "grid/List.h"
#include "support/QuietView.h"

#include <QtTest>

namespace {
// Keeps only the arguments of the last selectRow and markFound calls, so a test can read what a
// hit told the view.
class MarkingView : public QuietView
{
public:
    void selectRow(qint32 row, int column) override
    {
        selectedRow = row;
        selectedColumn = column;
    }
    void markFound(int column, int start, int length) override
    {
        markColumn = column;
        markStart = start;
        markLength = length;
    }
    // Stays 0 unless selectRow is called, which lets missChangesNothing show that a miss selected
    // nothing.
    qint32 selectedRow = 0;
    int selectedColumn = 0;
    int markColumn = -1;
    int markStart = -1;
    int markLength = -1;
};

// A grid of `rows` rows and `columns` columns, every cell empty.
void shape(List &grid, int rows, int columns)
{
    // The loop starts at column 2 and only rows - 1 rows are added, so the cleared list is taken
    // to keep one row and one column already.
    grid.ClearEntireList();
    for (int c = 2; c <= columns; ++c)
        grid.AddColumn(0, 60);
    grid.AddMoreThanOneRow(rows - 1);
    // Drops the shaping from the undo and redo logs, so later log counts start from the test's own
    // edits.
    grid.ClearUndoRedo();
}

struct Search
{
    List grid;
    GridSearchParameters parameters;
    MarkingView view;
    Search(int rows, int columns)
    {
        grid.setSearchParameters(&parameters);
        grid.setViewHooks(&view);
        shape(grid, rows, columns);
    }
    // The calling protocol: selection, column range, search text and box.
    bool find(qint32 selected, const QString &text, int from, int to, bool box, bool exact = true)
    {
        grid.iSelected = selected;
        // A zero column number leaves the label empty, which columnLabels shows is searched as
        // every column.
        parameters.fromColumn = from ? QString::number(from) : QString();
        parameters.toColumn = to ? QString::number(to) : QString();
        parameters.text = text;
        // The box asks for a whole-cell match: in matching, "Rent" misses "Rent May" with it and
        // hits without it.
        parameters.exactMatch = box;
        // `exact` governs case alone: "rent" misses "RENT" when it is true and hits when it is
        // false.
        return grid.FindText(text, exact);
    }
};
} // namespace

class TestListSearch : public QObject
{
    Q_OBJECT

private slots:
    void startsAfterTheSelectionAndWraps()
    {
        Search s(10, 2);
        s.grid.ChangeItem(2, 1, QStringLiteral("Rent"));
        s.grid.ChangeItem(7, 1, QStringLiteral("Rent"));
        // Row 10 is the last, so the scan wraps to the top and the first hit is row 2.
        QVERIFY(s.find(10, QStringLiteral("Rent"), 1, 1, true));
        QCOMPARE(s.grid.iSelected, 2);
        QVERIFY(s.find(4, QStringLiteral("Rent"), 1, 1, true));
        QCOMPARE(s.grid.iSelected, 7);
        // From row 7 the scan passes rows 8 to 10, wraps and finds row 2 again, not row 7 itself.
        QVERIFY(s.find(s.grid.iSelected, QStringLiteral("Rent"), 1, 1, true));
        QCOMPARE(s.grid.iSelected, 2);
        QCOMPARE(s.view.selectedRow, 2);
        QCOMPARE(s.view.selectedColumn, 1);

        Search last(10, 1);
        last.grid.ChangeItem(4, 1, QStringLiteral("only"));
        // The only matching cell is on the selected row, so the scan comes right round to the row
        // it started after.
        QVERIFY(last.find(4, QStringLiteral("only"), 1, 1, true));
        QCOMPARE(last.grid.iSelected, 4);
    }

    void matching_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("exact");
        // The 1-based index of the match in the cell; the test expects markStart to be one less.
        QTest::addColumn<int>("position"); // 0: no hit
        QTest::newRow("whole, box") << "Rent"
                                    << "Rent" << true << true << 1;
        QTest::newRow("longer, box") << "Rent May"
                                     << "Rent" << true << true << 0;
        QTest::newRow("longer, no box") << "Rent May"
                                        << "Rent" << false << true << 1;
        QTest::newRow("inside, no box") << "Old Rent"
                                        << "Rent" << false << true << 5;
        QTest::newRow("shorter") << "Ren"
                                 << "Rent" << false << true << 0;
        QTest::newRow("case, folded") << "RENT"
                                      << "rent" << false << false << 1;
        QTest::newRow("case, exact") << "RENT"
                                     << "rent" << false << true << 0;
        // Accented capitals fold to their small letters here, but "e acute stays" shows that not
        // every pair folds.
        QTest::newRow("e grave folds")
            << QString(QChar(0x00C8)) << QString(QChar(0x00E8)) << false << false << 1;
        QTest::newRow("s caron folds")
            << "x" + QString(QChar(0x0160)) << QString(QChar(0x0161)) << false << false << 2;
        QTest::newRow("e acute stays")
            << QString(QChar(0x00C9)) << QString(QChar(0x00E9)) << false << false << 0;
        // The sharp s does not expand to two letters, so it finds only itself.
        QTest::newRow("sharp s only itself")
            << QStringLiteral("SS") << QString(QChar(0x00DF)) << false << false << 0;
        QTest::newRow("sharp s itself")
            << QString(QChar(0x00DF)) << QString(QChar(0x00DF)) << false << false << 1;
        QTest::newRow("capitals stay") << "rent"
                                       << "RENT" << false << false << 1;
    }
    void matching()
    {
        QFETCH(QString, cell);
        QFETCH(QString, text);
        QFETCH(bool, box);
        QFETCH(bool, exact);
        QFETCH(int, position);
        Search s(3, 2);
        s.grid.ChangeItem(2, 2, cell);
        // Selecting row 3, the last, makes the scan wrap to row 2, the only row with text in
        // column 2.
        QCOMPARE(s.find(3, text, 2, 2, box, exact), position > 0);
        if (position > 0) {
            QCOMPARE(s.grid.iSelected, 2);
            QCOMPARE(s.view.markColumn, 2);
            QCOMPARE(s.view.markStart, position - 1);
            // With "Old Rent" and "Rent" the mark starts at 4 and spans 4 characters.
            QCOMPARE(s.view.markLength, int(text.size()));
        }
    }

    void emptyText()
    {
        Search s(4, 1);
        s.grid.ChangeItem(1, 1, QStringLiteral("a"));
        s.grid.ChangeItem(2, 1, QStringLiteral("b"));
        // With the box, an empty text matches only an empty cell. From row 4 the scan wraps past
        // the filled rows 1 and 2 to row 3.
        QVERIFY(s.find(4, QString(), 1, 1, true));
        QCOMPARE(s.grid.iSelected, 3); // the first empty cell
        // Without the box, the empty text is found in any cell, so the first row after wrapping is
        // the hit.
        QVERIFY(s.find(4, QString(), 1, 1, false));
        QCOMPARE(s.grid.iSelected, 1); // the first cell
    }

    void columnLabels()
    {
        Search s(3, 3);
        s.grid.ChangeItem(1, 1, QStringLiteral("x"));
        s.grid.ChangeItem(2, 3, QStringLiteral("x"));
        // Only columns 2 to 3 are searched, so row 1's "x" in column 1 is passed over.
        QVERIFY(s.find(3, QStringLiteral("x"), 2, 3, true));
        QCOMPARE(s.grid.iSelected, 2);
        // A hit empties both labels that the search was given.
        QVERIFY(s.parameters.fromColumn.isEmpty());
        QVERIFY(s.parameters.toColumn.isEmpty());

        // Empty labels: every column.
        QVERIFY(s.find(3, QStringLiteral("x"), 0, 0, true));
        QCOMPARE(s.grid.iSelected, 1);
        QVERIFY(!s.find(3, QStringLiteral("nothing"), 0, 0, true));
        QVERIFY(s.parameters.fromColumn.isEmpty());
        QVERIFY(s.parameters.toColumn.isEmpty());

        // A label that is no column number is a miss that leaves the label for the caller to see.
        s.grid.iSelected = 3;
        s.parameters.fromColumn = QStringLiteral("first");
        QVERIFY(!s.grid.FindText(QStringLiteral("x"), true));
        // The miss keeps the bad label as it was and leaves the selection on row 3.
        QCOMPARE(s.parameters.fromColumn, QStringLiteral("first"));
        QCOMPARE(s.grid.iSelected, 3);
    }

    void missChangesNothing()
    {
        Search s(50, 3);
        s.grid.setControlSize(200, 100);
        s.grid.ChangeItem(40, 3, QStringLiteral("far"));
        s.grid.iSelected = 5;
        // A scroll offset set beforehand, so the test can see that a miss leaves it as it was.
        s.grid.setScrollTop(-32);
        const int left = s.grid.gridLeft();
        // "near" is in no cell, so nothing is selected, scrolled or reported.
        QVERIFY(!s.find(5, QStringLiteral("near"), 1, 3, true));
        QCOMPARE(s.grid.iSelected, 5);
        QCOMPARE(s.grid.scrollTop(), -32);
        QCOMPARE(s.grid.gridLeft(), left);
        QCOMPARE(s.view.selectedRow, 0);
    }

    void hitScrollsIntoView()
    {
        Search s(50, 3);
        s.grid.setControlSize(100, 100); // 64 pixels for rows, 84 for columns
        s.grid.ChangeItem(40, 3, QStringLiteral("far"));
        s.grid.ChangeItem(2, 1, QStringLiteral("near"));
        QVERIFY(s.find(1, QStringLiteral("far"), 1, 3, true));
        const int rowHeight = s.grid.rowHeight();
        // Row 40 is brought to the bottom of the 64 pixels: with a row height of 16 this gives 64
        // - 640 = -576.
        QCOMPARE(s.grid.scrollTop(), 64 - rowHeight * 40); // row 40 at the bottom
        // Column 3's right edge is lined up with the 84-pixel edge.
        QCOMPARE(s.grid.gridLeft(), 84 - (s.grid.columnLeft(3) + s.grid.GetWidthColumn(3)));
        QVERIFY(s.find(40, QStringLiteral("near"), 1, 3, true));
        // Going back up places row 2 at the top, with only row 1 scrolled out of sight.
        QCOMPARE(s.grid.scrollTop(), -rowHeight); // row 2 at the top
        // Column 1 is placed just right of the row-number area.
        QCOMPARE(s.grid.gridLeft(), s.grid.rowNumberWidth() - s.grid.columnLeft(1));
    }

    void replaceFirst()
    {
        Search s(8, 3);
        s.grid.ChangeItem(2, 1, QStringLiteral("a"));
        s.grid.ChangeItem(5, 2, QStringLiteral("xa a"));
        s.grid.ChangeItem(6, 1, QStringLiteral("a"));
        s.grid.ClearUndoRedo();
        s.grid.iSelected = 3;
        // Replaces only the first match after row 3, with case exact. That is row 5 column 2,
        // where only the first "a" of "xa a" changes.
        QVERIFY(s.grid.FindAndReplaceText(QStringLiteral("a"), QStringLiteral("b"), false, true));
        QCOMPARE(s.grid.GetItem(5, 2), QStringLiteral("xb a"));
        QCOMPARE(s.grid.GetItem(2, 1), QStringLiteral("a"));
        QCOMPARE(s.grid.GetItem(6, 1), QStringLiteral("a"));
        QCOMPARE(s.grid.UndoLogCount(), 1);
        // The single undo entry records the row, the column and the cell's old text.
        QCOMPARE(s.grid.UndoLogEntry(1), QStringLiteral("#SETTXT#5|2|xa a"));

        // The selected row is scanned itself, and the scan wraps to the rows above it.
        s.grid.iSelected = 7;
        // Scanning rows 7 and 8, then wrapping, reaches row 2 before row 5's remaining "a".
        QVERIFY(s.grid.FindAndReplaceText(QStringLiteral("a"), QStringLiteral("c"), false, true));
        QCOMPARE(s.grid.GetItem(2, 1), QStringLiteral("c"));
        QVERIFY(!s.grid.FindAndReplaceText(QStringLiteral("zz"), QStringLiteral("c"), false, true));
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("result");
        // The undo log holds one entry for each replacement made in the cell.
        QTest::addColumn<int>("entries");
        QTest::newRow("every a") << "aaaa"
                                 << "a"
                                 << "b" << true << "bbbb" << 4;
        QTest::newRow("no overlap") << "aaaa"
                                    << "aa"
                                    << "b" << true << "bb" << 2;
        // Inserted text is not searched again: three "a"s give three entries and six letters.
        QTest::newRow("growing") << "aaa"
                                 << "a"
                                 << "aa" << true << "aaaaaa" << 3;
        QTest::newRow("shrinking") << "xyxyx"
                                   << "x"
                                   << "" << true << "yy" << 3;
        QTest::newRow("folded") << "Rent rent"
                                << "RENT"
                                << "Fee" << false << "Fee Fee" << 2;
        QTest::newRow("exact case") << "Rent rent"
                                    << "rent"
                                    << "Fee" << true << "Rent Fee" << 1;
        QTest::newRow("whole cell") << "x"
                                    << "x"
                                    << "y" << true << "y" << 1;
    }
    void replaceAll()
    {
        QFETCH(QString, cell);
        QFETCH(QString, source);
        QFETCH(QString, replacement);
        QFETCH(bool, exact);
        QFETCH(QString, result);
        QFETCH(int, entries);
        Search s(2, 1);
        s.grid.ChangeItem(2, 1, cell);
        s.grid.ClearUndoRedo();
        s.grid.iSelected = 2;
        QVERIFY(s.grid.FindAndReplaceText(source, replacement, true, exact));
        QCOMPARE(s.grid.GetItem(2, 1), result);
        QCOMPARE(s.grid.UndoLogCount(), entries);
        // Replacing empties the redo log.
        QCOMPARE(s.grid.RedoLogCount(), 0);
        // Undoing as many steps as there were entries gives back the original cell.
        QVERIFY(s.grid.undo(entries));
        QCOMPARE(s.grid.GetItem(2, 1), cell);
    }

    void replaceAllCoversEveryCell()
    {
        Search s(4, 3);
        s.grid.ChangeItem(2, 2, QStringLiteral("x"));
        s.grid.ChangeItem(2, 3, QStringLiteral("x"));
        s.grid.ChangeItem(1, 1, QStringLiteral("x x"));
        s.grid.ChangeItem(4, 1, QStringLiteral("x"));
        // Replace-all from row 2 also reaches row 1 above it, and changes both matches inside "x
        // x".
        s.grid.iSelected = 2;
        QVERIFY(s.grid.FindAndReplaceText(QStringLiteral("x"), QStringLiteral("y"), true, true));
        QCOMPARE(s.grid.GetItem(2, 2), QStringLiteral("y"));
        QCOMPARE(s.grid.GetItem(2, 3), QStringLiteral("y"));
        QCOMPARE(s.grid.GetItem(4, 1), QStringLiteral("y"));
        QCOMPARE(s.grid.GetItem(1, 1), QStringLiteral("y y"));
    }
};

QTEST_GUILESS_MAIN(TestListSearch)
#include "test_listsearch.moc"
