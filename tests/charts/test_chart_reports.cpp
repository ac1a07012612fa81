/*
 * Checks that the charts window builds its charts from the saved data file through the reports
 * window's own report builders. init fills a RecordsProgram's grid with eleven incomes, one
 * expense and three log lines, saves it and fixes the clock. Each test then clicks the reports
 * window's graph label and reads the chart model of the charts window that opens. The grid is
 * saved before any chart is asked for.
 */
#include "app/PenvaraProgram.h"
#include "charts/ui/ChartView.h"
#include "charts/ui/frmGraph.h"
#include "grid/List.h"
#include "reports/ui/frmReports.h"
#include "shell/ui/LinkLabel.h"
#include "support/DataGridFixture.h"
#include "support/RecordsProgram.h"
#include "support/WindowControls.h"

#include <QComboBox>
#include <QtTest>

// The charts built from the data file through the reports window's own report builders.
class TestChartReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<RecordsProgram> m_program;
    frmReports *m_reports = nullptr;

    // Shows the reports window before clicking its graph label, then returns the charts window the
    // app holds; the tests expect the reports window to be hidden afterwards.
    frmGraph *openCharts()
    {
        m_reports->show();
        windowcontrols::click(m_reports, "lblGraph");
        return m_program->app().graph();
    }

private slots:
    void init()
    {
        m_program = std::make_unique<RecordsProgram>();
        List &grid = m_program->dataGrid();
        grid.AddMoreThanOneRow(12);
        // Eleven incomes: nine named columns and two summed into "Others".
        const QStringList values{"300", "450", "12.5", "80", "70", "60", "50", "40", "30", "2.5", "2.5"};
        for (int i = 0; i < values.size(); ++i) {
            datagrid::putIncome(grid, i + 1, QStringLiteral("In%1").arg(i + 1), values[i]);
        }
        datagrid::putExpense(grid, 1, QStringLiteral("Food"), QStringLiteral("100"));
        datagrid::putLog(grid, 1, QStringLiteral("3/1/2026|In1|300||300|pay"));
        datagrid::putLog(grid, 2, QStringLiteral("3/2/2026|Food||100|200|"));
        datagrid::putLog(grid, 3, QStringLiteral("3/3/2026|Food||25|175|"));
        m_program->save();
        // The clock is fixed after saving, and the income chart's row label carries this time as
        // "3/5/2026 10:00:00 AM".
        m_program->clock.set(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        m_reports = m_program->app().reports();
    }

    void cleanup() { m_program.reset(); }

    void chartReportsBuildsTheIncomeChartFromTheFile()
    {
        frmGraph *graph = openCharts();
        QVERIFY(graph->isVisible());
        QVERIFY(graph->closefilter->isVisible());
        QVERIFY(!m_reports->isVisible());
        const ChartModel &chart = graph->MSChart1->model();
        QCOMPARE(chart.columnLabel(1), QStringLiteral("In2 450"));
        QCOMPARE(chart.columnLabel(2), QStringLiteral("In1 300"));
        // 12.5 ranks as 12 (halves to even): after 80 ... 30.
        QCOMPARE(chart.columnLabel(9), QStringLiteral("In3 12.5"));
        // Column 10 sums the two smallest incomes, 2.5 + 2.5 = 5, under "Others".
        QCOMPARE(chart.data(10), QStringLiteral("5"));
        QCOMPARE(chart.columnLabel(10), QStringLiteral("Others 5"));
        QCOMPARE(chart.rowLabel(), QStringLiteral("Income on 3/5/2026 10:00:00 AM"));
        // The reports window is back at its menu, its grid holding the chart's report.
        QCOMPARE(windowcontrols::child<QLabel>(m_reports, "TRANSACTIONTITLE")->text(),
                 QStringLiteral("TRANSACTION REPORT"));
        // Row 1 of the reports grid holds the top income, In2 at 450.
        QCOMPARE(m_reports->List1->GetItem(1, 1), QStringLiteral("In2"));
        QVERIFY(m_program->prompter.messages.isEmpty());
    }

    void transactionChartsComeFromTheLog()
    {
        frmGraph *graph = openCharts();
        // setCurrentIndex does not emit activated, so the signal is sent by hand, as a user's pick
        // from the list would send it.
        graph->ChartName->setCurrentIndex(3);
        emit graph->ChartName->activated(3);
        const ChartModel &chart = graph->MSChart1->model();
        // Each Food line of the log becomes a column in log order, 100 then 25; the third column
        // has no expense and gets a label of one space.
        QCOMPARE(chart.columnLabel(1), QStringLiteral("Food 100"));
        QCOMPARE(chart.columnLabel(2), QStringLiteral("Food 25"));
        QCOMPARE(chart.columnLabel(3), QStringLiteral(" "));
        QVERIFY(chart.rowLabel().startsWith(QStringLiteral("Expense Transactions on ")));
        QVERIFY(!m_reports->isVisible());
    }

    void aDamagedDataFileEndsTheProgramWithoutAChart()
    {
        frmGraph *graph = openCharts();
        const QString before = graph->MSChart1->model().columnLabel(1);
        // Row 3, column 1 gets text that the file reader refuses once it is saved, so rebuilding
        // the expense chart at index 1 ends the program with the format error.
        m_program->dataGrid().ChangeItem(3, 1, QStringLiteral("Total Income: "));
        m_program->save();
        graph->ChartName->setCurrentIndex(1);
        emit graph->ChartName->activated(1);
        QVERIFY(m_program->app().ended());
        QVERIFY(m_program->prompter.last().text.startsWith(QStringLiteral("Invalid File Format!")));
        // The chart keeps the first column label it had before: nothing is drawn from the damaged
        // file.
        QCOMPARE(graph->MSChart1->model().columnLabel(1), before);
    }
};

QTEST_MAIN(TestChartReports)
#include "test_chart_reports.moc"
