/*
 * Shows the balance report: today's date and the income, expense and balance totals from the data
 * grid, with Open, Save, Print and close links. FillBalanceReport() fills the four value labels.
 * Save and Print read those labels back, and Open overwrites them with a saved report's values, so
 * whatever the labels show is what gets saved or printed. Positions and sizes are given in twips
 * and turned into pixels by twips::rect and twips::px.
 */
#include "reports/ui/BalancePanel.h"

#include "grid/List.h"
#include "output/PrintLayouts.h"
#include "output/ui/BalancePrint.h"
#include "output/ui/ReportFileActions.h"
#include "platform/Clock.h"
#include "records/AmountText.h"
#include "records/MoneyTables.h"
#include "reports/ui/ReportControls.h"
#include "shell/ui/CaptionFit.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/StackedCaption.h"
#include "shell/ui/Twips.h"

#include <QLabel>

using reportcontrols::makeLink;
using reportcontrols::makeText;

BalancePanel::BalancePanel(const List &dataGrid, ReportFileActions &files, PrintLayouts &layouts,
                           QWidget *parent)
    : ReportPanel(parent, "BALANCEREPORT", twips::rect(2520, 0, 6255, 5175)), m_dataGrid(dataGrid),
      m_reportFiles(files), m_layouts(layouts)
{
    Image1 = makeText(this, "Image1", QString(), twips::rect(0, 0, 4140, 5220));
    auto *title =
        makeText(this, "balancetitle", QStringLiteral("BALANCE REPORT"), twips::rect(1200, 120, 1575, 255));
    title->setAlignment(Qt::AlignCenter);
    captionfit::growCentred(title);
    captionfit::shrinkToFit(
        makeText(this, "ReportDate", QStringLiteral("Report Date:"), twips::rect(120, 1680, 975, 255)));
    lblBalanceDate = makeText(this, "lblBalanceDate", QString(), twips::rect(1320, 1635, 2175, 255));
    // Each caption stands level with its value, whatever the line height of the font it takes.
    auto *captions = new StackedCaption(
        QStringLiteral("Current Income :\n\n\n\nCurrent Expense :\n\n\n\nCurrent Balance :"),
        {0, twips::px(3195 - 2400), twips::px(3960 - 2400)}, twips::px(255), this);
    captions->setObjectName(QStringLiteral("Label3"));
    captions->setTextFormat(Qt::PlainText);
    captions->setGeometry(twips::rect(120, 2400, 1335, 1815));
    captionfit::shrinkToFit(captions);
    lblBalanceIncome = makeText(this, "lblBalanceIncome", QString(), twips::rect(1320, 2400, 2295, 255));
    lblBalanceExpense = makeText(this, "lblBalanceExpense", QString(), twips::rect(1440, 3195, 2175, 255));
    lblCurrentBalance = makeText(this, "lblCurrentBalance", QString(), twips::rect(1440, 3960, 2175, 255));

    lblOpenFile = makeLink(this, "lblOpenFile", QStringLiteral("Open"), false,
                           twips::rect(3840, 240, 495, 255), "#808000", QStringLiteral("Open Saved Report"));
    lblSaveBalanceReport =
        makeLink(this, "lblSaveBalanceReport", QStringLiteral("Save"), false,
                 twips::rect(4560, 240, 495, 255), reportcontrols::Green, QStringLiteral("Save Report"));
    lblPrint = makeLink(this, "lblPrint", QStringLiteral("Print"), false, twips::rect(5280, 240, 375, 255),
                        "#000040", QStringLiteral("Print Report"));
    lblCancelBalanceReport =
        makeLink(this, "lblCancelBalanceReport", QStringLiteral("X"), true, twips::rect(5880, 240, 255, 255),
                 reportcontrols::Red, QStringLiteral("Close Report"));
    // All four links get the same centring, whatever colour or caption each one has.
    for (LinkLabel *link : {lblOpenFile, lblSaveBalanceReport, lblPrint, lblCancelBalanceReport}) {
        link->setAlignment(Qt::AlignCenter);
        captionfit::growCentred(link);
    }
    connect(lblOpenFile, &LinkLabel::clicked, this, &BalancePanel::lblOpenFile_Click);
    connect(lblSaveBalanceReport, &LinkLabel::clicked, this, &BalancePanel::lblSaveBalanceReport_Click);
    connect(lblPrint, &LinkLabel::clicked, this, &BalancePanel::lblPrint_Click);
    connect(lblCancelBalanceReport, &LinkLabel::clicked, this, &BalancePanel::closeClicked);
    // The panel covers all four links, but Image1 only Save and Print.
    resetOnMouseMove(this, {lblOpenFile, lblSaveBalanceReport, lblPrint, lblCancelBalanceReport});
    resetOnMouseMove(Image1, {lblSaveBalanceReport, lblPrint});
}

// The date is today's date from Clock, written by AmountText. The three totals are copied as the
// texts stored in the value column of the data grid's total rows, with no recalculation.
void BalancePanel::FillBalanceReport()
{
    const List &data = m_dataGrid;
    lblBalanceDate->setText(AmountText::fromDate(Clock::instance().today()));
    lblCurrentBalance->setText(data.GetItem(MoneyTables::TotalBalanceRow, MoneyTables::ValueColumn));
    lblBalanceIncome->setText(data.GetItem(MoneyTables::TotalIncomeRow, MoneyTables::ValueColumn));
    lblBalanceExpense->setText(data.GetItem(MoneyTables::TotalExpenseRow, MoneyTables::ValueColumn));
}

void BalancePanel::lblOpenFile_Click()
{
    openBalanceReport();
}

void BalancePanel::lblSaveBalanceReport_Click()
{
    saveBalanceReport();
}

void BalancePanel::lblPrint_Click()
{
    printBalanceReport();
}

// The texts go out as date, income, expense, balance, the same fields openBalanceReport fills back
// in.
void BalancePanel::saveBalanceReport()
{
    m_reportFiles.saveBalanceReport({lblBalanceDate->text(), lblBalanceIncome->text(),
                                     lblBalanceExpense->text(), lblCurrentBalance->text()});
}

void BalancePanel::openBalanceReport()
{
    // When no saved report comes back, the labels keep what they already show.
    const std::optional<ReportFile::Balance> saved = m_reportFiles.openBalanceReport();
    if (!saved) return;
    lblBalanceDate->setText(saved->date);
    lblBalanceIncome->setText(saved->income);
    lblBalanceExpense->setText(saved->expense);
    lblCurrentBalance->setText(saved->balance);
}

void BalancePanel::printBalanceReport()
{
    // Prints the labels' current texts on the balance page layout, so a report opened from a file
    // prints exactly as it was opened.
    BalancePrint::lblPrint_Click(m_layouts.balancePage, lblBalanceDate->text(), lblBalanceIncome->text(),
                                 lblBalanceExpense->text(), lblCurrentBalance->text());
}
