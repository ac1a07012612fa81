#include "grid/GridRows.h"

#include <QRandomGenerator>
#include <QtTest>

#include <deque>
#include <limits>
#include <vector>

namespace {
constexpr qint32 Top = std::numeric_limits<qint32>::max();

// A row of the model holds a number in column 1, or nothing (0).
void put(GridRows &rows, qint32 row, quint32 value)
{
    rows.ref(row)->cellRef(1)->Text = QString::number(value);
}

quint32 valueOf(const GridRow &row)
{
    return row.storedCount() ? row.cell(1).Text.toUInt() : 0;
}

// Every row of the model against the rows, through each way of reading them.
void compare(const GridRows &rows, const std::vector<quint32> &model)
{
    qint32 lastInModel = 0;
    for (qint32 r = 1; r <= qint32(model.size()); ++r) {
        QCOMPARE(valueOf(rows.at(r)), model[size_t(r - 1)]);
        if (model[size_t(r - 1)]) lastInModel = r;
    }
    QCOMPARE(rows.lastUsed(Top), lastInModel);
    size_t seen = 0;
    bool inOrder = true;
    qint32 previous = 0;
    rows.eachStoredWhile(Top, [&](qint32 r, const GridRow &row) {
        inOrder = inOrder && r > previous && r <= qint32(model.size());
        previous = r;
        if (inOrder && valueOf(row) != model[size_t(r - 1)]) inOrder = false;
        if (row.storedCount()) ++seen;
        return true;
    });
    QVERIFY(inOrder);
    QCOMPARE(seen, size_t(std::count_if(model.begin(), model.end(), [](quint32 v) { return v != 0; })));
}
} // namespace

class TestGridRows : public QObject
{
    Q_OBJECT

private slots:
    // Random writes, inserts, removals and cuts, against a plain list of rows. The spread decides
    // the shape: far apart writes make many pages and runs, and the tree several levels deep;
    // close ones fill pages that then split and merge.
    void behavesLikeAList_data()
    {
        QTest::addColumn<int>("spread");
        QTest::addColumn<int>("operations");
        QTest::newRow("dense") << 3000 << 20000;
        QTest::newRow("sparse, several levels") << 400000 << 12000;
    }
    void behavesLikeAList()
    {
        QFETCH(int, spread);
        QFETCH(int, operations);
        QRandomGenerator rng(20270101 + quint32(spread));
        GridRows rows;
        std::vector<quint32> model;
        auto grow = [&](qint32 row) {
            if (qint32(model.size()) < row) model.resize(size_t(row), 0);
        };
        quint32 next = 1;
        for (int op = 0; op < operations; ++op) {
            const qint32 size = qint32(model.size());
            const qint32 r = 1 + qint32(rng.bounded(quint32(std::max(size, spread))));
            switch (rng.bounded(16)) {
            case 0: // a stretch written in order, or from its end back, as loads and undo write
            case 1: {
                const qint32 n = 1 + qint32(rng.bounded(40));
                const bool back = rng.bounded(2);
                for (qint32 k = 0; k < n; ++k) {
                    const qint32 row = back ? r + n - 1 - k : r + k;
                    grow(row);
                    put(rows, row, next);
                    model[size_t(row - 1)] = next++;
                }
                break;
            }
            case 2:
            case 3:
            case 4:
                grow(r);
                put(rows, r, next);
                model[size_t(r - 1)] = next++;
                break;
            case 5: // a row that loses its cell keeps its place
                if (r <= size) {
                    rows.ref(r)->resetCell(1);
                    model[size_t(r - 1)] = 0;
                }
                break;
            case 6:
            case 7:
            case 8:
                rows.insertEmpty(r);
                if (r <= size) model.insert(model.begin() + (r - 1), 0);
                break;
            case 9:
            case 10:
            case 11:
            case 12: {
                const quint32 taken = valueOf(rows.take(r));
                if (r <= size) {
                    QCOMPARE(taken, model[size_t(r - 1)]);
                    model.erase(model.begin() + (r - 1));
                } else {
                    QCOMPARE(taken, 0u);
                }
                break;
            }
            case 13: // a run of removals from the top, as a grid is drained
                for (int k = 0; k < 50 && !model.empty(); ++k) {
                    QCOMPARE(valueOf(rows.take(1)), model.front());
                    model.erase(model.begin());
                }
                break;
            case 14:
                if (rng.bounded(200) == 0) {
                    const qint32 keep = qint32(rng.bounded(quint32(size + 1)));
                    rows.truncate(keep);
                    if (keep < size) model.resize(size_t(keep));
                } else if (rng.bounded(40) == 0) {
                    // Storage for the rows up to r, as a table about to be filled whole asks.
                    rows.makeRowsTo(r);
                    grow(r);
                }
                break;
            case 15:
                QCOMPARE(rows.lastUsed(r), [&] {
                    for (qint32 k = std::min(r, size); k >= 1; --k)
                        if (model[size_t(k - 1)]) return k;
                    return qint32(0);
                }());
                break;
            }
            QCOMPARE(rows.size(), qint32(model.size()));
            if (op % 2000 == 1999) compare(rows, model);
        }
        compare(rows, model);
        rows.clear();
        QCOMPARE(rows.size(), 0);
        QCOMPARE(rows.lastUsed(Top), 0);
    }

