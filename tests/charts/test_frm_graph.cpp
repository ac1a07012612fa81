/*
 * Drives frmGraph, the charts window, inside a whole PenvaraProgram with a recording prompter and
 * a fixed clock. Every test opens the charts from the reports window with a stubbed report runner.
 * The runner records each requested Kind and fills the reports grid with set values. The tests
 * then cover chart choice, menus and panning, and label layout measured through
 * ChartPainter::layout. They also cover series clicks and colours, saving bitmaps, printing PDFs
 * through SharedPrinter and the frmGraphPrint preview, and the clipboard and hover behaviour. The
 * prompter's answers must be queued before the click that asks for them, and most checks read the
 * messages and requests it records.
 */
#include "app/PenvaraProgram.h"
#include "charts/ChartClipboard.h"
#include "charts/ChartPainter.h"
#include "charts/ui/ChartView.h"
#include "charts/ui/frmGraph.h"
#include "charts/ui/frmGraphPrint.h"
#include "grid/List.h"
#include "output/frmPrint.h"
#include "output/ui/BalancePrint.h"
#include "output/ui/SharedPrinter.h"
#include "platform/WriteRefusal.h"
#include "reports/ui/frmReports.h"
#include "shell/AppFolders.h"
#include "shell/LayoutFonts.h"
#include "shell/ProgramFolder.h"
#include "shell/SpreadsheetProbe.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/IconStrip.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Twips.h"
#include "support/FixedClock.h"
#include "support/PdfFile.h"
#include "support/RankingGrid.h"
#include "support/RecordingPrompter.h"
#include "support/TestHome.h"
#include "support/UserHome.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using Kind = ChartBuilder::Kind;

namespace {
// Eleven incomes: columns 1 to 9 take 500 down to 80, and column 10 sums the last two, 70 + 60, as
// "Others 130". The three expenses leave "Others" with no sum.
const QStringList IncomeValues{"500", "400", "300", "250", "200", "150", "100", "90", "80", "70", "60"};
const QStringList ExpenseValues{"45", "30", "20"};

// The mouse moving over `w`, as the window system hands it over.
void hover(QWidget *w, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    // The event's button is NoButton, as for any move, while buttons carries the ones held down;
    // the preview drag test passes LeftButton here.
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// Where the first word of a PDF's first page lies, in points from the page's top left corner.
QPointF firstWordPlace(const QString &pdf)
{
    // Runs pdftotext with -bbox on page 1 only, writing to standard output. A timeout of 30
    // seconds or output with no word element gives a null point, which callers test with isNull.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    const QRegularExpressionMatch word =
        QRegularExpression(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\""))
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    if (!word.hasMatch()) return {};
    return {word.captured(1).toDouble(), word.captured(2).toDouble()};
}

void waitForClickTimeout()
{
    // Waits longer than the system's double-click interval, so anything done once a click can no
    // longer become a double click has happened before the checks.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
}
} // namespace

class TestFrmGraph : public QObject
{
    Q_OBJECT

    RecordingPrompter *m_prompter = nullptr;
    FixedClock *m_clock = nullptr;
    PenvaraProgram *m_app = nullptr;
    frmGraph *m_graph = nullptr;
    // Each Kind the stubbed runner was asked for, in order of asking.
    QList<Kind> m_reports;
    // When not empty, these values fill the reports grid for every kind, in place of IncomeValues
    // or ExpenseValues.
    QStringList m_nextValues;

    void openCharts()
    {
        m_graph = m_app->graph();
        // Replaces the real report builder: each call appends its kind, fills the reports window's
        // List1 and reports success, so charts are built from these values alone.
        m_graph->setReportRunner([this](Kind kind) {
            m_reports << kind;
            rankinggrid::fill(*m_app->reports()->List1,
                              m_nextValues.isEmpty() ? (kind == Kind::Expense ? ExpenseValues : IncomeValues)
                                                     : m_nextValues);
            return true;
        });
        // The reports window is shown first; openingBuildsTheIncomeChart expects it hidden once
        // the charts window has opened from it.
        m_app->reports()->show();
        m_graph->openFromReports();
        // QVERIFY here returns only from this helper, so init still finishes when the window is
        // not exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_graph));
    }

