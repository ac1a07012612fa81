#pragma once

#include "charts/ChartPreview.h"
#include "charts/ui/ChartWindowBase.h"

class LinkLabel;
class QAction;
class QLabel;
class QPushButton;
class QScrollBar;
class frmGraph;

// The chart printing window: the page preview, the printer set-up through the printer dialog
// and printing the chart on one A4 page. Created by each print hand-off of the charts window
// and gone again when the user leaves it.
class frmGraphPrint : public ChartWindowBase
{
    Q_OBJECT

public:
    frmGraphPrint(Penvara &app, frmGraph &graph);
    ~frmGraphPrint() override;

    QWidget *Framecontrol = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QScrollBar *HScroll2 = nullptr;
    QScrollBar *chtscroll[2] = {nullptr, nullptr};
    LinkLabel *Printnow = nullptr;
    // The red "X": while it is visible, closing the window asks the exit question.
    LinkLabel *clsekeyboard = nullptr;
    QWidget *Picture1 = nullptr;
    QWidget *Picture2 = nullptr;
    QPushButton *Command1 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QWidget *picPrinting = nullptr;
    QAction *printerdefault = nullptr;
    QAction *printchartnow = nullptr;
    QAction *currentcopies = nullptr;
    QAction *currentorientation = nullptr;

    const ChartPreview &preview() const { return m_preview; }

public slots:
    // The printer set-up, ending with the Print operation.
    void printerdefault_Click();
    // The Print operation.
    void Printnow_Click();
    // "X": the quiet close back to the charts window.
    void clsekeyboard_Click();
    void Setup_Click();
    void Transactions_Click();
    void Reports_Click();
    void Database_Click();
    // The preview reload.
    void Command1_Click();

protected:
    QString helpTopic() const override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Prints the page to `file`, or to the printer when it is empty; false when that failed.
    bool PrintChartPage(const QString &file);
    void ApplyPageOrientation();
    // Shows what the preview says: zoom label, page, chart picture, bars.
    void showPreview();
    void layoutStep();
    // Both chart windows closed without a question, back in the reports window.
    void leaveBoth();
    bool askBeforeClosing();

    frmGraph &m_graph;
    ChartPreview m_preview;
    QImage m_picture;
    QSize m_pictureSize;
    QSizeF m_pictureLayout;
};
