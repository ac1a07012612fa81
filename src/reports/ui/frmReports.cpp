#include "reports/ui/frmReports.h"

#include "grid/List.h"
#include "grid/ui/ListControl.h"
#include "platform/Prompter.h"
#include "records/TransactionDeletion.h"
#include "reports/EnteringOrderReport.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"

#include <QEvent>

frmReports::frmReports(Penvara &app)
    : ChromeWindow(app, Place::Reports, QStringLiteral("frmReports"), QStringLiteral("Penvara Reports")),
      m_book(app.dataGrid(), ProgramFolder::dataFile())
{
    setFixedBorder(true);
    List1 = new List(this);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new List(this);
    List2->setObjectName(QStringLiteral("List2"));
    List1View = new ListControl(this, List1);
    List1View->setObjectName(QStringLiteral("List1"));
    List1View->hide();
    List1View->lower(); // under the window's icons
    List1View->installEventFilter(this);
    connect(List1View, &ListControl::editorFocused, this, [this] { makeReportReadOnly(); });
    imgDeleteTransaction =
        new IconLabel(QStringLiteral("imgDeleteTransaction"), QStringLiteral("Delete Transaction"), this);
    imgDeleteTransaction->setIcon(Artwork::icon(Artwork::Picture::DeleteTransaction));
    imgDeleteTransaction->setGeometry(twips::rect(7350, 0, 480, 480));
    imgDeleteTransaction->hide();
    connect(imgDeleteTransaction, &IconLabel::clicked, this, &frmReports::imgDeleteTransaction_Click);
}

QString frmReports::helpTopic() const
{
    return printOptionsShown() ? QStringLiteral("ReportPrinting.htm") : QStringLiteral("Reports.htm");
}

void frmReports::ZATVARAJREPORT()
{
    imgDeleteTransaction->hide();
    List1View->hide();
}

void frmReports::placeReportGrid()
{
    const int width = this->width() - twips::px(1400);
    const int height = this->height() - twips::px(1200);
    // A size that would be negative is not applied: the grid keeps the one it had.
    if (width > 0 && height > 0)
        List1View->setGeometry(twips::px(1200), twips::px(480), width, height);
    else
        List1View->move(twips::px(1200), twips::px(480));
}

void frmReports::makeReportReadOnly()
{
    for (int c = 1; c <= 6; ++c)
        List1->DisableEdit(c);
}

void frmReports::resizeEvent(QResizeEvent *event)
{
    ChromeWindow::resizeEvent(event);
    placeReportGrid();
}

bool frmReports::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == List1View && event->type() == QEvent::FocusIn) makeReportReadOnly();
    return ChromeWindow::eventFilter(watched, event);
}

void frmReports::Run3rdreport()
{
    lbltransactions_Click();
}

void frmReports::lbltransactions_Click()
{
    setFixedSize(twips::px(8895), twips::px(5880));
    imgDeleteTransaction->show();
    if (EnteringOrderReport::build(*List1, ProgramFolder::dataFile()) != EnteringOrderReport::Result::Built) {
        Prompter::instance().show(EnteringOrderReport::invalidFormatText(), Prompter::Icon::Critical);
        m_app.end();
        return;
    }
    // A row counts as chosen only once the user picks it in this showing of the report.
    List1->iSelected = 0;
    makeReportReadOnly();
    placeReportGrid();
    List1View->show();
}

void frmReports::startTransactionDeletion()
{
    Run3rdreport();
    if (m_app.ended()) return;
    imgDeleteTransaction->show();
    Prompter::instance().show(TransactionDeletion::handOverText(), Prompter::Icon::Information);
}

void frmReports::imgDeleteTransaction_Click()
{
    imgDeleteTransaction->setBorder(false);
    const qint32 r = List1->iSelected;
    List &data = m_book.grid();
    const TransactionDeletion::Selection selection =
        TransactionDeletion::checkSelection(*List1, r, r > 0, data);
    if (selection != TransactionDeletion::Selection::Ok) {
        Prompter::instance().show(TransactionDeletion::message(selection),
                                  selection == TransactionDeletion::Selection::AdjustmentRecord
                                      ? Prompter::Icon::Information
                                      : Prompter::Icon::Critical);
        return;
    }
    if (!Prompter::instance().askYesNo(TransactionDeletion::deleteOneQuestion(), Prompter::Icon::Critical,
                                       Prompter::Answer::No, TransactionDeletion::questionTitle()))
        return;
    data.iSelected = r;
    const int mark = m_book.mark();
    TransactionDeletion::deleteOne(data, r);
    const int reportMark = List1->UndoLogCount();
    List1->RemoveItem(r);
    List1->iSelected = 0;
    if (!m_book.save(mark)) {
        // The file keeps the transaction, and so do the data grid (taken back by the failed
        // save) and the report: its row comes back where it stood.
        if (List1->UndoLogCount() > reportMark) List1->undo(1);
        List1->iSelected = 0;
        Prompter::instance().show(MoneyBook::saveFailedText(), Prompter::Icon::Critical);
        return;
    }
    data.OpenFile(m_book.dataFile());
    lbltransactions_Click();
}

void frmReports::zovesetup()
{
    ZATVARAJREPORT();
    goTo(Place::Setup);
}

void frmReports::zovetransactions()
{
    ZATVARAJREPORT();
    goTo(Place::Transactions);
}

void frmReports::zovedatabase()
{
    ZATVARAJREPORT();
    goTo(Place::Backup);
}

void frmReports::Reports_Click()
{
    ZATVARAJREPORT();
}

void frmReports::Setup_Click()
{
    zovesetup();
}

void frmReports::Transactions_Click()
{
    zovetransactions();
}

void frmReports::Database_Click()
{
    zovedatabase();
}