    // A long grid drained from both ends, as reports empty theirs row by row, with rows put back
    // at the top now and then: the tree shrinks level by level and keeps every row in its place.
    void drainedFromBothEnds()
    {
        GridRows rows;
        std::deque<quint32> model;
        for (qint32 r = 1; r <= 60000; ++r) {
            put(rows, r, quint32(r));
            model.push_back(quint32(r));
        }
        QRandomGenerator rng(5);
        for (int step = 1; !model.empty(); ++step) {
            switch (rng.bounded(8)) {
            case 0:
                rows.insertEmpty(1);
                put(rows, 1, 100000u + quint32(step));
                model.push_front(100000u + quint32(step));
                break;
            case 1:
            case 2:
            case 3:
                QCOMPARE(valueOf(rows.take(rows.size())), model.back());
                model.pop_back();
                break;
            default:
                QCOMPARE(valueOf(rows.take(1)), model.front());
                model.pop_front();
                break;
            }
            QCOMPARE(rows.size(), qint32(model.size()));
            if (step % 4000 == 0) {
                for (size_t r = 1; r <= model.size(); r += 37)
                    QCOMPARE(valueOf(rows.at(qint32(r))), model[r - 1]);
            }
        }
        QCOMPARE(rows.lastUsed(Top), 0);
    }

    // Row numbers up to the largest a qint32 holds: nothing overflows on the way there.
    void rowsNearTheTop_data()
    {
        QTest::addColumn<qint32>("row");
        QTest::newRow("most rows a file may have") << qint32(16777216);
        QTest::newRow("a page short of the top") << Top - GridRows::PageRows;
        QTest::newRow("one short of the top") << Top - 1;
        QTest::newRow("the top") << Top;
    }
    void rowsNearTheTop()
    {
        QFETCH(qint32, row);
        GridRows rows;
        put(rows, 3, 3);
        put(rows, row, 7);
        QCOMPARE(rows.size(), row);
        QCOMPARE(valueOf(rows.at(row)), 7u);
        QCOMPARE(valueOf(rows.at(row - 1)), 0u);
        QCOMPARE(rows.lastUsed(Top), row);
        QCOMPARE(rows.lastUsed(row - 1), 3);
        int stored = 0;
        rows.eachStoredWhile(Top, [&](qint32, const GridRow &r) {
            stored += r.storedCount();
            return true;
        });
        QCOMPARE(stored, 2);

        rows.insertEmpty(1);
        if (row < Top) {
            QCOMPARE(rows.size(), row + 1);
            QCOMPARE(valueOf(rows.at(row + 1)), 7u);
            QCOMPARE(valueOf(rows.take(2)), 0u);
        } else { // no row may go past the top
            QCOMPARE(rows.size(), Top);
            QCOMPARE(valueOf(rows.at(Top)), 7u);
        }
        QCOMPARE(valueOf(rows.at(3)), 3u);
        QCOMPARE(valueOf(rows.take(row)), 7u);
        QCOMPARE(rows.size(), row - 1);
        QCOMPARE(rows.lastUsed(Top), 3);
        rows.truncate(2);
        QCOMPARE(rows.lastUsed(Top), 0);
    }

    // A row number below 1 has no storage, in an empty tree or a full one: nothing is made or
    // moved, and the caller learns it.
    void noRowBelowTheFirst_data()
    {
        QTest::addColumn<qint32>("row");
        QTest::addColumn<qint32>("size");
        QTest::newRow("0, empty") << 0 << 0;
        QTest::newRow("0") << 0 << 100;
        QTest::newRow("-1") << -1 << 100;
        QTest::newRow("lowest") << std::numeric_limits<qint32>::min() << 100;
    }
    void noRowBelowTheFirst()
    {
        QFETCH(qint32, row);
        QFETCH(qint32, size);
        GridRows rows;
        std::vector<quint32> model(size_t(size), 0);
        for (qint32 r = 1; r <= size; r += 3) {
            put(rows, r, quint32(r));
            model[size_t(r - 1)] = quint32(r);
        }
        QVERIFY(!rows.ref(row));
        QCOMPARE(rows.size(), size);
        compare(rows, model);
    }

