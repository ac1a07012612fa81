#include "reports/ui/frmReports.h"

#include "grid/List.h"

frmReports::frmReports(Penvara &app)
    : ChromeWindow(app, Place::Reports, QStringLiteral("frmReports"), QStringLiteral("Penvara Reports"))
{
    setFixedBorder(true);
    List1 = new List(this);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new List(this);
    List2->setObjectName(QStringLiteral("List2"));
}

QString frmReports::helpTopic() const
{
    return printOptionsShown() ? QStringLiteral("ReportPrinting.htm") : QStringLiteral("Reports.htm");
}

void frmReports::ZATVARAJREPORT() {}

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
