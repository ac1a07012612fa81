#include "reports/ui/frmReports.h"

#include "grid/List.h"
#include "platform/Prompter.h"
#include "records/TransactionDeletion.h"
#include "reports/EnteringOrderReport.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"

frmReports::frmReports(Penvara &app)
    : ChromeWindow(app, Place::Reports, QStringLiteral("frmReports"), QStringLiteral("Penvara Reports")),
      m_book(app.dataGrid(), ProgramFolder::dataFile())
{
    setFixedBorder(true);
    List1 = new List(this);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new List(this);
    List2->setObjectName(QStringLiteral("List2"));
    imgDeleteTransaction =
        new IconLabel(QStringLiteral("imgDeleteTransaction"), QStringLiteral("Delete Transaction"), this);
    imgDeleteTransaction->setGeometry(twips::rect(8100, 120, 480, 480));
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
    TransactionDeletion::deleteOne(data, r);
    List1->RemoveItem(r);
    List1->iSelected = 0;
    if (!m_book.save()) {
        // The file keeps the transaction; the data grid is not loaded over the change in memory.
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
