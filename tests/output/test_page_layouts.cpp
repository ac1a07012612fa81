/*
 * Checks the printed report layouts as models, with nothing sent to a printer. It covers
 * page-count arithmetic for each orientation, which report rows the transaction and income/expense
 * layouts put in their 33 numbered cells, and the cell geometry after each layout switch. It also
 * checks which cells take the user font, the balance page's captions, and the records and text
 * lines of the display-mode switch. Each slot builds its own page or module, so slots share no
 * state. Within a slot the order of fillPage or ChangeResolution calls matters, because each call
 * starts from what the previous one left behind. The helpers columnA and rows turn a filled page
 * and an expected row range into string lists that QCOMPARE can match.
 */
#include "grid/List.h"
#include "output/ChangeVideoResolution.h"
#include "output/PageArithmetic.h"
#include "output/frmPrint.h"
#include "output/frmPrintIncomeExpenseReport.h"
#include "output/frmPrintTransactionReport.h"
#include "support/ReportGrid.h"

#include <QtTest>

// Registers PageOrientation with the meta-type system so that addColumn<PageOrientation> and
// QFETCH can carry it as test data.
Q_DECLARE_METATYPE(PageOrientation)

// The printed pages as models: how rows fall on pages, the cells and geometry of the layout
// windows, and the display-mode switch that landscape pages go through.
class TestPageLayouts : public QObject
{
    Q_OBJECT

private:
    // The report rows that column A of the page shows, in cell order; "" for an empty cell and
    // "-" for a hidden one.
    static QStringList columnA(const ReportPageLayout &page)
    {
        QStringList out;
        // Reads all 33 cells, the portrait row count, even for landscape pages, so that the hidden
        // tail of a 25-row landscape page shows up as "-" entries.
        for (int n = 1; n <= 33; ++n) {
            const PageLabel &cell = page.label(ReportPageLayout::cellName(QLatin1Char('A'), n));
            // A hidden cell reads as "-" whatever caption it still holds, so a stale caption left
            // by an earlier fill cannot pass as a printed row.
            out << (cell.visible ? cell.caption : QStringLiteral("-"));
        }
        return out;
    }
    // Builds the expected column-A list in three parts: captions r<first>c1 to r<last>c1, then
    // `blank` empty cells, then `hidden` "-" cells. For example, rows(51, 75, 8) gives 25 captions
    // and 8 dashes, 33 entries in all.
    static QStringList rows(int first, int last, int hidden, int blank = 0)
    {
        QStringList out;
        for (int r = first; r <= last; ++r)
            out << QStringLiteral("r%1c1").arg(r);
        for (int i = 0; i < blank; ++i)
            out << QString();
        for (int i = 0; i < hidden; ++i)
            out << QStringLiteral("-");
        return out;
    }

private slots:
    // The rows pin down 33 rows per portrait page and 25 per landscape page, with the count
    // rounded up. For example, 34 portrait lines need 2 pages, and 60 landscape lines need 3 (25 +
    // 25 + 10). Zero lines give zero pages, while a single line still needs one.
    void pageCount_data()
    {
        QTest::addColumn<PageOrientation>("orientation");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        constexpr PageOrientation portrait = PageOrientation::Portrait;
        constexpr PageOrientation landscape = PageOrientation::Landscape;
        QTest::newRow("portrait 33") << portrait << 33 << 1;
        QTest::newRow("portrait 34") << portrait << 34 << 2;
        QTest::newRow("portrait 40") << portrait << 40 << 2;
        QTest::newRow("portrait 1") << portrait << 1 << 1;
        QTest::newRow("landscape 25") << landscape << 25 << 1;
        QTest::newRow("landscape 26") << landscape << 26 << 2;
        QTest::newRow("landscape 60") << landscape << 60 << 3;
        QTest::newRow("no lines") << portrait << 0 << 0;
    }
    void pageCount()
    {
        QFETCH(PageOrientation, orientation);
        QFETCH(int, lines);
        QFETCH(int, pages);
        // rowsPerPage supplies the per-orientation row count, and pageCount divides the line count
        // by it, rounding up.
        QCOMPARE(PageArithmetic::pageCount(lines, PageArithmetic::rowsPerPage(orientation)), pages);
    }