    QAction *item(const char *name) { return m_graph->menuItem(QString::fromLatin1(name)); }

private slots:
    void init()
    {
        // Each test starts from a fresh home with the program's folders created, so files written
        // by one test are not seen by the next.
        testhome::fresh();
        AppFolders::CreateAppFolders();
        SpreadsheetProbe::setCheck([] { return false; });
        // The prompter and clock are made before the app and are deleted after it in cleanup.
        m_prompter = new RecordingPrompter;
        m_clock = new FixedClock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5)));
        m_app = new PenvaraProgram(nullptr, [](int) {});
        m_reports.clear();
        m_nextValues.clear();
        // Every test begins with the charts window open on the Income chart and m_reports holding
        // one Income.
        openCharts();
    }

    void cleanup()
    {
        // In the "window destroyed" row m_app is already null, and deleting a null pointer does
        // nothing.
        delete m_app;
        delete m_clock;
        delete m_prompter;
        LayoutFonts::removeAll();
    }

    void openingBuildsTheIncomeChart()
    {
        QVERIFY(m_graph->isVisible());
        QVERIFY(!m_app->reports()->isVisible());
        QVERIFY(m_graph->closefilter->isVisible());
        QCOMPARE(m_reports, QList<Kind>{Kind::Income});
        const ChartModel &chart = m_graph->MSChart1->model();
        // Labels join each name from the ranking grid with its value.
        QCOMPARE(chart.columnLabel(1), QStringLiteral("Name1 500"));
        QCOMPARE(chart.columnLabel(10), QStringLiteral("Others 130"));
        // The row label carries the fixed clock's time of 9:30:05 in the morning.
        QCOMPARE(chart.rowLabel(), QStringLiteral("Income on 3/14/2026 9:30:05 AM"));
        QCOMPARE(chart.seriesColor(6), QColor(255, 128, 0));
        QVERIFY(item("Default")->isChecked());
        QVERIFY(!item("twoDBar")->isChecked());
        // On opening, the Default look is checked, the 2-D bar item is not, and the 2-D line item
        // is disabled.
        QVERIFY(!item("twoDLine")->isEnabled());
        QCOMPARE(m_graph->ChartName->currentText(), QStringLiteral("Income"));
        QVERIFY(m_graph->MSChart1->isVisible());
        QCOMPARE(m_graph->windowTitle(), QStringLiteral("Penvara Charts"));
    }

    void chartChoiceBuildsAgainAndEditsTurnToIncome()
    {
        // Index 1 is Expense; setCurrentIndex alone does not emit activated, so the signal is sent
        // by hand.
        m_graph->ChartName->setCurrentIndex(1);
        emit m_graph->ChartName->activated(1);
        QCOMPARE(m_reports.last(), Kind::Expense);
        QCOMPARE(m_graph->MSChart1->model().rowLabel().left(12), QStringLiteral("Expenses on "));
        // With three expenses there is nothing to sum, so column 10 reads "Others" with no number.
        QCOMPARE(m_graph->MSChart1->model().columnLabel(10), QStringLiteral("Others"));
        QVERIFY(m_graph->ChartName->isEnabled());

        // Picking the chart shown builds it again, with the values read afresh.
        m_nextValues = QStringList{"1", "2"};
        emit m_graph->ChartName->activated(1);
        // Income, Expense, and now Expense again: three builds, the last from m_nextValues, so
        // data(2) is "2".
        QCOMPARE(m_reports.size(), 3);
        QCOMPARE(m_graph->MSChart1->model().data(2), QStringLiteral("2"));

        // Typing anything but a name turns the text to "Income" and builds nothing.
        QLineEdit *edit = m_graph->ChartName->lineEdit();
        edit->selectAll();
        // "Exp" is not a whole chart name, so the text falls back to "Income"; m_reports keeps
        // three entries and the chart keeps its data.
        QTest::keyClicks(edit, QStringLiteral("Exp"));
        QCOMPARE(m_graph->ChartName->currentText(), QStringLiteral("Income"));
        QCOMPARE(m_reports.size(), 3);
        QCOMPARE(m_graph->MSChart1->model().data(2), QStringLiteral("2"));
    }

    void onlyAPickFromTheListBuilds_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("focus to another control") << "focus";
        QTest::newRow("return key") << "return";
        QTest::newRow("window deactivated") << "deactivate";
        QTest::newRow("quiet close") << "close";
        QTest::newRow("window destroyed") << "destroy";
    }

    void onlyAPickFromTheListBuilds()
    {
        QFETCH(QString, after);
        // The window is made active so the popup and the focus changes behave as they do for a
        // user.
        QApplication::setActiveWindow(m_graph);
        QVERIFY(QTest::qWaitForWindowActive(m_graph));
        // A pick from the list, as the user makes it: the popup, a click on "Expense".
        QComboBox *combo = m_graph->ChartName;
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        // Clicks the centre of row 1 in the popup's list, the "Expense" item.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(combo->model()->index(1, 0)).center());
        // QTRY polls because the pick reaches the combo box through the event loop, not at once.
        QTRY_COMPARE(m_reports, (QList<Kind>{Kind::Income, Kind::Expense}));
        QCOMPARE(m_graph->MSChart1->model().rowLabel().left(12), QStringLiteral("Expenses on "));

        // An edit falls back to "Income"; whatever takes the focus away then builds nothing.
        QLineEdit *edit = combo->lineEdit();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Rent"));
        QCOMPARE(combo->currentText(), QStringLiteral("Income"));
        if (after == "focus") {
            m_graph->HScroll1->setFocus();
            QTRY_VERIFY(!edit->hasFocus());
        } else if (after == "return") {
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (after == "deactivate") {
            QWidget other;
            other.show();
            QApplication::setActiveWindow(&other);
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else if (after == "close") {
            QTest::mouseClick(m_graph->closefilter, Qt::LeftButton);
            QVERIFY(!m_graph->isVisible());
        } else {
            // m_app is nulled so cleanup does not delete it again, and the test returns without
            // touching the charts window.
            delete m_app;
            m_app = nullptr;
            QCOMPARE(m_reports.size(), 2);
            return;
        }
        // Lets any queued events from the step above run before m_reports is counted again.
        QCoreApplication::processEvents();
        QCOMPARE(m_reports.size(), 2);
        // After the close the window is hidden, so the arrow key step below does not apply.
        if (after == "close") return;
        QCOMPARE(m_graph->MSChart1->model().rowLabel().left(12), QStringLiteral("Expenses on "));
        // A pick by the arrow keys still builds, from the item the text fell back to.
        QTest::keyClick(combo, Qt::Key_Down);
        QTRY_COMPARE(m_reports.size(), 3);
        QCOMPARE(m_reports.last(), Kind::Expense);
    }

    void aValueThatIsNoNumberKeepsTheChartShown()
    {
        // "lots" is not a number, so building shows "Type mismatch" with the critical icon. The
        // chart keeps "Name1 500" from opening and stays visible.
        m_nextValues = QStringList{"12", "lots"};
        m_graph->SHOWINCOMECHART();
        QCOMPARE(m_prompter->last().text, QStringLiteral("Type mismatch"));
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::Critical);
        QCOMPARE(m_graph->MSChart1->model().columnLabel(1), QStringLiteral("Name1 500"));
        QVERIFY(m_graph->MSChart1->isVisible());
        QVERIFY(m_graph->isVisible());
    }

    void lookMenusAndBars()
    {
        // Menu items are looked up by name; the 3-D bar look checks its own item, unchecks Default
        // and shows the RotateRight button.
        item("treeDBar")->trigger();
        QVERIFY(item("treeDBar")->isChecked());
        QVERIFY(!item("Default")->isChecked());
        QVERIFY(m_graph->RotateRight->isVisible());
        QCOMPARE(m_graph->MSChart1->model().type(), ChartModel::Type::Bar3d);
        const QImage before = m_graph->MSChart1->picture();
        QTest::mouseClick(m_graph->RotateRight, Qt::LeftButton);
        // A click on RotateRight must change the rendered picture.
        QVERIFY(m_graph->MSChart1->picture() != before);

        // Border sets shadow style 1; switching to the pie hides RotateRight and brings the style
        // back to 0.
        item("Border")->trigger();
        QCOMPARE(m_graph->MSChart1->model().shadowStyle(), 1);
        item("twoDPie")->trigger();
        QVERIFY(m_graph->RotateRight->isHidden());
        QCOMPARE(m_graph->MSChart1->model().shadowStyle(), 0);
        QVERIFY(item("twoDPie")->isChecked());

        // Pan: the container moves by the bars' rules, "Center" puts it home.
        // The horizontal bar has not moved since the window was made: the design left stays.
        m_graph->VScroll1->setValue(1);
        // Vertical bar at 1 puts the container at y 77 twips; after Center and after Restore,
        // where the bar is 0, it is at 277. Its x stays 1200 twips.
        QCOMPARE(m_graph->Picture1->pos(), QPoint(twips::px(1200), twips::px(77)));
        m_graph->HScroll1->setValue(-2);
        // Horizontal bar at -2 puts the container at x 800 twips, while Center leaves the bar at
        // -3 with x back at 1200.
        QCOMPARE(m_graph->Picture1->x(), twips::px(800));
        item("Center")->trigger();
        QCOMPARE(m_graph->Picture1->pos(), QPoint(twips::px(1200), twips::px(277)));
        QCOMPARE(m_graph->HScroll1->value(), -3);
        item("Restore")->trigger();
        // Restore brings back the Default look and the vertical bar at 0, as well as the home
        // position.
        QVERIFY(item("Default")->isChecked());
        QCOMPARE(m_graph->VScroll1->value(), 0);
        QCOMPARE(m_graph->Picture1->pos(), QPoint(twips::px(1200), twips::px(277)));
    }

    void legendReadsWholeInTheWindow_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        // Each row pairs a chart look, named as in the menu, with a legend label long enough to
        // push the chart past its container's width.
        QTest::newRow("3-D bars") << "treeDBar"
                                  << "Rent Income 4365941.95";
        QTest::newRow("pie") << "twoDPie"
                             << "Rent Income 4365941.95";
        QTest::newRow("a longer name") << "twoDBar"
                                       << "Rent Income of the Flat at the Corner 4365941.95";
    }
    // The chart is wider than its container: the legend stands inside what the container shows,
    // and nothing of the chart reaches under the container's edge.
    void legendReadsWholeInTheWindow()
    {
        QFETCH(QString, type);
        QFETCH(QString, label);
        item(qPrintable(type))->trigger();
        ChartView *view = m_graph->MSChart1;
        view->model().setColumnLabel(1, label);
        view->update();
        // The test only means something when the chart is wider than the container that clips it.
        QVERIFY(view->width() > m_graph->Picture1->width());
        const QImage shown = m_graph->Picture1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The part of the chart the container shows, in the container's coordinates.
        const QRect chart = view->geometry() & m_graph->Picture1->rect();
        QStringList inked;
        // The three rightmost pixel columns of the shown chart must be background only; every
        // inked pixel is listed in the failure message.
        for (int x = chart.right() - 2; x <= chart.right(); ++x)
            for (int y = chart.top(); y <= chart.bottom(); ++y)
                if (shown.pixelColor(x, y) != ChartPainter::backgroundColor())
                    inked << QStringLiteral("(%1,%2)").arg(x).arg(y);
        QVERIFY2(inked.isEmpty(), qPrintable(inked.join(QLatin1Char(' '))));
    }

    // With the rows as the series every bar has the one colour, and only its label tells which
    // it is: each label reads whole, on screen, in the saved picture and on paper, at the sizes
    // the chart has there.
    void categoryLabelsReadWholeWhereverTheChartGoes()
    {
        const QStringList labels{"Rent 4365.50",     "Freelance 3120.00", "Salary 2875.25",  "Bonus 1500.00",
                                 "Dividends 980.40", "Tax Refund 760.00", "Overtime 540.75", "Sales 420.00",
                                 "Tutoring 310.00",  "Others 215"};
        // RowCol makes the rows the data series, so every bar shares one colour and only its
        // category label names it.
        item("RowCol")->trigger();
        ChartView *view = m_graph->MSChart1;
        QVERIFY(view->model().dataSeriesInRow());
        // Ten labels for the ten columns; the comparison below needs each one drawn in order.
        for (int c = 1; c <= ChartModel::Columns; ++c)
            view->model().setColumnLabel(c, labels[c - 1]);
        // Lays the chart out at the given size. Every category label must be drawn with its full
        // text, and each one's outline must not overlap the next one's.
        const auto readWhole = [&](const QSizeF &size) {
            const ChartPainter::Layout l = ChartPainter::layout(view->model(), size);
            QStringList drawn;
            for (const ChartPainter::CategoryLabel &c : l.categories)
                drawn << c.text;
            QCOMPARE(drawn, labels);
            for (int i = 1; i < l.categories.size(); ++i)
                QVERIFY(l.categories[i - 1]
                            .outline()
                            .intersected(l.categories[i].outline())
                            .boundingRect()
                            .isEmpty());
        };

        // First the screen: the part of the chart that the container shows.
        readWhole(QSizeF((view->geometry() & m_graph->Picture1->rect()).size()));
        // A failed QCOMPARE or QVERIFY inside the lambda returns only from the lambda, so the
        // failure is checked here before going on.
        if (QTest::currentTestFailed()) return;

        const QString saved = ProgramFolder::file(QStringLiteral("/System/Vok/Reports/chart.bmp"));
        m_prompter->answerFile(saved);
        QTest::mouseClick(m_graph->lblSave, Qt::LeftButton);
        // The saved bitmap must match the view's own picture, which is then laid out at the view's
        // full size.
        QCOMPARE(QImage(saved).convertToFormat(QImage::Format_RGB32), view->picture());
        readWhole(QSizeF(view->size()));
        if (QTest::currentTestFailed()) return;

        // With the printer dialog cancelled, PrintPage_Click still sets chwd and chht to the
        // chart's size times 15; dividing by 15 gives the printed size back.
        m_prompter->answerPrinter(false);
        m_graph->PrintPage_Click();
        readWhole(QSizeF(m_graph->chwd / 15.0, m_graph->chht / 15.0));
    }

    void seriesClicksAndColours()
    {
        ChartView *view = m_graph->MSChart1;
        // The layout at the view's size gives the bar positions that the clicks below aim at.
        const ChartPainter::Layout l = ChartPainter::layout(view->model(), QSizeF(view->size()));
        // The centre of the front of the first bar drawn for the series, or a null point if there
        // is none.
        auto barOf = [&](int series) {
            for (const ChartPainter::Bar &b : l.bars)
                if (b.series == series) return b.front.center().toPoint();
            return QPoint();
        };
        QTest::mouseClick(view, Qt::LeftButton, {}, barOf(2));
        waitForClickTimeout();
        // A single click on series 2 names its legend, "Name2 400", with no icon.
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("Name2 400")});
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::None);

        // "Others" with a sum is named; the double-click recolours and shows nothing.
        m_prompter->reset();
        // A colour is queued, so the double click on series 3 (Others 130) recolours it without a
        // message; the pixel at the bar's centre shows the new colour.
        m_prompter->answerColor(QColor(10, 20, 30));
        QTest::mouseDClick(view, Qt::LeftButton, {}, barOf(3));
        waitForClickTimeout();
        QVERIFY(m_prompter->messages.isEmpty());
        QCOMPARE(view->model().seriesColor(3), QColor(10, 20, 30));
        QCOMPARE(view->picture().pixelColor(barOf(3)), QColor(10, 20, 30));

        // A cancelled colour dialog says so and keeps the colour.
        QTest::mouseDClick(view, Qt::LeftButton, {}, barOf(3));
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("Cancel was selected.")});
        QCOMPARE(view->model().seriesColor(3), QColor(10, 20, 30));

        // No message for a legend text of exactly "Others".
        m_prompter->reset();
        // Nine values fill nine named columns, leaving column 10's legend as exactly "Others" with
        // no sum.
        m_nextValues = IncomeValues.mid(0, 9);
        m_graph->SHOWINCOMECHART();
        m_graph->MSChart1_SeriesSelected(10);
        QVERIFY(m_prompter->messages.isEmpty());
        // Worked through 0x7F102030: red is the lowest byte, 0x30, green the next, 0x20, blue the
        // third, 0x10; the top byte 0x7F is not read.
        QCOMPARE(frmGraph::RedFromRGB(0x7F102030), 0x30);
        QCOMPARE(frmGraph::GreenFromRGB(0x7F102030), 0x20);
        QCOMPARE(frmGraph::BlueFromRGB(0x7F102030), 0x10);
    }

    void saveWritesABitmap()
    {
        // The name is typed without an extension, and the file appears with ".bmp" added.
        const QString base = ProgramFolder::file(QStringLiteral("/System/Vok/Reports/chart"));
        m_prompter->answerFile(base);
        QTest::mouseClick(m_graph->lblSave, Qt::LeftButton);
        QCOMPARE(m_prompter->fileRequests.last().title, QStringLiteral("Save Chart Report As"));
        QCOMPARE(m_prompter->fileRequests.last().filters, QStringList{QStringLiteral("Pictures (*.bmp)")});
        QFile file(base + QStringLiteral(".bmp"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A bitmap file starts with the bytes "BM".
        QVERIFY(file.read(2) == "BM");
        // Setting aside the user bits, which mirror the owner's for the current user, the file has
        // owner read and write and nothing for group or others.
        QCOMPARE(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QImage saved(file.fileName());
        QCOMPARE(saved.size(), m_graph->MSChart1->size());
        QVERIFY(m_prompter->messages.isEmpty());
        // Saving also leaves the chart's own picture on the clipboard.
        QVERIFY(ChartClipboard::holdsOurs());

        // Cancelled: nothing written, nothing said, the clipboard left alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("user's"));
        m_prompter->answerFile(std::nullopt);
        item("save")->trigger();
        QVERIFY(m_prompter->messages.isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("user's"));

        // A folder that does not exist: the failure is said, with the critical icon, and the file
        // named as every refused write names it, with a link on its way and where it leads.
        const QString missing = ProgramFolder::file(QStringLiteral("/no/such/folder/chart.bmp"));
        m_prompter->answerFile(missing);
        item("save")->trigger();
        QCOMPARE(
            m_prompter->last().text,
            QStringLiteral("Chart was not saved! Your computer cannot write to the selected file:\n\n") +
                WriteRefusal::place(missing) +
                QStringLiteral("\n\nThe system says: No such file or directory. Once the folder it belongs "
                               "in is there, try again."));
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::Critical);
    }

    void pictureNameGetsItsExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // ".bmp" is added unless the name already ends in it in any case: "March.BMP" stays, while
        // "May.2026" and "March.png" gain it.
        QTest::newRow("no extension") << "March"
                                      << "March.bmp";
        QTest::newRow("the extension") << "March.bmp"
                                       << "March.bmp";
        QTest::newRow("in upper case") << "March.BMP"
                                       << "March.BMP";
        QTest::newRow("a dot in the name") << "May.2026"
                                           << "May.2026.bmp";
        QTest::newRow("another picture kind") << "March.png"
                                              << "March.png.bmp";
    }

    void pictureNameGetsItsExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        const QString folder = ProgramFolder::file(QStringLiteral("/System/Vok/Reports/"));
        m_prompter->answerFile(folder + typed);
        QTest::mouseClick(m_graph->lblSave, Qt::LeftButton);
        QVERIFY(m_prompter->messages.isEmpty());
        // Exactly one file is in the folder, and it has the expected name.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{saved});
        QVERIFY(!QImage(folder + saved).isNull());
    }

    void printsOnePageToAPdf()
    {
        // No printer installed: the PDF printer, whose file the printer dialog offers in the
        // documents folder; OK prints there.
        const UserHome home;
        const QString pdf = home.documents() + QStringLiteral("/Chart Report.pdf");
        // An empty output file name, with no printer installed, leads to the PDF printer.
        SharedPrinter::printer().setOutputFileName(QString());
        SharedPrinter::printer().setPageOrientation(QPageLayout::Landscape);
        const QSize chartSize = m_graph->MSChart1->size();

        m_prompter->answerPrinter(true);
        // Yes answers "Print to PDF?", and answerPrinter(true) accepts the printer dialog.
        m_prompter->answer(Prompter::Answer::Yes);
        QTest::mouseClick(m_graph->PrintPage, Qt::LeftButton);
        frmGraphPrint *print = m_graph->printWindow();
        QVERIFY(print);
        QCOMPARE(m_prompter->printerDialogs, 1);
        QCOMPARE(m_prompter->printerDialogsSeen.first().outputFile, pdf);
        QCOMPARE(m_prompter->texts(), (QStringList{"Print to PDF?", QStringLiteral("Printed to ") + pdf}));
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::Information);
        QCOMPARE(print->printerdefault->text(), QStringLiteral("PDF"));
        QVERIFY(m_prompter->fileRequests.isEmpty());
        // chwd and chht hold the chart's pixel size times 15, which the preview and print tests
        // divide back.
        QCOMPARE(m_graph->chwd, chartSize.width() * 15);
        QCOMPARE(m_graph->chht, chartSize.height() * 15);
        QVERIFY(print->isVisible());
        QVERIFY(!m_graph->isVisible());
        QCOMPARE(print->currentorientation->text(), QStringLiteral("Landscape"));
        // The preview opens at 25 percent, with the printing picture hidden and the charts window
        // hidden behind it.
        QCOMPARE(print->preview().zoom(), 25);
        QCOMPARE(print->Label1->text(), QStringLiteral("25%"));
        QVERIFY(print->picPrinting->isHidden());

        PdfFile printed;
        QVERIFY(printed.read(pdf));
        QCOMPARE(printed.pages, 1);
        // One landscape page, with the chart's legend text readable in the PDF.
        QVERIFY(printed.landscape());
        QVERIFY2(printed.pageTexts[0].contains(QStringLiteral("Name1 500")),
                 qPrintable(printed.pageTexts[0]));
        QVERIFY(printed.pageTexts[0].contains(QStringLiteral("Others 130")));

        // No to the question: nothing printed, the window stays in front.
        QFile::remove(pdf);
        m_prompter->answer(Prompter::Answer::No);
        QTest::mouseClick(print->Printnow, Qt::LeftButton);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(print->isVisible());

        // "Print to File" in the printer dialog: the chart goes there without a further question.
        const QString chosen = ProgramFolder::file(QStringLiteral("/chosen.pdf"));
        // The printer dialog is accepted with the chosen file set, so the chart is written there
        // with no file request.
        m_prompter->answerPrinter({true, {}, {}, chosen});
        m_prompter->answer(Prompter::Answer::Yes);
        print->currentcopies->trigger();
        QVERIFY(m_prompter->fileRequests.isEmpty());
        QVERIFY(printed.read(chosen));
        QCOMPARE(printed.pages, 1);
        QVERIFY(printed.pageTexts[0].contains(QStringLiteral("Others 130")));

        // A printer that fails says so; the document is dropped and the window stays.
        SharedPrinter::printer().setOutputFileName(ProgramFolder::file(QStringLiteral("/no/such/x.pdf")));
        m_prompter->answer(Prompter::Answer::Yes);
        print->printchartnow->trigger();
        QCOMPARE(m_prompter->last().text, SharedPrinter::printerErrorText());
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::Critical);
        QVERIFY(print->isVisible());
        QVERIFY(print->picPrinting->isHidden());
        QCOMPARE(print->preview().zoom(), 25);

        // "X" goes back to the charts window with the chart at its hand-off size.
        QTest::mouseClick(print->clsekeyboard, Qt::LeftButton);
        // Deferred deletes are flushed so that printWindow() is null once the preview has gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_graph->printWindow());
        QVERIFY(m_graph->isVisible());
        // The chart comes back to the size it had before printing.
        QCOMPARE(m_graph->MSChart1->size(), chartSize);
        // Seven messages in all across the four prints.
        QCOMPARE(m_prompter->texts().size(), 7);
    }

    void printerDialogOffersTheDocumentsFolder_data()
    {
        QTest::addColumn<bool>("documents");
        QTest::newRow("documents folder") << true;
        QTest::newRow("no documents folder") << false;
    }

    // A chart's printer dialog offers the PDF in the documents folder, or in the home folder
    // where there is none. Cancelled, the print goes on and asks for its file in that folder.
    void printerDialogOffersTheDocumentsFolder()
    {
        QFETCH(bool, documents);
        // UserHome is made with or without a documents folder; without one the home folder itself
        // is offered.
        const UserHome home(documents);
        const QString folder = documents ? home.documents() : home.path();
        SharedPrinter::printer().setOutputFileName(QString());
        // Cancelling the printer dialog still asks "Print to PDF?" and then asks for a file in the
        // same folder.
        m_prompter->answerPrinter(false);
        QTest::mouseClick(m_graph->PrintPage, Qt::LeftButton);
        QCOMPARE(m_prompter->printerDialogs, 1);
        QCOMPARE(m_prompter->printerDialogsSeen.first().outputFile,
                 folder + QStringLiteral("/Chart Report.pdf"));
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("Print to PDF?")});
        QCOMPARE(m_prompter->fileRequests.size(), 1);
        QCOMPARE(m_prompter->fileRequests.first().directory, folder);
        QCOMPARE(m_prompter->fileRequests.first().fileName, QStringLiteral("Chart Report.pdf"));
        // The file request gets no answer, so nothing is written and the printer's output file
        // name stays empty.
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
        QVERIFY(SharedPrinter::printer().outputFileName().isEmpty());
    }

    void aChartPrintLeavesTheNextPagesWhereTheyWere_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QMarginsF>("margins");
        // Each row sets a paper, an orientation and margins in millimetres that the chart print
        // must not disturb.
        QTest::newRow("A4") << int(QPageSize::A4) << int(QPageLayout::Portrait) << QMarginsF(10, 10, 10, 10);
        QTest::newRow("Letter") << int(QPageSize::Letter) << int(QPageLayout::Portrait)
                                << QMarginsF(5, 12, 20, 30);
        QTest::newRow("Legal, landscape")
            << int(QPageSize::Legal) << int(QPageLayout::Landscape) << QMarginsF(25, 5, 5, 25);
    }

    // The chart is placed from the paper's edge of an A4 page; the pages printed after it keep
    // the paper, orientation and margins the user set.
    void aChartPrintLeavesTheNextPagesWhereTheyWere()
    {
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(QMarginsF, margins);
        QPrinter &printer = SharedPrinter::printer();
        printer.setOutputFileName(QString());
        // fullPage is off before the chart print, and it must be off again after it.
        printer.setFullPage(false);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::PageSizeId(paper)),
                                          QPageLayout::Orientation(orientation), margins,
                                          QPageLayout::Millimeter));
        const QPageLayout set = printer.pageLayout();
        frmPrint page;
        // Prints a balance page to the given PDF, answering its question and its file request.
        const auto printBalance = [this, &page](const QString &pdf) {
            m_prompter->answer(Prompter::Answer::Yes);
            m_prompter->answerFile(pdf);
            return BalancePrint::lblPrint_Click(page, QStringLiteral("3/14/2026"), QStringLiteral("750"),
                                                QStringLiteral("500"), QStringLiteral("250"));
        };
        const QString before = ProgramFolder::file(QStringLiteral("/before.pdf"));
        QVERIFY(printBalance(before));

        const QString chart = ProgramFolder::file(QStringLiteral("/chart.pdf"));
        m_prompter->answerPrinter({true, {}, {}, chart});
        m_prompter->answer(Prompter::Answer::Yes);
        QTest::mouseClick(m_graph->PrintPage, Qt::LeftButton);
        QVERIFY(QFile::exists(chart));

        PdfFile printed;
        QVERIFY(printed.read(chart));
        // The chart's page is A4 in the orientation that was set, whatever paper the row chose.
        QCOMPARE(printed.pageSizePoints.toSize(),
                 QPageLayout(QPageSize(QPageSize::A4), set.orientation(), {}).fullRectPoints().size());
        // The printer's layout and fullPage setting are back to what the user set.
        QCOMPARE(printer.pageLayout(), set);
        QVERIFY(!printer.fullPage());

        const QString after = ProgramFolder::file(QStringLiteral("/after.pdf"));
        QVERIFY(printBalance(after));
        QVERIFY(printed.read(after));
        // The balance page after the chart has the user's paper size again, and its first word
        // sits exactly where it did before.
        QCOMPARE(printed.pageSizePoints.toSize(), set.fullRectPoints().size());
        const QPointF place = firstWordPlace(before);
        QVERIFY(!place.isNull());
        QCOMPARE(firstWordPlace(after), place);
    }

    // Neither the chart's print nor its picture takes the data file's place, also not through a
    // link that the user answers Yes for.
    void neverWritesOverTheDataFile()
    {
        // The data file gets known bytes, and the PDF and bitmap paths are made links to it.
        const QByteArray data("#@#\r\n\r\nthe user's data");
        {
            QFile file(ProgramFolder::dataFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(data);
        }
        const QString pdf = ProgramFolder::file(QStringLiteral("/chart.pdf"));
        const QString bmp = ProgramFolder::file(QStringLiteral("/System/Vok/Reports/chart.bmp"));
        QVERIFY(QFile::link(ProgramFolder::dataFile(), pdf));
        QVERIFY(QFile::link(ProgramFolder::dataFile(), bmp));

        SharedPrinter::printer().setOutputFileName(QString());
        m_prompter->answerPrinter({true, {}, {}, pdf});
        m_prompter->answer(Prompter::Answer::Yes);
        QTest::mouseClick(m_graph->PrintPage, Qt::LeftButton);
        // The PDF print is refused with SharedPrinter::refusedFileText and the critical icon, and
        // the preview stays open with its printing picture hidden.
        QCOMPARE(m_prompter->texts(), (QStringList{"Print to PDF?", SharedPrinter::refusedFileText(pdf)}));
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::Critical);
        frmGraphPrint *print = m_graph->printWindow();
        QVERIFY(print && print->isVisible());
        QVERIFY(print->picPrinting->isHidden());
        QTest::mouseClick(print->clsekeyboard, Qt::LeftButton);

        m_prompter->answerFile(bmp);
        QTest::mouseClick(m_graph->lblSave, Qt::LeftButton);
        // Saving the bitmap through the link is refused as well.
        QCOMPARE(m_prompter->last().text, QStringLiteral("Chart was not saved!"));
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::Critical);

        QFile file(ProgramFolder::dataFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The data file still holds exactly the bytes written at the start.
        QCOMPARE(file.readAll(), data);
    }

    void eachPrintWritesItsOwnFileWithAWindowBehindEveryQuestion()
    {
        // No printer installed. Every dialog and question of the road has the charts window or
        // the preview on the screen behind it.
        SharedPrinter::printer().setOutputFileName(QString());
        // Counts every prompt, and how many come while neither the charts window nor the preview
        // is visible.
        int prompts = 0;
        int bare = 0;
        m_prompter->onPrompt = [this, &prompts, &bare] {
            ++prompts;
            const frmGraphPrint *print = m_graph->printWindow();
            if (!m_graph->isVisible() && !(print && print->isVisible())) ++bare;
        };

        // The hand-off: "Print to File" in the printer dialog names the file, written once.
        const QString first = ProgramFolder::file(QStringLiteral("/first.pdf"));
        m_prompter->answerPrinter({true, {}, {}, first});
        m_prompter->answer(Prompter::Answer::Yes);
        QTest::mouseClick(m_graph->PrintPage, Qt::LeftButton);
        frmGraphPrint *print = m_graph->printWindow();
        QVERIFY(print && print->isVisible());
        QVERIFY(m_prompter->fileRequests.isEmpty());
        QCOMPARE(m_prompter->texts(), (QStringList{"Print to PDF?", QStringLiteral("Printed to ") + first}));
        PdfFile printed;
        QVERIFY(printed.read(first));
        // The first file is dated back here; later checks that it still is show that no print
        // after it wrote to it again.
        QVERIFY(PdfFile::dateBack(first));

        // The preview's Print asks for its own file, offering the chart's name, and leaves the
        // first alone; so does the next, even when the user names the same file again.
        const QString second = ProgramFolder::file(QStringLiteral("/second.pdf"));
        // Two presses of the preview's Print, both naming the second file; before the second press
        // that file is dated back too, so its fresh date shows it was written again.
        for (int press = 1; press <= 2; ++press) {
            m_prompter->answer(Prompter::Answer::Yes);
            m_prompter->answerFile(second);
            if (press == 2) QVERIFY(PdfFile::dateBack(second));
            QTest::mouseClick(print->Printnow, Qt::LeftButton);
            QCOMPARE(m_prompter->fileRequests.size(), press);
            QCOMPARE(m_prompter->fileRequests.last().fileName, QStringLiteral("Chart Report.pdf"));
            // Each file request names "Chart Report.pdf" and asks before overwriting.
            QVERIFY(m_prompter->fileRequests.last().confirmOverwrite);
            QVERIFY(printed.read(second));
            QVERIFY(!PdfFile::isDatedBack(second));
            QVERIFY(PdfFile::isDatedBack(first));
            QCOMPARE(m_prompter->last().text, QStringLiteral("Printed to ") + second);
        }
        // Three prompts for the hand-off and three for each press, none with no window behind it.
        QCOMPARE(prompts, 3 + 3 + 3);
        QCOMPARE(bare, 0);
        m_prompter->onPrompt = nullptr;
    }

    void previewDragsAndZooms()
    {
        // No printer installed, the printer dialog cancelled and then the PDF's file name:
        // nothing is printed, and the user still has a window.
        SharedPrinter::printer().setOutputFileName(QString());
        // Portrait, with the printer dialog cancelled and the file request left unanswered.
        SharedPrinter::printer().setPageOrientation(QPageLayout::Portrait);
        m_prompter->answerPrinter(false);
        m_graph->PrintPage_Click();
        frmGraphPrint *print = m_graph->printWindow();
        QVERIFY(print);
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("Print to PDF?")});
        QCOMPARE(m_prompter->fileRequests.size(), 1);
        QVERIFY(print->picPrinting->isHidden());
        QVERIFY(print->isVisible());
        QVERIFY(!m_graph->isVisible());

        // At 25 percent the page picture is 3000 by 4250 twips; at 50 percent it doubles to 6000
        // by 8500.
        QCOMPARE(print->Picture1->size(), QSize(twips::px(3000), twips::px(4250)));
        QTest::mousePress(print->Picture2, Qt::LeftButton, {}, QPoint(10, 10));
        hover(print->Picture2, QPoint(30, 20), Qt::LeftButton);
        QTest::mouseRelease(print->Picture2, Qt::LeftButton, {}, QPoint(10, 10));
        // Press at (10,10) and move to (30,20): the chart moves by (20,10) to (20,10).
        QCOMPARE(print->Picture2->pos(), QPoint(20, 10));
        print->HScroll2->setValue(50);
        QCOMPARE(print->Label1->text(), QStringLiteral("50%"));
        // Zooming from 25 to 50 percent doubles the chart's place too, from (20,10) to (40,20).
        QCOMPARE(print->Picture2->pos(), QPoint(40, 20));
        QCOMPARE(print->Picture1->size(), QSize(twips::px(6000), twips::px(8500)));
        QTest::mouseDClick(print->Picture1, Qt::LeftButton, {}, QPoint(150, 300));
        // A double click on the page puts the chart at (8,8), near its corner.
        QCOMPARE(print->Picture2->pos(), QPoint(8, 8));

        // The close box asks; No keeps the window, the chart near the page's corner.
        m_prompter->answer(Prompter::Answer::No);
        // Closing asks "Exit Penvara?", and No keeps the window: close() returns false.
        QVERIFY(!print->close());
        QVERIFY(print->isVisible());
        QCOMPARE(m_prompter->last().text, QStringLiteral("Exit Penvara?"));

        // An icon leaves both chart windows for the reports window.
        QTest::mouseClick(print->findChild<QWidget *>(QStringLiteral("Reports")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_graph->printWindow());
        QVERIFY(!m_graph->isVisible());
        QVERIFY(m_app->reports()->isVisible());
    }

    void previewShowsThePrintedChartInSmall_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("25 %") << 25;
        QTest::newRow("50 %") << 50;
        QTest::newRow("100 %") << 100;
    }

    void previewShowsThePrintedChartInSmall()
    {
        QFETCH(int, zoom);
        m_prompter->answerPrinter(false);
        m_graph->PrintPage_Click();
        frmGraphPrint *print = m_graph->printWindow();
        QVERIFY(print);
        // At each zoom the preview's chart must be the print size times the zoom; for 50 percent,
        // half of chwd / 15.
        print->HScroll2->setValue(zoom);
        const QImage shown = print->Picture2->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double r = zoom / 100.0;
        QCOMPARE(shown.width(), qRound(r * m_graph->chwd / 15.0));

        // The chart as it prints, at its full size, made as small as the zoom.
        const ChartModel &chart = m_graph->MSChart1->model();
        const QSize printed(m_graph->chwd / 15, m_graph->chht / 15);
        // The chart rendered at its print size, then scaled down to the shown size.
        const QImage expected = ChartPainter::render(chart, printed)
                                    .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        qint64 difference = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor a = shown.pixelColor(x, y), b = expected.pixelColor(x, y);
                difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                              std::abs(a.blue() - b.blue());
            }
        // Mean difference per colour channel over every pixel.
        const double mean = double(difference) / (3.0 * shown.width() * shown.height());
        // Drawn small, the text comes out a little different from the big picture made small; a
        // chart laid out at the small size differs by about 40.
        QVERIFY2(mean < 6, qPrintable(QString::number(mean)));

        // Every bar shows in its colour where the printed page has it.
        const ChartPainter::Layout l = ChartPainter::layout(chart, QSizeF(printed));
        // One bar for each column.
        QCOMPARE(l.bars.size(), ChartModel::Columns);
        for (const ChartPainter::Bar &b : l.bars) {
            // Each bar's front centre, scaled by the zoom, must show exactly the bar's colour.
            const QPointF centre = b.front.center() * r;
            QVERIFY2(shown.pixelColor(centre.toPoint()) == b.color, qPrintable(QString::number(b.series)));
        }
    }

    void previewCaptionsShowWhole()
    {
        m_prompter->answerPrinter(false);
        m_graph->PrintPage_Click();
        frmGraphPrint *print = m_graph->printWindow();
        QVERIFY(print);
        // At 25 and at 100 percent, five captions must each fit their label's contents rect.
        for (int zoom : {25, 100}) {
            print->HScroll2->setValue(zoom);
            int captions = 0;
            for (const QLabel *label : print->findChildren<QLabel *>()) {
                if (label->text().isEmpty()) continue;
                ++captions;
                // A link turns bold under the mouse and must still fit.
                QFont font = label->font();
                // Link labels are measured in bold, the font they have under the mouse.
                if (qobject_cast<const LinkLabel *>(label)) font.setBold(true);
                const QFontMetrics fm(font);
                const QRect room = label->contentsRect();
                QVERIFY2(fm.horizontalAdvance(label->text()) <= room.width() && fm.height() <= room.height(),
                         qPrintable(label->objectName()));
            }
            QCOMPARE(captions, 5);
        }
    }

    void closingClearsOnlyOurPicture()
    {
        // The chart's copy is on the clipboard, and closing through closefilter_Click clears it
        // and shows the reports window.
        m_graph->MSChart1->EditCopy();
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());
        m_graph->closefilter_Click();
        QVERIFY(QGuiApplication::clipboard()->image().isNull());
        QVERIFY(m_app->reports()->isVisible());

        openCharts();
        m_graph->MSChart1->EditCopy();
        // Something copied after the chart's copy is no longer the chart's, and closing leaves it
        // in place.
        QGuiApplication::clipboard()->setText(QStringLiteral("copied since"));
        QTest::mouseClick(m_graph->closefilter, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copied since"));
        QVERIFY(!m_graph->isVisible());
        QVERIFY(m_prompter->messages.isEmpty());
    }

    void hoverAndLayout()
    {
        // As the window first opens, below its menu bar, the whole strip shows.
        const IconStrip *strip = m_graph->strip();
        // The six icons of the strip must lie inside the client area.
        for (const IconLabel *icon : {strip->HelpImage, strip->GPassword, strip->Setup, strip->Transactions,
                                      strip->Reports, strip->Database})
            QVERIFY2(m_graph->client()->rect().contains(icon->geometry()), qPrintable(icon->objectName()));

        hover(m_graph->lblSave, QPoint(5, 5));
        // Hover turns on each label in turn.
        QVERIFY(m_graph->lblSave->isHovered());
        hover(m_graph->closefilter, QPoint(5, 5));
        QVERIFY(m_graph->closefilter->isHovered());
        // Over the chart: "Save" and "Print" turn back, "X" stays bold.
        hover(m_graph->MSChart1, QPoint(5, 5));
        QVERIFY(!m_graph->lblSave->isHovered());
        QVERIFY(m_graph->closefilter->isHovered());
        // Near the client's bottom left corner, away from the labels, the "X" turns back too.
        hover(m_graph->client(), QPoint(3, m_graph->client()->height() - 3));
        QVERIFY(!m_graph->closefilter->isHovered());

        // The chart follows the window: 270 twips wider than its container, 155 less high.
        m_graph->resize(900, 700);
        QTRY_COMPARE(m_graph->client()->width(), 900);
        QVERIFY(std::abs(m_graph->MSChart1->width() - m_graph->Picture1->width() - twips::px(270)) <= 1);
        QVERIFY(std::abs(m_graph->Picture1->height() - m_graph->MSChart1->height() - twips::px(155)) <= 1);
        QVERIFY(std::abs(m_graph->VScroll1->x() - (m_graph->client()->width() - twips::px(280))) <= 1);
    }
};

QTEST_MAIN(TestFrmGraph)
#include "test_frm_graph.moc"
