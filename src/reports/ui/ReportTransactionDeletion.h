#pragma once

#include "records/MoneyBook.h"

#include <QObject>

#include <functional>

class List;
class Penvara;

// The delete icon of the entering-order report: the transaction of the report row the user
// picked taken out of the data grid and saved, once he says yes.
class ReportTransactionDeletion : public QObject
{
    Q_OBJECT

public:
    // `report` is the report grid whose picked row names the transaction.
    ReportTransactionDeletion(Penvara &app, List &report, QObject *parent);

    // `rebuild` shows the report of the data grid again while the wait box of the deletion still
    // stands.
    void deleteSelected(const std::function<void(const List &data)> &rebuild);

private:
    Penvara &m_app;
    List &m_report;
    MoneyBook m_book;
};