    void transactionPageRows()
    {
        List report;
        // The expectations below read each report cell as "r<row>c<column>", here over 6 columns
        // and 75 rows.
        reportgrid::fill(report, 6, 75);
        frmPrintTransactionReport page;
        // Portrait page 2 starts at row (2 - 1) * 33 + 1 = 34 and ends at 66. The last two
        // arguments become the captions of lblPageFrom and lblPageTo.
        page.fillPage(report, 2, PageOrientation::Portrait, QStringLiteral("2"), QStringLiteral("3"));
        QCOMPARE(columnA(page), rows(34, 66, 0));
        // cell(6, 1) is column 6 on the page's first line, so it holds report row 34.
        QCOMPARE(page.cell(6, 1), QStringLiteral("r34c6"));
        QCOMPARE(page.label(QStringLiteral("lblPageFrom")).caption, QStringLiteral("2"));
        QCOMPARE(page.label(QStringLiteral("lblPageTo")).caption, QStringLiteral("3"));

        // Landscape page 3: rows 51 to 75, cells 26 to 33 hidden with what portrait left in them.
        page.fillPage(report, 3, PageOrientation::Landscape, QStringLiteral("3"), QStringLiteral("3"));
        // Landscape page 3 covers rows 2 * 25 + 1 = 51 to 75, and all 8 cells past the 25th are
        // hidden.
        QCOMPARE(columnA(page), rows(51, 75, 8));
        // The caption is still r59c6 from the portrait fill, where cell 26 of page 2 held row 34 +
        // 25 = 59. Hiding a cell does not clear its caption.
        QCOMPARE(page.label(QStringLiteral("F26")).caption, QStringLiteral("r59c6"));

        // A portrait page again shows cells 26 to 33 with its own rows; past the end they are blank.
        page.fillPage(report, 3, PageOrientation::Portrait, QStringLiteral("3"), QStringLiteral("3"));
        // Portrait page 3 would run from row 67 to 99, but only 75 rows exist. That gives 9
        // captions and 24 blank cells, and the landscape hiding is undone.
        QCOMPARE(columnA(page), rows(67, 75, 0, 24));
    }

    void incomePageRows()
    {
        List report;
        reportgrid::fill(report, 3, 40);
        frmPrintIncomeExpenseReport page;
        page.fillPage(report, 2, PageOrientation::Portrait, QStringLiteral("2"), QStringLiteral("2"));
        // Portrait page 2 of a 40-row report holds rows 34 to 40, which is 7 captions, followed by
        // 26 blank cells.
        QCOMPARE(columnA(page), rows(34, 40, 0, 26));
        page.fillPage(report, 2, PageOrientation::Landscape, QStringLiteral("2"), QStringLiteral("2"));
        // Landscape page 2 holds rows 26 to 40, which is 15 captions. The remaining 10 of its 25
        // cells are blank, and cells 26 to 33 are hidden.
        QCOMPARE(columnA(page), rows(26, 40, 8, 10));
        // cell(3, 15) is column 3 on the fifteenth line of the landscape page, which holds row 26
        // + 14 = 40.
        QCOMPARE(page.cell(3, 15), QStringLiteral("r40c3"));
    }

    void geometry()
    {
        frmPrintTransactionReport tr;
        // The title strip caption is 118 characters long before any layout switch.
        QCOMPARE(tr.label(QStringLiteral("lblTITLES")).caption.size(), 118);
        // The landscape layout moves the titles and footer and widens cells F1 to F25. Cell F26
        // keeps its portrait width, since it is hidden on landscape pages.
        tr.setLandscapeLayout();
        QCOMPARE(tr.label(QStringLiteral("lblTitle1")).place.left(), 6440);
        QCOMPARE(tr.label(QStringLiteral("lblTitle2")).place.left(), 4760);
        QCOMPARE(tr.label(QStringLiteral("lblTITLES")).place.width(), 14475);
        QCOMPARE(tr.label(QStringLiteral("lblPageTo")).place.top(), 11160);
        QCOMPARE(tr.label(QStringLiteral("F25")).place.width(), 8715);
        QCOMPARE(tr.label(QStringLiteral("F26")).place.width(), 5415);
        tr.setPortraitLayout();
        QCOMPARE(tr.label(QStringLiteral("lblTitle1")).place.left(), 4440);
        QCOMPARE(tr.label(QStringLiteral("lblPage")).place.top(), 14400);
        QCOMPARE(tr.label(QStringLiteral("F1")).place.width(), 5415);
        // Lines are 360 apart from a top of 2040, so the 33rd line starts at 2040 + 360 * 32 =
        // 13560, with a height of 375.
        QCOMPARE(tr.label(QStringLiteral("F33")).place, QRect(5880, 2040 + 360 * 32, 5415, 375));

        frmPrintIncomeExpenseReport ie;
        ie.setLandscapeLayout();
        // Landscape widens column C from 6855 to 10155, but only for the 25 cells a landscape page
        // shows. C26 stays at 6855.
        QCOMPARE(ie.label(QStringLiteral("C1")).place.width(), 10155);
        QCOMPARE(ie.label(QStringLiteral("C26")).place.width(), 6855);
        ie.setPortraitLayout();
        QCOMPARE(ie.label(QStringLiteral("C25")).place.width(), 6855);
        // The header is built from fixed padding: a leading space, the given name, 50 spaces,
        // "Value", 33 spaces, then "Note".
        QCOMPARE(frmPrintIncomeExpenseReport::columnHeader(QStringLiteral("Expense")),
                 QStringLiteral(" Expense") + QString(50, QLatin1Char(' ')) + QStringLiteral("Value") +
                     QString(33, QLatin1Char(' ')) + QStringLiteral("Note"));
    }

