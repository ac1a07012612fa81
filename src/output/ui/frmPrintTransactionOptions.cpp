/*
 * A print-options panel for the report grid: it shows the line and page counts, a page range
 * picked from two lists, copies, orientation, quality and the shared printer's name, then prints
 * the chosen pages. lblPrinttransactionsreport_Click fills it from SharedPrinter and shows it.
 * SetupPrinterAndPrint runs the printer dialog and hands on to PrintPage_Click, which can also be
 * clicked directly. PrintPage_Click checks the range, sets copies and orientation, gets the output
 * file, titles the layout and runs printPages, which fills and paints one layout per page.
 * m_pages, m_copies, m_orientation and m_currentPage carry the state between these steps, and the
 * page lists accept picks only.
 */
#include "output/ui/frmPrintTransactionOptions.h"

#include "grid/List.h"
#include "output/PageArithmetic.h"
#include "output/PagePainter.h"
#include "output/PrintLayouts.h"
#include "output/ReportFile.h"
#include "output/ui/PrintDocument.h"
#include "output/ui/SharedPrinter.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "records/AmountText.h"
#include "shell/ui/CaptionFit.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Twips.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

#include <limits>
#include <optional>

namespace {
// Compared with what m_reportKind() returns at the time of use. Only an exact match titles a
// layout in dressLayout, and any kind but the transaction one prints with the income/expense page.
const QString transactionKind = QStringLiteral("TRANSACTION REPORT");
const QString incomeKind = QStringLiteral("INCOME REPORT");
const QString expenseKind = QStringLiteral("EXPENSE REPORT");

// The descriptions that the status line and the messages show for the failures of this panel.
const QString cancelDescription = QStringLiteral("Cancel was selected.");
// to16 writes these into its failure text. SetupPrinterAndPrint puts them on the status line, and
// PrintPage_Click shows them in a message.
const QString overflowDescription = QStringLiteral("Overflow");
const QString typeMismatchDescription = QStringLiteral("Type mismatch");

// Plain text, so a caption is never read as rich text. Top alignment is added to whatever
// horizontal alignment the caller gives.
QLabel *plainLabel(const QString &name, const QString &caption, const QRect &place, QWidget *parent,
                   Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

// The colour goes into the palette's WindowText, so the hover style that LinkLabel applies keeps
// that colour.
LinkLabel *link(const QString &name, const QString &caption, const QRect &place, const QColor &colour,
                const QString &toolTip, LinkLabel::Hover hover, QWidget *parent)
{
    auto *label = new LinkLabel(name, caption, hover, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setToolTip(toolTip);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

// Editable, so a text can be set while the list is still empty. NoInsert keeps Enter from adding
// typed text as an item. Each box starts at "1".
QComboBox *pageCombo(const QString &name, const QRect &place, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setGeometry(place);
    combo->setEditText(QStringLiteral("1"));
    return combo;
}

// A whole number of the 16-bit range, as the printer and its dialog take copies and pages.
std::optional<qint16> to16(qint64 whole, QString *failure)
{
    // Example: 40000 is above 32767 and fails as "Overflow". A negative page such as -5 is in
    // range and passes, and the callers raise it to their own minimum with qMax.
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max()) {
        *failure = overflowDescription;
        return std::nullopt;
    }
    return qint16(whole);
}

// Text that PageArithmetic::readNumber cannot read fails as "Type mismatch". Otherwise the whole
// number PageArithmetic::wholeNumber makes of it gets the same range check as above.
std::optional<qint16> to16(const QString &text, QString *failure)
{
    const auto value = PageArithmetic::readNumber(text);
    if (!value) {
        *failure = typeMismatchDescription;
        return std::nullopt;
    }
    return to16(PageArithmetic::wholeNumber(*value), failure);
}

QPageLayout::Orientation pageOrientation(PageOrientation orientation)
{
    return orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Any orientation the printer reports other than landscape counts as portrait.
PageOrientation orientationOf(const QPrinter &printer)
{
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? PageOrientation::Landscape
                                                                        : PageOrientation::Portrait;
}

// The moment of the print as text, used in the report titles that dressLayout writes.
QString printedOn()
{
    return AmountText::fromMoment(Clock::instance().now());
}
} // namespace

// reportKind is a function, so the kind is read again on every use rather than fixed when the
// panel is built.
frmPrintTransactionOptions::frmPrintTransactionOptions(List &reportGrid, PrintLayouts &layouts,
                                                       std::function<QString()> reportKind, QWidget *parent)
    : QFrame(parent), m_report(reportGrid), m_layouts(layouts), m_reportKind(std::move(reportKind))
{
    setObjectName(QStringLiteral("frmPrintTransactionOptions"));
    setFrameShape(QFrame::NoFrame);
    setGeometry(twips::rect(1080, 0, 7695, 5415));
    setAutoFillBackground(true);
    // The captions are spaced for a small sans face of 8.25 points.
    QFont small(PrintLayout::arial());
    small.setPointSizeF(8.25);
    setFont(small);

    Label10 = plainLabel(QStringLiteral("Label10"), QStringLiteral("  REPORT   PRINTING PROPERTIES"),
                         twips::rect(2280, 120, 2775, 255), this, Qt::AlignHCenter);
    captionfit::growCentred(Label10);
    lblSetprinter =
        link(QStringLiteral("lblSetprinter"), QStringLiteral("Setup"), twips::rect(6000, 240, 495, 255),
             QColor(0, 0, 0x80), QStringLiteral("Setup Printer"), LinkLabel::Hover::Underline, this);
    PrintPage = link(QStringLiteral("PrintPage"), QStringLiteral("Print"), twips::rect(6720, 240, 495, 255),
                     QColor(0, 0x80, 0), QStringLiteral("Print"), LinkLabel::Hover::Underline, this);
    closeprinting =
        link(QStringLiteral("closeprinting"), QStringLiteral("X"), twips::rect(7320, 240, 255, 255),
             QColor(0xFF, 0, 0), QStringLiteral("Close Printing Options"), LinkLabel::Hover::Bold, this);
    // The runs of spaces leave gaps in this caption, and lblbrojredova (x 1440) and
    // lblbrojstranica (x 4320) are placed over them. Label2 below works the same way with both
    // page boxes and lblNumCopies.
    Label9 = plainLabel(QStringLiteral("Label9"),
                        QStringLiteral("Total Line Number") + QString(31, QLatin1Char(' ')) +
                            QStringLiteral("Total Page Number"),
                        twips::rect(120, 840, 5055, 255), this);
    lblbrojredova = plainLabel(QStringLiteral("lblbrojredova"), QStringLiteral("1"),
                               twips::rect(1440, 840, 1335, 255), this, Qt::AlignHCenter);
    lblbrojstranica = plainLabel(QStringLiteral("lblbrojstranica"), QStringLiteral("1"),
                                 twips::rect(4320, 840, 1695, 255), this, Qt::AlignHCenter);
    Label2 = plainLabel(QStringLiteral("Label2"),
                        QStringLiteral("Print from page :") + QString(20, QLatin1Char(' ')) +
                            QStringLiteral("to :") + QString(23, QLatin1Char(' ')) +
                            QStringLiteral("Number of copies:"),
                        twips::rect(120, 1440, 4815, 255), this);
    cmbFromPage = pageCombo(QStringLiteral("cmbFromPage"), twips::rect(1320, 1440, 855, 315), this);
    cmbToPage = pageCombo(QStringLiteral("cmbToPage"), twips::rect(2520, 1440, 855, 315), this);
    // Given the x where "Print from page :" ends in Label2's font, so the box follows the caption
    // whatever width that font measures.
    captionfit::standAfter(cmbFromPage, Label2->x() + Label2->fontMetrics().horizontalAdvance(
                                                          QStringLiteral("Print from page :")));
    lblNumCopies = plainLabel(QStringLiteral("lblNumCopies"), QStringLiteral("1"),
                              twips::rect(5040, 1440, 2295, 255), this);
    QFont bold = lblNumCopies->font();
    bold.setBold(true);
    lblNumCopies->setFont(bold);
    Label4 = plainLabel(QStringLiteral("Label4"), QStringLiteral("Print to:"),
                        twips::rect(120, 2160, 735, 255), this);
    lblPrinterName = plainLabel(QStringLiteral("lblPrinterName"), QStringLiteral("Printer Name"),
                                twips::rect(720, 2160, 6855, 255), this);
    Label8 = plainLabel(QStringLiteral("Label8"), QStringLiteral("Orientation:"),
                        twips::rect(120, 3000, 855, 255), this);
    lblOrientation = plainLabel(QStringLiteral("lblOrientation"), QStringLiteral("Portrait"),
                                twips::rect(1560, 3000, 2055, 255), this);
    // The tool tip holds the orientation's number: "1" for portrait, "2" for landscape.
    // setOrientation keeps it in step with the caption.
    lblOrientation->setToolTip(QStringLiteral("1"));
    Label5 = plainLabel(QStringLiteral("Label5"), QStringLiteral("Printing Quality:"),
                        twips::rect(120, 3720, 1095, 255), this);
    captionfit::shrinkToFit(Label5);
    lblPrintQuality = plainLabel(QStringLiteral("lblPrintQuality"), QStringLiteral("Draft"),
                                 twips::rect(1560, 3720, 1935, 255), this);
    lblPrintQuality->setFont(bold);
    lblStatus = plainLabel(QStringLiteral("lblStatus"), QStringLiteral("Status: Ready"),
                           twips::rect(120, 4440, 3615, 255), this);
    // Hidden until fillPage shows it for the page being printed; the end of a run hides it again.
    CurrentnlyPrinting = plainLabel(QStringLiteral("CurrentnlyPrinting"), QStringLiteral("1"),
                                    twips::rect(120, 4800, 2295, 255), this);
    CurrentnlyPrinting->hide();
    // Hidden. A click fills the transaction page for m_currentPage.
    punipodatke = new QPushButton(QStringLiteral("puni podatke"), this);
    punipodatke->setObjectName(QStringLiteral("punipodatke"));
    punipodatke->setGeometry(twips::rect(3480, 2160, 1095, 375));
    punipodatke->hide();

    connect(lblSetprinter, &LinkLabel::clicked, this, &frmPrintTransactionOptions::lblSetprinter_Click);
    connect(PrintPage, &LinkLabel::clicked, this, &frmPrintTransactionOptions::PrintPage_Click);
    connect(closeprinting, &LinkLabel::clicked, this, &frmPrintTransactionOptions::closeprinting_Click);
    connect(punipodatke, &QPushButton::clicked, this, &frmPrintTransactionOptions::punipodatke_Click);
    // Typed text runs the change rule; a pick from the list does not.
    connect(cmbFromPage->lineEdit(), &QLineEdit::textEdited, this,
            &frmPrintTransactionOptions::cmbFromPage_Change);
    connect(cmbToPage->lineEdit(), &QLineEdit::textEdited, this,
            &frmPrintTransactionOptions::cmbToPage_Change);
    // An editable combo box hands the keys it gets to its line edit directly, past any filter on
    // the line edit: the box itself is watched, and its line edit for keys sent there.
    for (QComboBox *combo : {cmbFromPage, cmbToPage}) {
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }
    // Move events then arrive with no button held, so mouseMoveEvent can clear the hover state of
    // the links.
    setMouseTracking(true);
    // Stays hidden until lblPrinttransactionsreport_Click finds a printer and something to print.
    hide();
}

// Codes -2 to -4 get names. Any other value, such as a resolution of 600 from
// SetupPrinterAndPrint, shows as its number, "600".
QString frmPrintTransactionOptions::qualityCaption(int code)
{
    switch (code) {
    case -2:
        return QStringLiteral("Draft");
    case -3:
        return QStringLiteral("Normal");
    case -4:
        return QStringLiteral("Best");
    default:
        return QString::number(code);
    }
}

// Clears the tool tip, so a path left by showPrinted does not outlive its status line.
void frmPrintTransactionOptions::setStatus(const QString &text)
{
    lblStatus->setText(text);
    lblStatus->setToolTip(QString());
}

void frmPrintTransactionOptions::showPrinted(const QString &file)
{
    // The whole path in the tool tip; the line shows as much of it as it holds, the file's name
    // at least.
    const QString text = QStringLiteral("Status: ") + SharedPrinter::printedText(file);
    // setStatus clears the tool tip first, so the full text has to be set after it.
    setStatus(lblStatus->fontMetrics().elidedText(text, Qt::ElideMiddle, lblStatus->contentsRect().width()));
    lblStatus->setToolTip(text);
}

bool frmPrintTransactionOptions::isTransactionReport() const
{
    return m_reportKind() == transactionKind;
}

// Any kind that is not the transaction report uses the income/expense page.
ReportPageLayout &frmPrintTransactionOptions::currentLayout() const
{
    if (isTransactionReport()) return m_layouts.transactionPage;
    return m_layouts.incomeExpensePage;
}

// Does nothing when the text is already there. Otherwise it runs the change rule as typing would;
// any box other than cmbFromPage is treated as cmbToPage.
void frmPrintTransactionOptions::setComboText(QComboBox *combo, const QString &text)
{
    if (combo->currentText() == text) return;
    combo->setEditText(text);
    if (combo == cmbFromPage)
        cmbFromPage_Change();
    else
        cmbToPage_Change();
}

// An empty list, or a single item with an empty text, keeps the text. Otherwise the text snaps
// back to resetText. The second setComboText finds the same text and returns, so there is no loop:
// typing "7" in cmbFromPage gives "1", and its change rule then stops.
void frmPrintTransactionOptions::comboChange(QComboBox *combo, const QString &resetText)
{
    if (combo->count() == 0) return;
    if (combo->count() == 1 && combo->currentText().isEmpty()) return;
    setComboText(combo, resetText);
}

void frmPrintTransactionOptions::cmbFromPage_Change()
{
    comboChange(cmbFromPage, QStringLiteral("1"));
}

void frmPrintTransactionOptions::cmbToPage_Change()
{
    // With m_pages at 3, typed text in the To box becomes "3", the last page.
    comboChange(cmbToPage, QString::number(m_pages));
}

// Any key but Tab sends the box back to "1" and keeps the focus on it for a pick from the list.
void frmPrintTransactionOptions::comboKeyDown(QComboBox *combo)
{
    Prompter::instance().show(QStringLiteral(" Select from Pull Down List!"), Prompter::Icon::Critical);
    setComboText(combo, QStringLiteral("1"));
    combo->setFocus();
}

bool frmPrintTransactionOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Only while the panel is shown. A hidden panel lets the keys through.
    if (event->type() == QEvent::KeyPress && isVisible()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        QComboBox *combo = nullptr;
        for (QComboBox *c : {cmbFromPage, cmbToPage})
            if (watched == c || watched == c->lineEdit()) combo = c;
        // Tab and Backtab move the focus on; they never reach a box's own keys.
        if (combo && key != Qt::Key_Tab && key != Qt::Key_Backtab) {
            comboKeyDown(combo);
            // Page numbers are picked, never typed: the key goes no further.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void frmPrintTransactionOptions::mouseMoveEvent(QMouseEvent *event)
{
    // A move that reaches the panel itself takes the hover state off every link.
    for (LinkLabel *l : {lblSetprinter, PrintPage, closeprinting})
        if (l->isHovered()) l->setHovered(false);
    QFrame::mouseMoveEvent(event);
}

// Both lists are emptied first, so the change rule in setComboText sees a count of 0 and lets "1"
// and the last page stand. listPages then refills both lists and keeps those texts.
void frmPrintTransactionOptions::lblbrojstranica_Change()
{
    cmbFromPage->clear();
    cmbToPage->clear();
    setComboText(cmbFromPage, QStringLiteral("1"));
    setComboText(cmbToPage, QString::number(m_pages));
    listPages();
}

// With m_pages at 0 both lists stay empty, and only the texts remain.
void frmPrintTransactionOptions::listPages()
{
    for (QComboBox *combo : {cmbFromPage, cmbToPage}) {
        const QString text = combo->currentText();
        combo->clear();
        for (int i = 1; i <= m_pages; ++i)
            combo->addItem(QString::number(i));
        // Adding items to an empty editable combo box puts the first item in its text.
        combo->setEditText(text);
    }
}

void frmPrintTransactionOptions::setOrientation(PageOrientation orientation)
{
    m_orientation = orientation;
    const bool landscape = orientation == PageOrientation::Landscape;
    lblOrientation->setText(landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
    lblOrientation->setToolTip(landscape ? QStringLiteral("2") : QStringLiteral("1"));
}

void frmPrintTransactionOptions::setCopies(int copies)
{
    m_copies = copies;
    lblNumCopies->setText(QString::number(copies));
}

void frmPrintTransactionOptions::setCurrentPage(qint64 page)
{
    m_currentPage = page;
    CurrentnlyPrinting->setText(QString::number(page));
}

// The page count depends on the orientation's rows per page. A changed count resets the range to
// the whole report; an unchanged count only refills lists whose length no longer matches.
void frmPrintTransactionOptions::countPages()
{
    const qint64 lines = m_report.ListCount;
    const int pages = PageArithmetic::pageCount(lines, PageArithmetic::rowsPerPage(m_orientation));
    lblbrojredova->setText(QString::number(lines));
    if (pages != m_pages) {
        m_pages = pages;
        lblbrojstranica->setText(QString::number(pages));
        lblbrojstranica_Change();
    } else if (cmbFromPage->count() != m_pages || cmbToPage->count() != m_pages) {
        // A fresh panel shows the count of a one-page report already, with lists still empty;
        // the texts stay as they are when the count shown stays.
        listPages();
    }
}

// Shows the shared printer's settings as they are. Quality is the raw resolution here, not the
// caption qualityCaption gives. An empty device name stops with "Printer not installed" and hides
// the panel.
void frmPrintTransactionOptions::lblPrinttransactionsreport_Click()
{
    QPrinter &printer = SharedPrinter::printer();
    const QString device = SharedPrinter::deviceName();
    lblPrinterName->setText(device);
    lblPrintQuality->setText(QString::number(printer.resolution()));
    setOrientation(orientationOf(printer));
    setCopies(printer.copyCount());
    if (device.isEmpty()) {
        Prompter::instance().show(QStringLiteral("Printer not installed"), Prompter::Icon::Information);
        setStatus(QStringLiteral("Status: Printer not installed"));
        hide();
        return;
    }
    countPages();
    // Counted before this check, so the line count shows even when nothing is printed.
    if (m_report.ListCount <= 0) {
        Prompter::instance().show(QStringLiteral("Nothing to print"), Prompter::Icon::Information);
        setStatus(QStringLiteral("Status: Nothing to print"));
        hide();
        return;
    }
    show();
    // Over the report grid of the window that holds the panel.
    if (parentWidget()) raise();
}

void frmPrintTransactionOptions::closeprinting_Click()
{
    hide();
}

// Both texts must read as numbers, and From must not exceed To. Example: from 5 to 3 fails, and
// both boxes are set to "1".
bool frmPrintTransactionOptions::checkPageRange()
{
    const auto from = PageArithmetic::readNumber(cmbFromPage->currentText());
    const auto to = PageArithmetic::readNumber(cmbToPage->currentText());
    QString message;
    if (!from)
        message = QStringLiteral(" Enter numbers only in From Page");
    else if (!to)
        message = QStringLiteral(" Enter numbers only in To Page");
    else if (*from > *to)
        message = QStringLiteral(" From page number should be the same or smaller than To page number!");
    if (message.isEmpty()) return true;
    Prompter::instance().show(message, Prompter::Icon::Critical);
    setComboText(cmbFromPage, QStringLiteral("1"));
    setComboText(cmbToPage, QStringLiteral("1"));
    return false;
}

// Copies, From and To are converted in a chain, so the first failure skips the rest and leaves its
// description in failure.
void frmPrintTransactionOptions::SetupPrinterAndPrint()
{
    if (!checkPageRange()) return;
    QPrinter &printer = SharedPrinter::printer();
    QString failure;
    const auto copies = to16(m_copies, &failure);
    const auto from = copies ? to16(cmbFromPage->currentText(), &failure) : std::nullopt;
    const auto to = from ? to16(cmbToPage->currentText(), &failure) : std::nullopt;
    if (!to) {
        setStatus(failure);
        return;
    }
    printer.setCopyCount(qMax<int>(1, *copies));
    // Raised to at least 0, and To to at least From: from -2 to 3 gives 0 to 3, and from 4 to 2
    // gives 4 to 4.
    printer.setFromTo(qMax<int>(0, *from), qMax<int>(qMax<int>(0, *from), *to));
    printer.setPageOrientation(pageOrientation(m_orientation));
    Prompter::PrinterRequest request;
    request.pageRange = true;
    request.selection = false;
    // "Print to File" stays: it is how the dialog offers the PDF printer.
    request.printToFile = true;
    // Lives to the end of this method, across PrintPage_Click, so a file chosen in the dialog
    // serves this print and is then let go.
    SharedPrinter::DialogPrint dialogPrint(documentName());
    setStatus(QStringLiteral(" Accessing system printers..."));
    if (!dialogPrint.choosePrinter(request)) {
        setStatus(cancelDescription);
        return;
    }

    // The dialog can change orientation, quality and copies, so the panel reads them back and
    // recounts pages for the new orientation.
    const QString device = SharedPrinter::deviceName();
    setOrientation(orientationOf(printer));
    lblPrintQuality->setText(qualityCaption(printer.resolution()));
    setCopies(printer.copyCount());
    countPages();
    if (m_report.ListCount <= 0) {
        Prompter::instance().show(QStringLiteral("Nothing to print"), Prompter::Icon::Information);
        hide();
        return;
    }
    Prompter::Message question;
    question.text = QStringLiteral("Print to ") + device + QStringLiteral("? ");
    question.buttons = Prompter::Buttons::OkCancel;
    // PrintPage_Click asks again, with Yes/No, before printing anything.
    if (Prompter::instance().ask(question) != Prompter::Answer::Ok) {
        setStatus(QStringLiteral(" Status: Ready "));
        return;
    }
    PrintPage_Click();
}

// Titles carry the moment of the print. A kind that matches none of the three leaves both layouts
// as they were.
void frmPrintTransactionOptions::dressLayout()
{
    const bool landscape = m_orientation == PageOrientation::Landscape;
    const QString kind = m_reportKind();
    const QString on = printedOn();
    if (kind == incomeKind || kind == expenseKind) {
        const bool income = kind == incomeKind;
        frmPrintIncomeExpenseReport &page = m_layouts.incomeExpensePage;
        page.label(QStringLiteral("lblTitle2")).caption =
            (income ? QStringLiteral("Income Report Printed on ")
                    : QStringLiteral("Expense Report Printed on ")) +
            on;
        page.label(QStringLiteral("lblTITLES")).caption = frmPrintIncomeExpenseReport::columnHeader(
            income ? QStringLiteral("Income") : QStringLiteral("Expense"));
        if (landscape)
            SetIncomeExpenseLandscapeLayout();
        else
            SetIncomeExpensePortraitLayout();
    } else if (kind == transactionKind) {
        frmPrintTransactionReport &page = m_layouts.transactionPage;
        page.label(QStringLiteral("lblTitle2")).caption =
            QStringLiteral("Transaction Report Printed on ") + on;
        if (landscape)
            page.setLandscapeLayout();
        else
            page.setPortraitLayout();
    }
}

void frmPrintTransactionOptions::SetIncomeExpensePortraitLayout()
{
    m_layouts.incomeExpensePage.setPortraitLayout();
}

void frmPrintTransactionOptions::SetIncomeExpenseLandscapeLayout()
{
    m_layouts.incomeExpensePage.setLandscapeLayout();
}

// Passes the current page's number and the To box's text to the layout, and shows the page number
// on the panel.
void frmPrintTransactionOptions::fillPage(ReportPageLayout &page)
{
    page.fillPage(m_report, m_currentPage, m_orientation, QString::number(m_currentPage),
                  cmbToPage->currentText());
    setStatus(QStringLiteral("Printing page:"));
    CurrentnlyPrinting->setVisible(true);
}

void frmPrintTransactionOptions::FillIncomeExpensePage()
{
    fillPage(m_layouts.incomeExpensePage);
}

void frmPrintTransactionOptions::punipodatke_Click()
{
    fillPage(m_layouts.transactionPage);
}

QString frmPrintTransactionOptions::documentName() const
{
    return ReportFile::defaultName(ReportFile::listKind(m_reportKind()));
}

// Each line the display writes goes to the layout being printed. In landscape the display mode is
// saved once, changed to 1024 by 768 for every page and restored right after it. A page that
// cannot begin stops the run with false. Example: first 2, last 4 prints pages 2, 3 and 4, then
// returns what finish() reports.
bool frmPrintTransactionOptions::printPages(qint64 first, qint64 last, const QString &pdfFile)
{
    const bool landscape = m_orientation == PageOrientation::Landscape;
    ChangeVideoResolution &display = m_layouts.display;
    ReportPageLayout &layout = currentLayout();
    display.setTextOutput([&layout](const QString &line) { layout.printLine(line); });
    if (landscape) display.saveCurrentMode();
    PrintDocument document(SharedPrinter::printer(), pdfFile);
    for (qint64 page = first; page <= last; ++page) {
        setCurrentPage(page);
        fillPage(layout);
        // The run keeps the event loop out, so the page being printed is painted here.
        if (isVisible()) {
            lblStatus->repaint();
            CurrentnlyPrinting->repaint();
        }
        if (landscape) display.ChangeResolution(1024, 768, 0, 0);
        QPainter *painter = document.beginPage();
        if (painter) PagePainter::paint(*painter, layout);
        // Whatever happened to the page, the display goes back before anything else.
        if (landscape) display.RestoreResolution();
        if (!painter) return false;
    }
    return document.finish();
}

// Also reached directly from the Print link, so it checks the page range itself.
void frmPrintTransactionOptions::PrintPage_Click()
{
    if (!checkPageRange()) return;
    const QString device = SharedPrinter::deviceName();
    Prompter::Message question;
    question.text = QStringLiteral("Print to ") + device + QStringLiteral("?");
    question.buttons = Prompter::Buttons::YesNo;
    if (Prompter::instance().ask(question) != Prompter::Answer::Yes) return;

    // A run that ends, printed or failed, leaves the panel ready for the next one.
    const auto ready = [this] {
        setStatus(QStringLiteral("Status: Ready"));
        setCurrentPage(1);
        CurrentnlyPrinting->hide();
    };
    // A count of 0 prints one copy.
    if (m_copies == 0) setCopies(1);
    QString failure;
    const auto copies = to16(m_copies, &failure);
    if (!copies) {
        Prompter::instance().show(failure, Prompter::Icon::Critical);
        ready();
        return;
    }
    QPrinter &printer = SharedPrinter::printer();
    printer.setCopyCount(qMax<int>(1, *copies));
    printer.setPageOrientation(pageOrientation(m_orientation));
    // An empty path means a real printer. Nothing means the user cancelled or the file was
    // refused, and then nothing prints.
    const std::optional<QString> file = SharedPrinter::outputFile(documentName());
    if (!file) {
        ready();
        return;
    }
    dressLayout();
    // checkPageRange has already read both texts as numbers, so both reads succeed.
    const qint64 first = PageArithmetic::wholeNumber(*PageArithmetic::readNumber(cmbFromPage->currentText()));
    const qint64 last = PageArithmetic::wholeNumber(*PageArithmetic::readNumber(cmbToPage->currentText()));
    const bool printed = printPages(first, last, *file);
    if (!printed) SharedPrinter::showPrinterError();
    ready();
    // Only a print to a PDF file names its file on the status line.
    if (printed && !file->isEmpty()) showPrinted(*file);
}