    // A row keeps at most one cell for each of its columns, in order, and no column past the
    // last: a cell asked for at any other place is refused and the row stays as it was. The
    // column of a stored cell is one byte, so 257 would otherwise come out as column 1.
    void cellsOnlyInTheirColumns_data()
    {
        QTest::addColumn<int>("filled"); // columns 1 to `filled` hold a cell
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("made");     // cellRef gives the cell
        QTest::addColumn<bool>("appended"); // appendCell gives it on a row like the first
        const int last = GridRow::MaxColumns;
        const int lowest = std::numeric_limits<int>::min();
        QTest::newRow("full row, past the last") << last << last + 1 << false << false;
        QTest::newRow("full row, the last") << last << last << true << false;
        QTest::newRow("full row, 0") << last << 0 << false << false;
        QTest::newRow("empty row, past the last") << 0 << last + 1 << false << false;
        QTest::newRow("empty row, 257") << 0 << 257 << false << false;
        QTest::newRow("empty row, 0") << 0 << 0 << false << false;
        QTest::newRow("empty row, lowest") << 0 << lowest << false << false;
        QTest::newRow("empty row, the last") << 0 << last << true << true;
        QTest::newRow("before the last stored") << 3 << 2 << true << false;
        QTest::newRow("after the last stored") << 3 << 4 << true << true;
    }
    void cellsOnlyInTheirColumns()
    {
        QFETCH(int, filled);
        QFETCH(int, column);
        QFETCH(bool, made);
        QFETCH(bool, appended);
        for (bool append : {false, true}) {
            GridRow row;
            for (int c = 1; c <= filled; ++c)
                row.appendCell(c, filled)->Text = QString::number(c);
            CellRecord *cell = append ? row.appendCell(column) : row.cellRef(column);
            QCOMPARE(cell != nullptr, append ? appended : made);
            if (cell) cell->Text = QStringLiteral("new");
            const bool added = cell && column > filled;
            QCOMPARE(row.storedCount(), filled + (added ? 1 : 0));
            for (int i = 0; i < row.storedCount(); ++i) {
                const int c = row.storedColumn(i);
                QCOMPARE(c, i + 1 <= filled ? i + 1 : column);
                QCOMPARE(row.storedCell(i).Text,
                         cell && c == column ? QStringLiteral("new") : QString::number(c));
            }
        }
    }

    // A row shares another's block only where every cell lands on a column of its own; a refused
    // share leaves the row as it was. Shared rows read the cells as they were whatever happens to
    // the others: changed, shared again, given up.
    void sharesOnlyWhereTheColumnsFit_data()
    {
        QTest::addColumn<QList<int>>("columns"); // the source's stored columns
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("shared");
        QTest::newRow("down by 8") << QList<int>{9, 10, 11, 12, 13, 14} << 8 << true;
        QTest::newRow("in place") << QList<int>{1, 5, 32} << 0 << true;
        QTest::newRow("no cells") << QList<int>{} << 3 << true;
        QTest::newRow("first below 1") << QList<int>{3, 9} << 3 << false;
        QTest::newRow("shift below 0") << QList<int>{1, 2} << -1 << false;
        QTest::newRow("far past a byte") << QList<int>{1} << 300 << false;
    }
    void sharesOnlyWhereTheColumnsFit()
    {
        QFETCH(QList<int>, columns);
        QFETCH(int, shift);
        QFETCH(bool, shared);
        auto cells = [](const GridRow &row) {
            QStringList out;
            for (int i = 0; i < row.storedCount(); ++i)
                out << QStringLiteral("%1=%2").arg(row.storedColumn(i)).arg(row.storedCell(i).Text);
            return out;
        };
        GridRow source;
        QStringList expected;
        for (int c : columns) {
            source.appendCell(c)->Text = QString::number(c);
            expected << QStringLiteral("%1=%2").arg(c - shift).arg(c);
        }
        GridRow row;
        row.appendCell(2)->Text = QStringLiteral("before");
        QCOMPARE(row.share(source, shift), shared);
        QCOMPARE(cells(row), shared ? expected : QStringList{QStringLiteral("2=before")});
        QCOMPARE(row.isShared(), shared && !columns.isEmpty());
        if (!shared || columns.isEmpty()) return;

        const QStringList sourceCells = cells(source);
        GridRow third;
        QVERIFY(third.share(row, 0));
        row.cellRef(columns.first() - shift)->Text = QStringLiteral("changed");
        QCOMPARE(cells(source), sourceCells);
        QCOMPARE(cells(third), expected);
        source = GridRow();
        QCOMPARE(cells(third), expected);
        QCOMPARE(third.isShared(), false);
        QCOMPARE(row.storedCell(0).Text, QStringLiteral("changed"));
    }
};

QTEST_GUILESS_MAIN(TestGridRows)
#include "test_gridrows.moc"
