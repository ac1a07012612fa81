#include "grid/List.h"
#include "grid/TextMeasure.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>

namespace {
// Everything a user could see of a grid: cells with formats, captions, widths, editor switches.
QString snapshot(const List &l)
{
    QStringList out;
    out << QStringLiteral("%1x%2").arg(l.ListCount).arg(l.ColumnCount);
    for (int c = 1; c <= l.ColumnCount; ++c)
        out << QStringLiteral("col%1:%2:%3:%4")
                   .arg(c)
                   .arg(l.GetColumnHeader(c))
                   .arg(l.GetWidthColumn(c))
                   .arg(l.isEditEnabled(c));
    for (qint32 r = 1; r <= l.ListCount; ++r)
        for (int c = 1; c <= List::MaxColumns; ++c) {
            const CellRecord &cell = l.cellAt(r, c);
            if (!cell.isNew())
                out << QStringLiteral("%1,%2=%3/%4/%5")
                           .arg(r)
                           .arg(c)
                           .arg(cell.Text, cell.formatDigits())
                           .arg(cell.Color);
        }
    return out.join(u'\n');
}

QStringList undoLog(const List &l)
{
    QStringList out;
    for (int i = 1; i <= l.UndoLogCount(); ++i)
        out << l.UndoLogEntry(i);
    return out;
}

QStringList redoLog(const List &l)
{
    QStringList out;
    for (int i = 1; i <= l.RedoLogCount(); ++i)
        out << l.RedoLogEntry(i);
    return out;
}

// A grid with `columns` columns and `rows` rows, cells "r.c", journals empty.
void fill(List &l, int columns, int rows)
{
    while (l.ColumnCount < columns)
        l.AddColumn(0, 60, QStringLiteral("C%1").arg(l.ColumnCount + 1));
    while (l.ListCount < rows)
        l.AddRow();
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            l.ChangeItem(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    l.ClearUndoRedo();
}
// One pixel a character, in a font named by `font`; every text measured is counted.
class CountingMeasure : public TextMeasure
{
public:
    QString key(int) override { return font; }
    int width(int, const QString &text) override
    {
        ++measured;
        return int(text.size());
    }
    QString font = QStringLiteral("a");
    int measured = 0;
};

// The widest texts of all columns, measured one by one.
QList<int> widestByHand(const List &l)
{
    QList<int> widths;
    for (int c = 1; c <= l.ColumnCount; ++c) {
        int widest = 0;
        for (qint32 r = 1; r <= l.ListCount; ++r)
            widest = std::max(widest, int(l.cellAt(r, c).Text.size()));
        widths << widest;
    }
    return widths;
}

// A font of fractional advances, as a view would measure it, with what makes texts hard to
// measure from their characters: digits of one advance or of ten, pairs that kern, marks that
// shaping places, and characters that come from another font. Every text measured is counted.
class ModelFont : public TextMeasure
{
public:
    enum Kind
    {
        LikeDigits,
        UnlikeDigits,
        Kerning,
        Marks
    };
    explicit ModelFont(Kind kind) : m_kind(kind) {}

    QString key(int) override { return QString::number(m_kind); }
    int width(int, const QString &text) override
    {
        ++measured;
        qreal width = 0;
        char16_t before = 0;
        for (const QChar q : text) {
            const char16_t c = q.unicode();
            width += advance(c);
            if (kerns(before, c)) width -= 1.375;
            // A mark stands over the letter before it, and takes room only after a digit.
            if (m_kind == Marks && isMark(c) && isDigit(before)) width += 2.6;
            before = c;
        }
        return int(std::ceil(width));
    }
    std::optional<qreal> summedAdvance(int, char16_t c) override
    {
        if (c >= 0x4E00) return std::nullopt; // from another font
        if (m_kind == Marks && isMark(c)) return std::nullopt;
        if (m_kind == Kerning && QStringView(u"1./74").contains(QChar(c))) return std::nullopt;
        return advance(c);
    }
    int measured = 0;

private:
    static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    static bool isMark(char16_t c) { return c >= 0x300 && c < 0x370; }
    bool kerns(char16_t a, char16_t b) const
    {
        return m_kind == Kerning &&
               ((a == u'1' && b == u'.') || (a == u'/' && b == u'1') || (a == u'7' && b == u'4'));
    }
    qreal advance(char16_t c) const
    {
        if (isDigit(c)) return m_kind == UnlikeDigits ? 5.1 + 0.23 * (c - u'0') : 7.2265625;
        if (isMark(c)) return 0;
        if (c >= 0x4E00) return 12.9;
        switch (c) {
        case u'.':
        case u',':
            return 3.1;
        case u'-':
            return 4.33;
        case u'/':
            return 3.6;
        default:
            return 4.7 + 0.61 * (c % 9);
        }
    }
    Kind m_kind;
};

// Texts such as a money column holds, with now and then a letter, a mark, a character of another
// font, or more characters than most.
QString randomText(QRandomGenerator &rng)
{
    static const QString common = QStringLiteral("0123456789012345678901234567890123456789..--//,");
    static const QString rare = QStringLiteral("aWmi\u0301\u0308\u4E2D\u6587");
    QString text;
    const int length = 1 + int(rng.bounded(rng.bounded(10) == 0 ? 24 : 12));
    for (int i = 0; i < length; ++i)
        text += rng.bounded(25) == 0 ? rare[rng.bounded(rare.size())] : common[rng.bounded(common.size())];
    return text;
}

QList<int> widestKept(const List &l, TextMeasure &measure)
{
    std::vector<int> columns;
    for (int c = 1; c <= l.ColumnCount; ++c)
        columns.push_back(c);
    const std::vector<int> widths = l.widestTexts(columns, measure);
    return QList<int>(widths.begin(), widths.end());
}
} // namespace

class TestList : public QObject
{
    Q_OBJECT

private slots:
    void construction()
    {
        List l;
        QCOMPARE(l.ListCount, 1);
        QCOMPARE(l.ColumnCount, 1);
        QCOMPARE(l.GetWidthColumn(1), 100);
        QCOMPARE(l.GetColumnHeader(1), QString());
        QCOMPARE(l.iSelected, 0);
        QCOMPARE(l.UndoLogCount(), 0);
        QCOMPARE(l.RedoLogCount(), 0);
        QVERIFY(!l.DoNotRender);
    }

