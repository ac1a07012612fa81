#include "records/ui/frmTransactions.h"

frmTransactions::frmTransactions(Penvara &app)
    : ChromeWindow(app, Place::Transactions, QStringLiteral("frmTransactions"),
                   QStringLiteral("Penvara Transactions"))
{
    setFixedBorder(false);
}

QString frmTransactions::helpTopic() const
{
    return QStringLiteral("Transactions.htm");
}
