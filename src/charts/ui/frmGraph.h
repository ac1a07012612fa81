#pragma once

#include "charts/ChartBuilder.h"
#include "charts/ChartLook.h"
#include "charts/ui/ChartWindowBase.h"

#include <QPointer>

#include <functional>
#include <memory>

class ChartView;
class LinkLabel;
class List;
class QAction;
class QComboBox;
class QPushButton;
class QScrollBar;
class frmGraphPrint;
class frmReports;

// The charts window: one of four rankings as a chart, its look, saving it as a picture and the
// hand-off to chart printing. Its icons close it quietly and go on through the reports window.
class frmGraph : public ChartWindowBase
{
    Q_OBJECT

public:
    // The charts are built by, and lead back through, `reports`.
    frmGraph(Penvara &app, frmReports &reports);
    ~frmGraph() override;

    // The chart's size in twips at 100 % preview zoom; kept for the whole run.
    qint32 chht = 0;
    qint32 chwd = 0;

    QComboBox *ChartName = nullptr;
    QPushButton *rotateleft = nullptr;
    QPushButton *RotateRight = nullptr;
    QWidget *PictureSavePrint = nullptr;
    LinkLabel *lblSave = nullptr;
    LinkLabel *PrintPage = nullptr;
    // The red "X": while it is visible, closing the window asks the exit question.
    LinkLabel *closefilter = nullptr;
    QWidget *Picture1 = nullptr;
    ChartView *MSChart1 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QScrollBar *HScroll1 = nullptr;

    ChartLook &look() { return *m_look; }
    QAction *menuItem(const QString &name) const;
    // The chart printing window while it exists.
    frmGraphPrint *printWindow() const;
    frmReports &reports() const { return m_reports; }

    // Fills the report grid with the ranking a chart is built from; false when the report
    // could not be built (it has then said why, or ended the program). The reports window's
    // builders unless the tests put their own.
    using ReportRunner = std::function<bool(ChartBuilder::Kind kind)>;
    void setReportRunner(ReportRunner runner) { m_runReport = std::move(runner); }

    // The reports window's "Chart Reports": "X" visible, this window shown, the reports window
    // hidden and the Income chart built.
    void openFromReports();

    static int RedFromRGB(qint32 color) { return color & 0xFF; }
    static int GreenFromRGB(qint32 color) { return (color >> 8) & 0xFF; }
    static int BlueFromRGB(qint32 color) { return (color >> 16) & 0xFF; }

public slots:
    void SHOWINCOMECHART();
    // The quiet close: hides "X", closes the window and shows the reports window.
    void closefilter_Click();
    void Setup_Click();
    void Transactions_Click();
    void Reports_Click();
    void Database_Click();
    // False when the window stays.
    bool Form_Unload();

    void ChartName_Click();
    void ChartName_Change();
    void Default_Click();
    void Center_Click();
    void Restore_Click();
    void chooseType(ChartLook::Item item);
    void Shadow_Click();
    void Border_Click();
    void RowCol_Click();
    void RotateRight_Click();
    void rotateleft_Click();
    // A click on a series: its legend text. A double-click: a new colour for it.
    void MSChart1_SeriesSelected(int series);
    void MSChart1_SeriesActivated(int series);
    void lblSave_Click();
    // The print hand-off.
    void PrintPage_Click();

protected:
    QString helpTopic() const override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(ChartBuilder::Kind kind);
    bool runReport(ChartBuilder::Kind kind);
    // Shows what the look state says: check marks, rotate buttons, bars, the container's place.
    void showLook();
    void layoutStep();
    void activationStep();
    void hoverReset(bool all);
    void backToDesign();

    frmReports &m_reports;
    std::unique_ptr<ChartLook> m_look;
    ReportRunner m_runReport;
    QPointer<frmGraphPrint> m_print;
    qint32 m_keptht = 0;
    qint32 m_keptwd = 0;
    bool m_tearingDown = false;
};