    void getItemBounds_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside") << 20 << 2 << 3 << "2.3";
        QTest::newRow("column 15 served") << 20 << 1 << 15 << "1.15";
        QTest::newRow("column 16 never") << 20 << 1 << 16 << "";
        QTest::newRow("after last column") << 14 << 1 << 15 << "";
        QTest::newRow("row 0") << 3 << 0 << 1 << "";
        QTest::newRow("row after last") << 3 << 4 << 1 << "";
        QTest::newRow("column 0") << 3 << 1 << 0 << "";
    }
    void getItemBounds()
    {
        QFETCH(int, columns);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, expected);
        List l;
        fill(l, columns, 3);
        QCOMPARE(l.GetItem(row, column), expected);
    }

    void firstRowWithoutText_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("filledTo");   // column 2 has text in rows 1 to filledTo
        QTest::addColumn<int>("filledFrom"); // and again from this row to the last (0: not)
        QTest::addColumn<int>("boldOnly");   // a row whose column 2 is bold and has no text (0: none)
        QTest::addColumn<bool>("firstColumnEverywhere");
        QTest::addColumn<int>("expected");
        QTest::newRow("every row has text") << 20 << 20 << 0 << 0 << false << 21;
        QTest::newRow("stored rows end inside a page") << 20 << 11 << 0 << 0 << false << 12;
        QTest::newRow("rows never written follow") << 5000 << 16 << 0 << 0 << false << 17;
        QTest::newRow("pages never written between") << 5000 << 8 << 4200 << 0 << false << 9;
        QTest::newRow("a format without text") << 20 << 20 << 0 << 13 << false << 13;
        QTest::newRow("another column's text") << 20 << 6 << 8 << 0 << true << 7;
    }
    void firstRowWithoutText()
    {
        QFETCH(int, rows);
        QFETCH(int, filledTo);
        QFETCH(int, filledFrom);
        QFETCH(int, boldOnly);
        QFETCH(bool, firstColumnEverywhere);
        QFETCH(int, expected);
        List l;
        l.AddColumn(0, 50, QStringLiteral("B"));
        l.AddMoreThanOneRow(rows - l.ListCount);
        QCOMPARE(l.ListCount, rows);
        for (int r = 1; r <= rows; ++r) {
            if (r <= filledTo || (filledFrom && r >= filledFrom))
                l.setCellTextQuietly(r, 2, QStringLiteral("x"));
            if (firstColumnEverywhere) l.setCellTextQuietly(r, 1, QStringLiteral("y"));
        }
        if (boldOnly) {
            l.ChangeItem(boldOnly, 2, QString());
            l.SetBold(boldOnly, 2, true);
        }
        QCOMPARE(l.firstRowWithoutText(2), expected);
    }

    void forEachTextInMemoryOrderVisitsEachRowOnce_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("texts"); // row:text of the rows visited, by row
        // Row r holds "r" in column 2 for r up to 20 but 7, and row 90 of 100 holds "90": the rows
        // between 20 and 90 were never written.
        QTest::newRow("every row") << 1 << 100
                                   << "1:1,2:2,3:3,4:4,5:5,6:6,8:8,9:9,10:10,11:11,12:12,13:13,14:14,"
                                      "15:15,16:16,17:17,18:18,19:19,20:20,90:90";
        QTest::newRow("from the tenth row") << 10 << 20
                                            << "10:10,11:11,12:12,13:13,14:14,15:15,16:16,"
                                               "17:17,18:18,19:19,20:20";
        QTest::newRow("rows never written between") << 18 << 95 << "18:18,19:19,20:20,90:90";
        QTest::newRow("ends at the grid's last row") << 85 << 500 << "90:90";
        QTest::newRow("starts at the first row") << -3 << 2 << "1:1,2:2";
        QTest::newRow("a single row without text") << 7 << 7 << "";
        QTest::newRow("after the last row") << 101 << 130 << "";
        QTest::newRow("first after last") << 12 << 11 << "";
    }
    void forEachTextInMemoryOrderVisitsEachRowOnce()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, texts);
        List l;
        l.AddColumn(0, 50, QStringLiteral("B"));
        l.AddMoreThanOneRow(100 - l.ListCount);
        for (int r = 1; r <= 20; ++r)
            if (r != 7) l.setCellTextQuietly(r, 2, QString::number(r));
        l.setCellTextQuietly(90, 2, QStringLiteral("90"));
        l.setCellTextQuietly(5, 1, QStringLiteral("other column"));
        std::map<int, QString> seen;
        int calls = 0;
        l.forEachTextInMemoryOrder(2, first, last, [&](qint32 row, const QString &text) {
            ++calls;
            QCOMPARE(text.constData(), l.cellAt(row, 2).Text.constData()); // no copy
            seen[row] = text;
        });
        QStringList visited;
        for (const auto &[row, text] : seen)
            visited << QStringLiteral("%1:%2").arg(row).arg(text);
        QCOMPARE(calls, int(seen.size()));
        QCOMPARE(visited.join(u','), texts);
    }

    void changesOutsideTheGridAreIgnored()
    {
        List l;
        fill(l, 3, 3);
        const QString before = snapshot(l);
        l.ChangeItem(4, 1, QStringLiteral("x"));
        l.ChangeItem(1, 4, QStringLiteral("x"));
        l.ChangeItem(0, 1, QStringLiteral("x"));
        l.SetBold(1, 4, true);
        l.SetColor(0, 1, 255);
        l.SetItallic(4, 1, true);
        l.DisableEdit(0);
        l.DisableEdit(4);
        l.LetWidthColumn(4, 50);
        l.SetColumnHeader(0, QStringLiteral("x"));
        QCOMPARE(snapshot(l), before);
        QCOMPARE(l.UndoLogCount(), 0);
        QCOMPARE(l.GetColor(1, 4), 0);
        QVERIFY(!l.GetItallic(0, 1));
    }

    void journalEntryTexts()
    {
        List l;
        fill(l, 2, 3);
        l.ChangeItem(1, 1, QStringLiteral("B"));
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#SETTXT#1|1|1.1"));
        l.SetBold(3, 2, true);
        l.SetBold(3, 2, true); // pushed again even though nothing changes
        QCOMPARE(undoLog(l).mid(0, 2), (QStringList{"#SETBLD#3|2|0", "#SETBLD#3|2|-1"}));
        l.SetColor(1, 1, qint32(0x80000005));
        l.SetColor(1, 1, 255);
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#SETCLR#1|1|-2147483643"));
        l.SetColumnHeader(2, QStringLiteral("Sum"));
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#SETCLH#2|C2"));
        l.SetColumnHeader(1, QStringLiteral("x"));
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#SETCLH#1|"));
        l.LetWidthColumn(1, 1000);
        QCOMPARE(l.GetWidthColumn(1), 510);
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#SETWDT#1|100"));
    }

    // A column widened to show its texts whole: the screen takes the width, the file keeps the
    // width the column was given, and nothing goes into the journal.
    void columnShownWiderThanItsFileWidth()
    {
        List l;
        l.AddColumn(0, 60, QStringLiteral("Balance"));
        l.ClearUndoRedo();
        const int columns = l.columnsWidth();
        l.showColumnAtLeast(2, 80);
        QCOMPARE(l.GetWidthColumn(2), 80);
        QCOMPARE(l.columnsWidth(), columns + 20);
        QCOMPARE(l.UndoLogCount(), 0);
        l.showColumnAtLeast(2, 70); // never narrowed
        QCOMPARE(l.GetWidthColumn(2), 80);
        l.showColumnAtLeast(2, 900);
        QCOMPARE(l.GetWidthColumn(2), 510);
        QVERIFY(l.plainForm().value().contains("|Balance|60\r\n"));
        // A width the user gives is the column's own again, in the file too.
        l.LetWidthColumn(2, 50);
        QCOMPARE(l.GetWidthColumn(2), 50);
        QVERIFY(l.plainForm().value().contains("|Balance|50\r\n"));
    }

    void removedRowImage()
    {
        List l;
        fill(l, 2, 5);
        l.ChangeItem(4, 1, QString());
        l.ChangeItem(4, 2, QStringLiteral("Rent"));
        l.SetBold(4, 2, true);
        l.SetColor(4, 2, 255);
        l.RemoveItem(4);
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#REMITM#4||#|1||000|0|#|2|Rent|100|255"));
        QCOMPARE(l.ListCount, 4);
        QCOMPARE(l.GetItem(4, 1), QStringLiteral("5.1"));
    }

    void addRow_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expectedRow");
        QTest::newRow("append") << 0 << 4;
        QTest::newRow("insert") << 2 << 2;
        QTest::newRow("beyond last appends") << 10 << 4;
        QTest::newRow("just past last appends") << 4 << 4;
    }
    void addRow()
    {
        QFETCH(int, index);
        QFETCH(int, expectedRow);
        List l;
        fill(l, 2, 3);
        l.SetBold(2, 1, true);
        l.ClearUndoRedo();
        QCOMPARE(l.AddRow(QStringLiteral("x"), index), expectedRow);
        QCOMPARE(l.ListCount, 4);
        QCOMPARE(l.GetItem(expectedRow, 1), QStringLiteral("x"));
        QCOMPARE(l.GetItem(expectedRow, 2), QString());
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#ADDITM#%1").arg(expectedRow));
        if (expectedRow == 2) { // the rows below moved down with their formats
            QCOMPARE(l.GetItem(3, 1), QStringLiteral("2.1"));
            QVERIFY(l.GetBold(3, 1));
            QCOMPARE(l.GetItem(4, 2), QStringLiteral("3.2"));
        }
    }

    // No row operation takes a grid past the most rows the data file's reader accepts, and none
    // that would changes anything: no rows, no journal entry. Counts that would pass the largest
    // qint32 are refused the same way instead of wrapping round, and so are negative ones.
    void rowLimit_data()
    {
        QTest::addColumn<qint32>("rows");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<qint32>("count");
        QTest::addColumn<bool>("served");
        const qint32 top = std::numeric_limits<qint32>::max();
        QTest::newRow("append up to the limit") << List::MaxRows - 1 << "append" << 0 << true;
        QTest::newRow("append at the limit") << List::MaxRows << "append" << 0 << false;
        QTest::newRow("insert at the limit") << List::MaxRows << "insert" << 0 << false;
        QTest::newRow("many up to the limit") << 2 << "many" << List::MaxRows - 2 << true;
        QTest::newRow("many past the limit") << 2 << "many" << List::MaxRows - 1 << false;
        QTest::newRow("none at the limit") << List::MaxRows << "many" << 0 << true;
        QTest::newRow("one at the limit") << List::MaxRows << "many" << 1 << false;
        QTest::newRow("count that would wrap") << 2 << "many" << top - 1 << false;
        QTest::newRow("largest count") << 2 << "many" << top << false;
        QTest::newRow("negative count") << 2 << "many" << -1 << false;
        QTest::newRow("most negative count") << 2 << "many" << std::numeric_limits<qint32>::min() << false;
    }
    void rowLimit()
    {
        QFETCH(qint32, rows);
        QFETCH(QString, operation);
        QFETCH(qint32, count);
        QFETCH(bool, served);
        List l;
        fill(l, 2, 2);
        l.AddMoreThanOneRow(rows - 2);
        l.ChangeItem(rows, 2, QStringLiteral("last"));
        l.ClearUndoRedo();
        qint32 added = 0;
        if (operation == QLatin1String("append"))
            added = l.AddRow(QStringLiteral("x"));
        else if (operation == QLatin1String("insert"))
            added = l.AddRow(QStringLiteral("x"), 1);
        else
            l.AddMoreThanOneRow(count);
        const qint32 growth = operation == QLatin1String("many") ? count : 1;
        QCOMPARE(l.ListCount, served ? rows + growth : rows);
        QCOMPARE(l.UndoLogCount(), served ? 1 : 0);
        if (operation != QLatin1String("many")) QCOMPARE(added, served ? rows + 1 : 0);
        QCOMPARE(l.GetItem(1, 1), QStringLiteral("1.1"));
        QCOMPARE(l.GetItem(rows, 2), QStringLiteral("last"));
    }

    void removingTheOnlyRowLeavesNoEntry()
    {
        List l;
        l.ChangeItem(1, 1, QStringLiteral("text"));
        l.ClearUndoRedo();
        l.RemoveItem(1);
        QCOMPARE(l.ListCount, 1);
        QCOMPARE(l.GetItem(1, 1), QString());
        QCOMPARE(l.UndoLogCount(), 0);
        QCOMPARE(l.RedoLogCount(), 0);
    }

    void clearGroup()
    {
        List l;
        fill(l, 2, 3);
        l.ChangeItem(1, 1, QString());
        l.ChangeItem(1, 2, QString());
        l.ChangeItem(3, 1, QString());
        l.ChangeItem(3, 2, QString());
        l.SetBold(3, 1, true); // formats without text are not kept
        l.ClearUndoRedo();
        l.Clear();
        QCOMPARE(undoLog(l),
                 (QStringList{"#CLEARs#3", "", "2||#|1|2.1|000|0|#|2|2.2|000|0", "", "#CLEARe#"}));
        QCOMPARE(l.ListCount, 1);
        QCOMPARE(l.ColumnCount, 2);
        QCOMPARE(l.GetColumnHeader(2), QStringLiteral("C2"));
    }

    // Empty rows take no room, and clearing them journals one entry for all of them, while the
    // journal still counts and shows one empty entry per row.
    void manyEmptyRowsClearAndUndo()
    {
        List l;
        fill(l, 2, 2);
        l.AddMoreThanOneRow(16777214);
        l.ChangeItem(5, 2, QStringLiteral("five"));
        l.ClearUndoRedo();
        l.Clear();
        QCOMPARE(l.ListCount, 1);
        QCOMPARE(l.UndoLogCount(), 16777218);
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#CLEARs#16777216"));
        QCOMPARE(l.UndoLogEntry(2), QStringLiteral("1||#|1|1.1|000|0|#|2|1.2|000|0"));
        QCOMPARE(l.UndoLogEntry(6), QStringLiteral("5||#|2|five|000|0"));
        QCOMPARE(l.UndoLogEntry(7), QString());
        QCOMPARE(l.UndoLogEntry(16777217), QString());
        QCOMPARE(l.UndoLogEntry(16777218), QStringLiteral("#CLEARe#"));
        QVERIFY(l.undo(1));
        QCOMPARE(l.ListCount, 16777216);
        QCOMPARE(l.UndoLogCount(), 0);
        QCOMPARE(l.GetItem(2, 2), QStringLiteral("2.2"));
        QCOMPARE(l.GetItem(5, 2), QStringLiteral("five"));
        QCOMPARE(l.GetItem(16777216, 1), QString());
        QVERIFY(l.redo(1));
        QCOMPARE(l.ListCount, 1);
        QCOMPARE(l.GetItem(1, 1), QString());
    }

    // Inserted and removed rows move every row after them, written or not, over page edges.
    void rowsMoveLikeAList()
    {
        QRandomGenerator rng(7);
        List l;
        l.AddMoreThanOneRow(59);
        QStringList model(60);
        for (int i = 0; i < 400; ++i) {
            const qint32 r = 1 + qint32(rng.bounded(l.ListCount));
            switch (rng.bounded(4)) {
            case 0:
                l.ChangeItem(r, 1, QStringLiteral("v%1").arg(i));
                model[r - 1] = QStringLiteral("v%1").arg(i);
                break;
            case 1:
                l.AddRow(QString(), r);
                model.insert(r - 1, QString());
                break;
            case 2:
                if (l.ListCount > 1) {
                    l.RemoveItem(r);
                    model.removeAt(r - 1);
                }
                break;
            case 3:
                l.AddRow(QStringLiteral("end%1").arg(i));
                model.append(QStringLiteral("end%1").arg(i));
                break;
            }
        }
        QCOMPARE(l.ListCount, model.size());
        for (qint32 r = 1; r <= l.ListCount; ++r)
            QCOMPARE(l.GetItem(r, 1), model[r - 1]);
    }

    // A removed column journals a run for the rows whose cell was empty, yet counts and shows
    // one entry per row, as a clear does.
    void removeColumnOverManyEmptyRows()
    {
        List l;
        fill(l, 2, 2);
        l.AddMoreThanOneRow(1000000);
        l.ChangeItem(500000, 2, QStringLiteral("mid"));
        l.ClearUndoRedo();
        l.RemoveColumn(2);
        QCOMPARE(l.UndoLogCount(), 1000004);
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#REMCLs#2|C2|60"));
        QCOMPARE(l.UndoLogEntry(3), QStringLiteral("2.2|000|0"));
        QCOMPARE(l.UndoLogEntry(4), QString());
        QCOMPARE(l.UndoLogEntry(500001), QStringLiteral("mid|000|0"));
        QCOMPARE(l.UndoLogEntry(1000004), QStringLiteral("#REMCLe#2"));
        QVERIFY(l.undo(1));
        QCOMPARE(l.UndoLogCount(), 0);
        QCOMPARE(l.GetItem(500000, 2), QStringLiteral("mid"));
        QCOMPARE(l.GetItem(1, 2), QStringLiteral("1.2"));
        QCOMPARE(l.GetItem(500001, 2), QString());
    }

    void clearEntireList()
    {
        List l;
        fill(l, 6, 10);
        l.SetColumnHeader(1, QStringLiteral("First"));
        l.LetWidthColumn(1, 77);
        l.ClearEntireList();
        QCOMPARE(l.ColumnCount, 1);
        QCOMPARE(l.ListCount, 1);
        QCOMPARE(l.GetColumnHeader(1), QStringLiteral("First"));
        QCOMPARE(l.GetWidthColumn(1), 77);
        QCOMPARE(l.GetItem(1, 1), QString());
        QCOMPARE(l.UndoLogCount() + l.RedoLogCount(), 0);
    }

    // A report takes rows of another grid by number, in any order, and only the columns it
    // names, in the order it names them: texts shared with the source, formats left behind.
    void replaceTableTakesRowsOfAnotherGrid()
    {
        List source;
        fill(source, 5, 4);
        source.ChangeItem(3, 2, QString());
        source.SetBold(4, 4, true);
        source.AddRow(); // row 5: no cell at all
        List report;
        fill(report, 2, 9);
        report.iSelected = 7;
        const std::vector<std::pair<QString, int>> columns{{"Four", 40}, {"Two", 50}, {"Five", 60}};
        report.replaceTable(columns, source, {4, 5, 3, 1}, {4, 2, 5});
        QCOMPARE(snapshot(report), QStringLiteral("4x3\ncol1:Four:40:1\ncol2:Two:50:1\ncol3:Five:60:1\n"
                                                  "1,1=4.4/000/0\n1,2=4.2/000/0\n1,3=4.5/000/0\n"
                                                  "3,1=3.4/000/0\n3,3=3.5/000/0\n"
                                                  "4,1=1.4/000/0\n4,2=1.2/000/0\n4,3=1.5/000/0"));
        QVERIFY(report.cellAt(1, 2).Text.isSharedWith(source.cellAt(4, 2).Text));
        QCOMPARE(report.UndoLogCount() + report.RedoLogCount(), 0);
        QCOMPARE(report.iSelected, 7);

        // No rows: one empty row under the columns.
        report.replaceTable(columns, source, {}, {4, 2, 5});
        QCOMPARE(snapshot(report).section(u'\n', 0, 0), QStringLiteral("1x3"));
        QCOMPARE(snapshot(report).count(u'\n'), 3);
    }

    // A grid cannot take rows from itself: each row would read a table that is being replaced
    // under it. It stays as it was, journals included.
    void replaceTableRefusesItsOwnRows()
    {
        List grid;
        fill(grid, 3, 4);
        grid.SetBold(2, 1, true);
        const QString before = snapshot(grid);
        const int entries = grid.UndoLogCount();
        grid.replaceTable({{"One", 40}, {"Two", 50}}, grid, {4, 3, 2, 1}, {2, 1});
        QCOMPARE(snapshot(grid), before);
        QCOMPARE(grid.UndoLogCount(), entries);
    }

    // Row r of a report takes source row rows[r - 1], whether the report reads most of its source
    // or a few rows of a large one, lists a row twice, or names rows the source never wrote or
    // does not have.
    void replaceTableTakesEachListedRow_data()
    {
        QTest::addColumn<bool>("large"); // source rows 140 to 200 written as well as 1 to 6
        QTest::addColumn<std::vector<qint32>>("rows");
        QTest::addColumn<std::vector<int>>("picked");
        const std::vector<int> inOrder{2, 3};
        const std::vector<int> outOfOrder{3, 1};
        for (const auto &[columns, picked] :
             {std::pair{"shared", inOrder}, std::pair{"copied", outOfOrder}}) {
            auto row = [columns](const char *name) -> QTestData & {
                return QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), QLatin1String(columns))));
            };
            row("all of the source, sorted") << false << std::vector<qint32>{5, 2, 4, 1, 3, 6} << picked;
            row("a few rows of a large source") << true << std::vector<qint32>{150, 3, 199, 77} << picked;
            row("a row listed twice") << false << std::vector<qint32>{4, 1, 4, 2} << picked;
            row("rows never written and outside")
                << false << std::vector<qint32>{300, 2, 250, 0, -1, 400, 6, 1} << picked;
            row("rows never written, of a large source")
                << true << std::vector<qint32>{300, 2, 100, 400, 160} << picked;
            // Rows listed in the source's order or its reverse, as the entering order and the
            // newest first list them, go in step with the source.
            row("in the source's order") << false << std::vector<qint32>{1, 2, 3, 4, 5, 6} << picked;
            row("in order, with rows twice, never written and outside")
                << false << std::vector<qint32>{-1, 0, 2, 2, 4, 6, 250, 300, 300, 400} << picked;
            row("in reverse order, with rows twice, never written and outside")
                << false << std::vector<qint32>{400, 300, 250, 6, 4, 4, 1, 0} << picked;
        }
    }
    void replaceTableTakesEachListedRow()
    {
        QFETCH(bool, large);
        QFETCH(std::vector<qint32>, rows);
        QFETCH(std::vector<int>, picked);
        // 300 rows, row 4 bold in column 2; rows after the last written never written.
        List source;
        fill(source, 3, 6);
        source.AddMoreThanOneRow(300 - source.ListCount);
        for (qint32 r = 140; large && r <= 200; ++r)
            for (int c = 1; c <= 3; ++c)
                source.setCellTextQuietly(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        source.SetBold(4, 2, true);
        source.ClearUndoRedo();
        List report;
        fill(report, 3, 500); // an earlier, longer report
        std::vector<std::pair<QString, int>> columns;
        for (int c : picked)
            columns.emplace_back(QStringLiteral("C%1").arg(c), 40);
        report.replaceTable(columns, source, rows, picked);
        QCOMPARE(report.ListCount, qint32(rows.size()));
        for (qint32 r = 1; r <= report.ListCount; ++r) {
            for (int c = 1; c <= 3; ++c) {
                const int from = c <= int(picked.size()) ? picked[size_t(c - 1)] : 0;
                const CellRecord &taken = source.cellAt(rows[size_t(r - 1)], from);
                const CellRecord &cell = report.cellAt(r, c);
                QCOMPARE(cell.Text, taken.Text);
                QVERIFY(cell.Text.isEmpty() || cell.Text.constData() == taken.Text.constData());
                QVERIFY(!cell.Bold);
            }
        }
        // Either grid changed afterwards shows the change alone.
        const QString sourceBefore = snapshot(source);
        for (qint32 r = 1; r <= report.ListCount; ++r)
            report.ChangeItem(r, 1, QStringLiteral("report only"));
        QCOMPARE(snapshot(source), sourceBefore);
    }

    // A report shown again keeps the rows that already hold what they are to take; whatever the
    // grid held before, the result is the one a fresh grid would get.
    void replaceTableOverAnEarlierTable_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("rowCount"); // of the new table, from source rows 6, 5, 4 ...
        QTest::newRow("empty grid") << "" << 6;
        QTest::newRow("the same table") << "same" << 6;
        QTest::newRow("a source text changed since") << "changed" << 6;
        QTest::newRow("a shown cell made bold") << "bold" << 6;
        QTest::newRow("a shown cell emptied") << "emptied" << 6;
        QTest::newRow("a longer table") << "same" << 2;
        QTest::newRow("a shorter table") << "short" << 6;
        QTest::newRow("other columns") << "columns" << 6;
        QTest::newRow("no rows now") << "same" << 0;
    }
    void replaceTableOverAnEarlierTable()
    {
        QFETCH(QString, before);
        QFETCH(int, rowCount);
        // Columns out of order go over by copy; all four in order lend the source's rows whole.
        for (const std::vector<int> &picked : {std::vector<int>{3, 1}, std::vector<int>{1, 2, 3, 4}}) {
            List source;
            fill(source, 4, 6);
            source.ChangeItem(2, 3, QString()); // a row with fewer cells
            source.ClearUndoRedo();
            std::vector<std::pair<QString, int>> columns;
            for (int c : picked)
                columns.emplace_back(QStringLiteral("C%1").arg(c), 40 + c);
            const std::vector<qint32> all{6, 5, 4, 3, 2, 1};
            List report;
            if (before == QLatin1String("columns"))
                report.replaceTable(columns, source, all, std::vector<int>(picked.rbegin(), picked.rend()));
            else if (!before.isEmpty())
                report.replaceTable(columns, source,
                                    before == QLatin1String("short") ? std::vector<qint32>{6, 5} : all,
                                    picked);
            if (before == QLatin1String("changed")) source.ChangeItem(5, 1, QStringLiteral("new"));
            if (before == QLatin1String("bold")) report.SetBold(2, 1, true);
            if (before == QLatin1String("emptied")) report.ChangeItem(3, 2, QString());

            const std::vector<qint32> rows(all.begin(), all.begin() + rowCount);
            report.replaceTable(columns, source, rows, picked);
            List fresh;
            fresh.replaceTable(columns, source, rows, picked);
            QCOMPARE(snapshot(report), snapshot(fresh));
            for (qint32 r = 1; r <= qint32(rows.size()); ++r)
                for (int c = 1; c <= int(picked.size()); ++c) {
                    // The very characters of the source, a literal's too.
                    const QString &text = report.cellAt(r, c).Text;
                    QVERIFY(text.isEmpty() ||
                            text.constData() ==
                                source.cellAt(rows[size_t(r - 1)], picked[size_t(c - 1)]).Text.constData());
                }
            QCOMPARE(report.UndoLogCount() + report.RedoLogCount(), 0);
            // Either grid changed afterwards shows the change alone.
            if (rowCount > 0) {
                const QString sourceBefore = snapshot(source);
                report.ChangeItem(1, 1, QStringLiteral("report only"));
                QCOMPARE(snapshot(source), sourceBefore);
            }
        }
    }

    // A report lends itself the source rows that it takes whole, in plain text, into columns that
    // follow one another. A change to either grid afterwards shows in that grid alone, exactly as
    // it does in a grid that was filled by copying.
    void sharedRowsChangeApart_data()
    {
        QTest::addColumn<bool>("onReport");
        QTest::addColumn<QString>("change");
        for (bool onReport : {false, true}) {
            for (const char *change : {"text", "empty", "bold", "remove row", "insert row", "remove column",
                                       "insert column", "clear and undo", "drop"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(onReport ? "report" : "source", change)))
                    << onReport << QString::fromLatin1(change);
        }
    }
    void sharedRowsChangeApart()
    {
        QFETCH(bool, onReport);
        QFETCH(QString, change);
        // Rows 2 to 5 hold columns 4 to 6 alone; row 1 also holds columns 1 to 3 and row 3 a bold
        // cell, which go over by copy. With `unshared`, every row holds column 1 as well.
        auto makeSource = [](List &l, bool unshared) {
            fill(l, 6, 5);
            for (qint32 r = 2; r <= 5; ++r)
                for (int c = unshared ? 2 : 1; c <= 3; ++c)
                    l.ChangeItem(r, c, QString());
            l.SetBold(3, 5, true);
            l.ClearUndoRedo();
        };
        const std::vector<std::pair<QString, int>> columns{{"A", 40}, {"B", 50}, {"C", 60}};
        const std::vector<qint32> rows{5, 4, 3, 2, 1};
        auto source = std::make_unique<List>();
        auto report = std::make_unique<List>();
        makeSource(*source, false);
        report->replaceTable(columns, *source, rows, {4, 5, 6});
        QCOMPARE(&report->cellAt(2, 2), &source->cellAt(4, 5)); // the very cell: shared
        // The same grids made without sharing.
        List plainSource;
        makeSource(plainSource, false);
        List copiedFrom;
        makeSource(copiedFrom, true);
        List plainReport;
        plainReport.replaceTable(columns, copiedFrom, rows, {4, 5, 6});
        QVERIFY(&plainReport.cellAt(2, 2) != &copiedFrom.cellAt(4, 5));
        QCOMPARE(snapshot(plainReport), snapshot(*report));

        std::unique_ptr<List> &changed = onReport ? report : source;
        List &twin = onReport ? plainReport : plainSource;
        const List &other = onReport ? *source : *report;
        const QString otherBefore = snapshot(other);
        const qint32 row = onReport ? 2 : 4; // a shared row
        const int column = onReport ? 2 : 5;
        for (List *g : {changed.get(), &twin}) {
            if (change == QLatin1String("text"))
                g->ChangeItem(row, column, QStringLiteral("changed"));
            else if (change == QLatin1String("empty"))
                g->ChangeItem(row, column, QString());
            else if (change == QLatin1String("bold"))
                g->SetBold(row, column, true);
            else if (change == QLatin1String("remove row"))
                g->RemoveItem(2);
            else if (change == QLatin1String("insert row"))
                g->AddRow(QStringLiteral("new"), 2);
            else if (change == QLatin1String("remove column"))
                g->RemoveColumn(column);
            else if (change == QLatin1String("insert column"))
                g->AddColumn(1, 30, QStringLiteral("new"));
            else if (change == QLatin1String("clear and undo")) {
                g->Clear();
                QVERIFY(g->undo(1));
            }
        }
        if (change == QLatin1String("drop")) {
            changed.reset();
        } else {
            QCOMPARE(snapshot(*changed), snapshot(twin));
            QCOMPARE(undoLog(*changed), undoLog(twin));
        }
        QCOMPARE(snapshot(other), otherBefore);
    }

    void addColumn()
    {
        List l;
        int width = 0;
        QCOMPARE(l.AddColumn(0, 3, QStringLiteral("X"), &width), 2);
        QCOMPARE(width, 5);
        QCOMPARE(l.GetWidthColumn(2), 5);
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#ADDCLM#2"));

        List m;
        m.SetColumnHeader(1, QStringLiteral("P"));
        m.AddColumn(0, 70, QStringLiteral("Q"));
        m.ChangeItem(1, 1, QStringLiteral("p"));
        m.ChangeItem(1, 2, QStringLiteral("q"));
        m.DisableEdit(2);
        QCOMPARE(m.AddColumn(1, 40, QStringLiteral("N")), 1);
        QCOMPARE(m.GetColumnHeader(1), QStringLiteral("N"));
        QCOMPARE(m.GetColumnHeader(2), QStringLiteral("P"));
        QCOMPARE(m.GetColumnHeader(3), QStringLiteral("Q"));
        QCOMPARE(m.GetItem(1, 1), QString());
        QCOMPARE(m.GetItem(1, 3), QStringLiteral("q"));
        QCOMPARE(m.GetWidthColumn(3), 70);
        QVERIFY(!m.isEditEnabled(3));
        QVERIFY(m.isEditEnabled(1));
        QCOMPARE(m.columnLeft(2), 41);     // 1-pixel gap after a 40-pixel column
        QCOMPARE(m.AddColumn(4, 1000), 4); // ColumnCount + 1 appends
        QCOMPARE(m.GetWidthColumn(4), 1000);

        List full;
        fill(full, 32, 1);
        const QString before = snapshot(full);
        full.AddColumn(0, 60);
        full.AddColumn(1, 60);
        QCOMPARE(full.ColumnCount, 32);
        QCOMPARE(snapshot(full), before);
        QCOMPARE(full.UndoLogCount(), 0);
    }

    void removeColumn()
    {
        List l;
        fill(l, 4, 2);
        for (int c = 1; c <= 4; ++c)
            l.SetColumnHeader(c, QString(QChar(u'A' + c - 1)));
        l.LetWidthColumn(3, 33);
        l.DisableEdit(4);
        l.ClearUndoRedo();
        l.RemoveColumn(2);
        QCOMPARE(l.ColumnCount, 3);
        QCOMPARE(l.GetColumnHeader(2), QStringLiteral("C"));
        QCOMPARE(l.GetColumnHeader(3), QStringLiteral("D"));
        QCOMPARE(l.GetWidthColumn(2), 33);
        QVERIFY(!l.isEditEnabled(3));
        QCOMPARE(l.GetItem(1, 2), QStringLiteral("1.3"));
        QCOMPARE(l.GetItem(2, 4), QString());
        QCOMPARE(undoLog(l), (QStringList{"#REMCLs#2|B|60", "1.2|000|0", "2.2|000|0", "#REMCLe#2"}));

        l.RemoveColumn(0);
        l.RemoveColumn(4);
        QCOMPARE(l.ColumnCount, 3);

        List single;
        fill(single, 1, 3);
        single.RemoveColumn(1);
        QCOMPARE(single.ColumnCount, 1);
        QCOMPARE(single.ListCount, 1);
        QCOMPARE(single.UndoLogEntry(1), QStringLiteral("#CLEARs#3"));
    }

    void textsWithSeparatorsComeBackWhole()
    {
        List l;
        fill(l, 3, 3);
        const QString tricky = QStringLiteral("a|b||#|c|#|d#");
        l.ChangeItem(2, 2, tricky);
        l.SetColumnHeader(3, tricky);
        const QString after = snapshot(l);
        l.RemoveItem(2);
        l.RemoveColumn(3);
        l.Clear();
        QVERIFY(l.undo(3));
        QCOMPARE(snapshot(l), after);
        QVERIFY(l.undo(2));
        QCOMPARE(l.GetItem(2, 2), QStringLiteral("2.2"));
        QVERIFY(l.redo(5));
        QCOMPARE(l.ListCount, 1);
        QVERIFY(l.undo(3)); // three steps, whatever the groups' sizes
        QCOMPARE(snapshot(l), after);
    }

    void undoCounts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("settled");
        QTest::newRow("missing") << 0 << 1;
        QTest::newRow("negative") << -4 << 1;
        QTest::newRow("above the entries") << 5 << 3;
        QTest::newRow("two") << 2 << 2;
    }
    void undoCounts()
    {
        QFETCH(int, number);
        QFETCH(int, settled);
        List l;
        fill(l, 1, 1);
        for (int i = 0; i < 3; ++i)
            l.ChangeItem(1, 1, QString::number(i));
        int out = -1;
        QVERIFY(l.undo(number, &out));
        QCOMPARE(out, settled);
        QCOMPARE(l.UndoLogCount(), 3 - settled);
        QCOMPARE(l.RedoLogCount(), settled);
    }

    void undoOnEmptyJournal()
    {
        List l;
        l.DoNotRender = true;
        QVERIFY(!l.undo());
        QVERIFY(!l.redo());
        QVERIFY(l.DoNotRender); // untouched when there was nothing to do
        l.ChangeItem(1, 1, QStringLiteral("x"));
        QVERIFY(l.undo());
        QVERIFY(!l.DoNotRender); // cleared whatever it held before
    }

    void undoGroupIsOneStep()
    {
        List l;
        fill(l, 1, 2);
        l.ChangeItem(1, 1, QStringLiteral("changed"));
        l.Clear();
        QCOMPARE(l.UndoLogCount(), 5);
        int out = 0;
        QVERIFY(l.undo(3, &out));
        QCOMPARE(out, 3);
        QCOMPARE(l.UndoLogCount(), 0);
        QCOMPARE(l.GetItem(1, 1), QStringLiteral("1.1"));
        QCOMPARE(l.GetItem(2, 1), QStringLiteral("2.1"));
        QCOMPARE(redoLog(l), (QStringList{"#SETTXT#1|1|changed", "#CLEAR_#"}));
    }

    void undoThenRedoFlags()
    {
        List l;
        l.SetBold(1, 1, true);
        QVERIFY(l.undo());
        QVERIFY(!l.GetBold(1, 1));
        QCOMPARE(redoLog(l), QStringList{"#SETBLD#1|1|0"});
        QVERIFY(l.redo());
        QVERIFY(l.GetBold(1, 1));
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#SETBLD#1|1|-1"));
        QCOMPARE(l.RedoLogCount(), 0);

        l.AddRow();
        l.SetBold(2, 1, true);
        QVERIFY(!l.redo()); // a fresh change empties the redo journal
        l.AddRow(QStringLiteral("z"));
        QVERIFY(l.undo(2));
        QCOMPARE(redoLog(l).mid(0, 2), (QStringList{"#SETBLD#2|1|0", "#REMITM#3||#|1|z|000|0"}));
    }

    void undoRowAndColumnChanges()
    {
        List l;
        fill(l, 3, 4);
        l.SetItallic(4, 2, true);
        l.SetColor(4, 3, 0x123456);
        const QString full = snapshot(l);
        l.RemoveItem(4);
        QVERIFY(l.undo());
        QCOMPARE(snapshot(l), full);

        l.AddColumn(0, 44, QStringLiteral("New"));
        l.SetColumnHeader(4, QStringLiteral("Renamed"));
        l.LetWidthColumn(4, 55);
        QVERIFY(l.undo(3));
        QCOMPARE(snapshot(l), full);
        QVERIFY(l.redo(3));
        QCOMPARE(l.GetColumnHeader(4), QStringLiteral("Renamed"));
        QCOMPARE(l.GetWidthColumn(4), 55);

        l.AddMoreThanOneRow(3);
        QCOMPARE(l.ListCount, 7);
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#ADDMT1#3"));
        QVERIFY(l.undo());
        QCOMPARE(l.ListCount, 4);
        QCOMPARE(l.RedoLogEntry(1), QStringLiteral("#REMMT1#3"));
        QVERIFY(l.redo());
        QCOMPARE(l.ListCount, 7);
    }

    void undoRemovedColumnKeepsOnlyTexts()
    {
        List l;
        fill(l, 3, 2);
        l.ChangeItem(2, 2, QString());
        l.SetBold(2, 2, true);
        l.SetUnderlined(1, 2, true);
        l.RemoveColumn(2);
        QVERIFY(l.undo());
        QCOMPARE(l.GetItem(1, 2), QStringLiteral("1.2"));
        QVERIFY(l.GetUnderlined(1, 2));
        QVERIFY(!l.GetBold(2, 2)); // formats without text do not come back
        QCOMPARE(l.RedoLogEntry(1), QStringLiteral("#REMCLM#2"));
        QVERIFY(l.redo());
        QCOMPARE(l.ColumnCount, 2);
        QCOMPARE(l.UndoLogEntry(1), QStringLiteral("#REMCLs#2|C2|60"));
    }

    // Any sequence of changes undone in full gives back the grid it started from, and redone in
    // full gives back the grid it ended with.
    // Rows are stored in pages of sixteen: the taller grids move rows over page edges and gaps.
    void randomSequencesUndoAndRedo_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("added");
        QTest::newRow("small grids") << 6 << 3;
        QTest::newRow("over page edges") << 30 << 20;
    }

    void randomSequencesUndoAndRedo()
    {
        QFETCH(int, rows);
        QFETCH(int, added);
        QRandomGenerator rng(20261213);
        for (int round = 0; round < 40; ++round) {
            List l;
            fill(l, 1 + int(rng.bounded(5)), 1 + int(rng.bounded(rows)));
            const QString start = snapshot(l);
            for (int op = 0; op < 30; ++op) {
                const qint32 r = 1 + qint32(rng.bounded(l.ListCount));
                const int c = 1 + int(rng.bounded(l.ColumnCount));
                switch (rng.bounded(12)) {
                case 0:
                    l.ChangeItem(r, c, QStringLiteral("t%1|x").arg(op));
                    break;
                case 1:
                    l.SetBold(r, c, rng.bounded(2));
                    break;
                case 2:
                    l.SetColor(r, c, qint32(rng.generate()));
                    break;
                case 3:
                    l.AddRow(QStringLiteral("n%1").arg(op), qint32(rng.bounded(l.ListCount + 2)));
                    break;
                case 4:
                    if (l.ListCount > 1) l.RemoveItem(r);
                    break;
                case 5:
                    l.AddMoreThanOneRow(qint32(rng.bounded(added)));
                    break;
                case 6:
                    l.AddColumn(int(rng.bounded(l.ColumnCount + 2)), 20 + int(rng.bounded(60)),
                                QStringLiteral("h%1").arg(op));
                    break;
                case 7:
                    if (l.ColumnCount > 1) l.RemoveColumn(c);
                    break;
                case 8:
                    l.LetWidthColumn(c, 5 + int(rng.bounded(600)));
                    break;
                case 9:
                    l.SetColumnHeader(c, QStringLiteral("cap%1").arg(op));
                    break;
                case 10:
                    if (rng.bounded(4) == 0) l.Clear();
                    break;
                case 11:
                    l.SetUnderlined(r, c, true);
                    break;
                }
            }
            const QString end = snapshot(l);
            while (l.undo(100)) {
            }
            QCOMPARE(snapshot(l), start);
            while (l.redo(100)) {
            }
            QCOMPARE(snapshot(l), end);
            QCOMPARE(l.RedoLogCount(), 0);
        }
    }

    // Once measured, the widest widths cost only the texts that came or went since.
    void widestTextsMeasureOnlyWhatChanged_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("measured");
        QTest::addColumn<QList<int>>("widths");
        // Rows 1 to 9 hold texts 3 wide, rows 10 to 20 texts 4 wide.
        QTest::newRow("nothing") << 0 << 0 << QList<int>{4, 4, 4};
        QTest::newRow("a cell written") << 1 << 2 << QList<int>{4, 5, 4};
        QTest::newRow("a row removed") << 2 << 3 << QList<int>{4, 4, 4};
        // The wider text came and went again: the column's widest is measured anew.
        QTest::newRow("a wider text undone") << 3 << 4 + 20 << QList<int>{4, 4, 4};
        QTest::newRow("the widest texts gone: the column again") << 4 << 11 + 9 << QList<int>{3, 4, 4};
        QTest::newRow("a wider text cut off with its row by an undo") << 5 << 2 + 20 << QList<int>{4, 4, 4};
        QTest::newRow("another font: all again") << 6 << 60 << QList<int>{4, 4, 4};
        QTest::newRow("a column put in front: all again") << 7 << 60 << QList<int>{0, 4, 4, 4};
    }

    void widestTextsMeasureOnlyWhatChanged()
    {
        QFETCH(int, change);
        QFETCH(int, measured);
        QFETCH(QList<int>, widths);
        List l;
        fill(l, 3, 20);
        CountingMeasure measure;
        QCOMPARE(widestKept(l, measure), (QList<int>{4, 4, 4}));
        QCOMPARE(measure.measured, 60);
        measure.measured = 0;
        switch (change) {
        case 1:
            l.ChangeItem(5, 2, QStringLiteral("wider"));
            break;
        case 2:
            l.RemoveItem(12);
            break;
        case 3:
            l.ChangeItem(5, 2, QStringLiteral("wider"));
            l.undo(1);
            break;
        case 4:
            for (qint32 r = 10; r <= 20; ++r)
                l.ChangeItem(r, 1, QString());
            break;
        case 5:
            l.AddMoreThanOneRow(3);
            l.setCellTextQuietly(22, 1, QStringLiteral("abcdefgh"));
            l.undo(1);
            break;
        case 6:
            measure.font = QStringLiteral("b");
            break;
        case 7:
            l.AddColumn(1, 60, QStringLiteral("new"));
            break;
        }
        QCOMPARE(widestKept(l, measure), widths);
        QCOMPARE(measure.measured, measured);
    }

    // A view that measures columns in two fonts in turn, its cells' and its editors', keeps the
    // widths of both: each ask measures only what changed since, until a third font takes the
    // place of the one asked for least lately.
    void widestTextsKeepTwoFontsApart()
    {
        List l;
        fill(l, 3, 20);
        CountingMeasure cells;
        CountingMeasure editors;
        editors.font = QStringLiteral("b");
        QCOMPARE(widestKept(l, cells), (QList<int>{4, 4, 4}));
        QCOMPARE(widestKept(l, editors), (QList<int>{4, 4, 4}));
        QCOMPARE(cells.measured + editors.measured, 120);
        l.ChangeItem(5, 2, QStringLiteral("wider"));
        cells.measured = editors.measured = 0;
        QCOMPARE(widestKept(l, cells), (QList<int>{4, 5, 4}));
        QCOMPARE(widestKept(l, editors), (QList<int>{4, 5, 4}));
        QCOMPARE(cells.measured, 2);
        QCOMPARE(editors.measured, 2);

        CountingMeasure third;
        third.font = QStringLiteral("c");
        QCOMPARE(widestKept(l, cells), (QList<int>{4, 5, 4}));
        QCOMPARE(widestKept(l, third), (QList<int>{4, 5, 4}));
        QCOMPARE(third.measured, 60);
        cells.measured = editors.measured = 0;
        QCOMPARE(widestKept(l, cells), (QList<int>{4, 5, 4}));
        QCOMPARE(cells.measured, 0);
        QCOMPARE(widestKept(l, editors), (QList<int>{4, 5, 4}));
        QCOMPARE(editors.measured, 60);
    }

    void widestTextsEqualEveryTextMeasured_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("digits of one advance") << int(ModelFont::LikeDigits);
        QTest::newRow("digits of ten advances") << int(ModelFont::UnlikeDigits);
        QTest::newRow("kerned pairs") << int(ModelFont::Kerning);
        QTest::newRow("combining marks") << int(ModelFont::Marks);
    }

    // The widths found measuring only some texts are those of measuring them all, whatever the
    // font does with the characters, and stay so as the widest texts change and go.
    void widestTextsEqualEveryTextMeasured()
    {
        QFETCH(int, kind);
        QRandomGenerator rng(20261214 + quint32(kind));
        for (int round = 0; round < 20; ++round) {
            List l;
            fill(l, 3, 1 + int(rng.bounded(300)));
            for (qint32 r = 1; r <= l.ListCount; ++r)
                for (int c = 1; c <= 3; ++c)
                    l.ChangeItem(r, c, rng.bounded(8) == 0 ? QString() : randomText(rng));
            ModelFont font{ModelFont::Kind(kind)};
            auto everyText = [&] {
                QList<int> widths;
                ModelFont each{ModelFont::Kind(kind)};
                for (int c = 1; c <= l.ColumnCount; ++c) {
                    int widest = 0;
                    for (qint32 r = 1; r <= l.ListCount; ++r)
                        if (!l.cellAt(r, c).Text.isEmpty())
                            widest = std::max(widest, each.width(c, l.cellAt(r, c).Text));
                    widths << widest;
                }
                return widths;
            };
            QCOMPARE(widestKept(l, font), everyText());
            // The widest texts emptied one by one: the next widest takes over.
            for (int step = 0; step < 6; ++step) {
                for (qint32 r = 1; r <= l.ListCount; ++r) {
                    const QString &text = l.cellAt(r, 1).Text;
                    if (!text.isEmpty() && font.width(1, text) == widestKept(l, font).first()) {
                        l.ChangeItem(r, 1, rng.bounded(2) ? QString() : randomText(rng));
                        break;
                    }
                }
                QCOMPARE(widestKept(l, font), everyText());
            }
        }
    }

    // A large grid gives the widths of measuring every text, and counts every text that is the
    // widest, wherever in the grid it lies.
    void widestTextsOfALargeGrid()
    {
        List l;
        fill(l, 2, 1);
        const qint32 rows = 300000;
        l.AddMoreThanOneRow(rows - 1);
        QRandomGenerator rng(37);
        // A few amounts far wider than the rest, strewn over the grid.
        for (qint32 r = 1; r <= rows; ++r) {
            const quint32 cents = r % 6007 == 0 ? 100000000 + rng.bounded(900000000) : rng.bounded(1000000);
            l.setCellTextQuietly(r, 1, QString::number(double(cents) / 100, 'f', 2));
            if (r % 3 == 0) l.setCellTextQuietly(r, 2, randomText(rng));
        }
        for (const ModelFont::Kind kind : {ModelFont::LikeDigits, ModelFont::UnlikeDigits}) {
            ModelFont font{kind};
            ModelFont each{kind};
            QList<int> widths{0, 0};
            for (qint32 r = 1; r <= rows; ++r)
                for (int c = 1; c <= 2; ++c)
                    if (!l.cellAt(r, c).Text.isEmpty())
                        widths[c - 1] = std::max(widths[c - 1], each.width(c, l.cellAt(r, c).Text));
            QCOMPARE(widestKept(l, font), widths);
        }
        // Every one of the widest amounts gone, wherever it lies: the next widest takes over, which
        // only a count of them all tells.
        ModelFont font{ModelFont::LikeDigits};
        const int widest = widestKept(l, font).first();
        for (qint32 r = 1; r <= rows; ++r)
            if (font.width(1, l.cellAt(r, 1).Text) == widest) l.setCellTextQuietly(r, 1, QStringLiteral("1"));
        QVERIFY(widestKept(l, font).first() < widest);
    }

    // In a font whose digits advance alike, a column of many amounts holds few shapes of text,
    // and only those that can be the widest are measured, each once.
    void widestTextsMeasureFewOfManyAmounts()
    {
        List l;
        fill(l, 2, 4000);
        QRandomGenerator rng(7);
        for (qint32 r = 1; r <= l.ListCount; ++r) {
            l.ChangeItem(r, 1, QString::number(double(rng.bounded(100000000)) / 100, 'f', 2));
            l.ChangeItem(r, 2,
                         QStringLiteral("%1/%2/20%3")
                             .arg(1 + rng.bounded(12))
                             .arg(1 + rng.bounded(28))
                             .arg(10 + rng.bounded(20)));
        }
        ModelFont font(ModelFont::LikeDigits);
        // 999999.99 and 12/28/2029.
        QCOMPARE(widestKept(l, font), (QList<int>{61, 66}));
        QVERIFY2(font.measured <= 20, qPrintable(QString::number(font.measured)));
    }

    // Whatever changes the cells, the kept widths are those of the texts the grid holds.
    void widestTextsFollowEveryChange_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("small grids") << 6;
        QTest::newRow("over page edges") << 40;
    }

    void widestTextsFollowEveryChange()
    {
        QFETCH(int, rows);
        QRandomGenerator rng(20261214);
        for (int round = 0; round < 30; ++round) {
            List l;
            fill(l, 1 + int(rng.bounded(4)), 1 + int(rng.bounded(rows)));
            CountingMeasure measure;
            for (int op = 0; op < 60; ++op) {
                const qint32 r = 1 + qint32(rng.bounded(l.ListCount));
                const int c = 1 + int(rng.bounded(l.ColumnCount));
                const QString text = QString(int(rng.bounded(9)), u'w');
                switch (rng.bounded(14)) {
                case 0:
                case 1:
                    l.ChangeItem(r, c, text);
                    break;
                case 2:
                    l.AddRow(text, qint32(rng.bounded(l.ListCount + 2)));
                    break;
                case 3:
                    l.RemoveItem(r);
                    break;
                case 4:
                    l.AddMoreThanOneRow(qint32(rng.bounded(20)));
                    break;
                case 5:
                case 6:
                    l.undo(1 + int(rng.bounded(3)));
                    break;
                case 7:
                    l.redo(1 + int(rng.bounded(3)));
                    break;
                case 8:
                    l.setCellTextQuietly(r, c, text);
                    break;
                case 9:
                    l.setCellTextFromEditor(r, c, text);
                    break;
                case 10:
                    l.FindAndReplaceText(QStringLiteral("w"), QStringLiteral("ww"), rng.bounded(2), true);
                    break;
                case 11:
                    if (rng.bounded(4) == 0) l.Clear();
                    break;
                case 12:
                    if (rng.bounded(4) == 0) l.AddColumn(int(rng.bounded(l.ColumnCount + 2)), 60);
                    break;
                case 13:
                    if (rng.bounded(4) == 0 && l.ColumnCount > 1) l.RemoveColumn(c);
                    break;
                }
                QCOMPARE(widestKept(l, measure), widestByHand(l));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestList)
#include "test_list.moc"
