#pragma once

#include "output/PageOrientation.h"

#include <QFrame>

#include <functional>

class List;
class PrintDocument;
class QComboBox;
class QLabel;
class QPushButton;
class LinkLabel;
class ReportPageLayout;
struct PrintLayouts;

// The reports window's print options: the printer, orientation, copies and quality, the report's
// line and page counts and the page range, shown in the captions of the panel's own labels and
// combo boxes, and the page printing run that prints the report grid through the layout pages.
// The orientation, the copies, the page count and the page being printed are kept in members;
// their captions only show them.
class frmPrintTransactionOptions : public QFrame
{
    Q_OBJECT

public:
    // `reportKind` answers the caption of the reports window's title: "TRANSACTION REPORT",
    // "INCOME REPORT" or "EXPENSE REPORT". The pages are filled and printed on `layouts`.
    frmPrintTransactionOptions(List &reportGrid, PrintLayouts &layouts, std::function<QString()> reportKind,
                               QWidget *parent = nullptr);

    QLabel *Label10 = nullptr;
    LinkLabel *lblSetprinter = nullptr;
    LinkLabel *PrintPage = nullptr;
    LinkLabel *closeprinting = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *lblbrojredova = nullptr;
    QLabel *lblbrojstranica = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *cmbFromPage = nullptr;
    QComboBox *cmbToPage = nullptr;
    QLabel *lblNumCopies = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *lblPrinterName = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *lblOrientation = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *lblPrintQuality = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *CurrentnlyPrinting = nullptr;
    QPushButton *punipodatke = nullptr;

    // "Draft" for -2, "Normal" for -3, "Best" for -4, any other code in decimal.
    static QString qualityCaption(int code);

public slots:
    // The list view's "Print": reads the printer, counts the pages and shows the panel.
    void lblPrinttransactionsreport_Click();
    void lblSetprinter_Click() { SetupPrinterAndPrint(); }
    void SetupPrinterAndPrint();
    // The page printing run.
    void PrintPage_Click();
    void closeprinting_Click();
    // Fills one transaction page for the page being printed.
    void punipodatke_Click();
    void SetIncomeExpensePortraitLayout();
    void SetIncomeExpenseLandscapeLayout();
    void FillIncomeExpensePage();

    void lblbrojstranica_Change();
    void cmbFromPage_Change();
    void cmbToPage_Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The mouse over the panel's background turns its links back.
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Sets a combo box's text as code does: a text that differs runs its change rule.
    void setComboText(QComboBox *combo, const QString &text);
    void comboChange(QComboBox *combo, const QString &resetText);
    void comboKeyDown(QComboBox *combo);
    // Counts lines and pages for the orientation code and refills the combo boxes when the page
    // count shown changes.
    void countPages();
    // Puts "1" to the page count in both lists and leaves their texts as they were.
    void listPages();
    void setOrientation(PageOrientation orientation);
    void setCopies(int copies);
    void setCurrentPage(qint64 page);
    // The page-range checks of Setup and of the run; false after their message.
    bool checkPageRange();
    bool isTransactionReport() const;
    ReportPageLayout &currentLayout() const;
    // One page of `page` filled for the page number being printed, and the status to match.
    void fillPage(ReportPageLayout &page);
    // Dresses the layout window of the report kind: the titles and the orientation's geometry.
    void dressLayout();
    // What a printed report is called: "Transaction Report", "Income Report" or "Expense Report".
    QString documentName() const;
    // Prints pages `first` to `last` as one document, on the printer or to `pdfFile`; false when
    // the printer failed.
    bool printPages(qint64 first, qint64 last, const QString &pdfFile);
    void setStatus(const QString &text);
    // After a run that wrote a PDF: where it went.
    void showPrinted(const QString &file);

    List &m_report;
    PrintLayouts &m_layouts;
    std::function<QString()> m_reportKind;
    PageOrientation m_orientation = PageOrientation::Portrait;
    int m_copies = 1;
    int m_pages = 1;
    qint64 m_currentPage = 1;
};