    void userFontOnlyOnNamesAndNotes()
    {
        frmPrintTransactionReport page;
        // Only the B and F cells take the user face and size. The A, C, D and E cells and the
        // title strip keep the page's face from PrintLayout::arial() at 9.75 points.
        page.setUserFont(QStringLiteral("DejaVu Serif"), 8.25);
        for (const char *name : {"B1", "B33", "F1", "F33"}) {
            QCOMPARE(page.label(QLatin1String(name)).family, QStringLiteral("DejaVu Serif"));
            QCOMPARE(page.label(QLatin1String(name)).pointSize, 8.25);
        }
        for (const char *name : {"A1", "C5", "D33", "E10", "lblTITLES"}) {
            QCOMPARE(page.label(QLatin1String(name)).family, PrintLayout::arial());
            QCOMPARE(page.label(QLatin1String(name)).pointSize, 9.75);
        }
        // No face and no usable size fall back to the page's own font.
        page.setUserFont(QString(), 0);
        QCOMPARE(page.label(QStringLiteral("B1")).family, PrintLayout::arial());
        QCOMPARE(page.label(QStringLiteral("F1")).pointSize, 9.75);
    }

    void balancePageKeepsValues()
    {
        frmPrint page;
        // The four values are passed in order as strings; only the expense and current balance
        // labels are checked here.
        page.setValues(QStringLiteral("3/14/2026"), QStringLiteral("1200"), QStringLiteral("300.5"),
                       QStringLiteral("899.5"));
        QCOMPARE(page.label(QStringLiteral("lblBalanceExpense")).caption, QStringLiteral("300.5"));
        QCOMPARE(page.label(QStringLiteral("lblCurrentBalance")).caption, QStringLiteral("899.5"));
    }

    void displayModeRequests()
    {
        // Every line the module writes to its text output is collected in `lines`, in call order,
        // for the final comparison.
        ChangeVideoResolution module;
        QStringList lines;
        module.setTextOutput([&lines](const QString &line) { lines << line; });
        using Request = ChangeVideoResolution::Request;
        constexpr quint32 all = ChangeVideoResolution::AllFields;

        // A full request stores all four fields in both DisplayRecord and LastResolution.
        module.ChangeResolution(1024, 768, 0, 0);
        QCOMPARE(module.DisplayRecord, (Request{all, 1024, 768, 0, 0}));
        QCOMPARE(module.LastResolution, (ChangeVideoResolution::Mode{1024, 768, 0, 0}));
        // A zero field keeps the previous value. Here only the depth changes, so width and height
        // still come from the last record, 1024 by 768.
        module.ChangeResolution(0, 0, 16, 0);
        QCOMPARE(module.DisplayRecord, (Request{all, 1024, 768, 16, 0}));
        // An all-zero call writes no line, so three calls have left only two lines.
        module.ChangeResolution(0, 0, 0, 0);
        QCOMPARE(lines.size(), 2);
        // Only one of width and height: the last record again, nothing stored.
        module.ChangeResolution(0, 600, 0, 0);
        QCOMPARE(module.DisplayRecord, (Request{all, 1024, 768, 16, 0}));
        QCOMPARE(module.LastResolution, (ChangeVideoResolution::Mode{1024, 768, 16, 0}));
        // A frequency on its own is accepted, and the other three fields are taken from the last
        // record.
        module.ChangeResolution(0, 0, 0, 75);
        QCOMPARE(module.DisplayRecord, (Request{all, 1024, 768, 16, 75}));
        module.ChangeResolution(800, 600, 32, 60);
        QCOMPARE(module.LastResolution, (ChangeVideoResolution::Mode{800, 600, 32, 60}));
        // RememberResolution with these arguments leaves LastResolution unchanged and writes no
        // line; no "1x2x3x4" appears in the final list.
        module.RememberResolution(1, 2, 3, 4, QStringLiteral("ChangeSomething"));
        QCOMPARE(module.LastResolution, (ChangeVideoResolution::Mode{800, 600, 32, 60}));

        // saveCurrentMode takes the mode from the query, and RestoreResolution switches back to
        // it, which writes the last line, 1920x1080x24x60.
        module.setModeQuery([] { return ChangeVideoResolution::Mode{1920, 1080, 24, 60}; });
        module.saveCurrentMode();
        module.RestoreResolution();
        // Six lines come from nine calls. The all-zero call, RememberResolution and
        // saveCurrentMode write nothing.
        QCOMPARE(lines, (QStringList{"1024x768x0x0", "1024x768x16x0", "1024x768x16x0", "1024x768x16x75",
                                     "800x600x32x60", "1920x1080x24x60"}));
    }
};

QTEST_MAIN(TestPageLayouts)
#include "test_page_layouts.moc"
