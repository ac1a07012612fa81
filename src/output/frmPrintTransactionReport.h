#pragma once

#include "output/ReportPageLayout.h"

// The printed page of a transaction report: Date, Transaction, Income, Expense, Balance and Note
// in the cell columns A to F.
class frmPrintTransactionReport : public ReportPageLayout
{
public:
    frmPrintTransactionReport();

    // The user's display font for the names (column B) and notes (column F), all 33 rows; the
    // other cells keep Arial 9.75. An empty face or a size that is no positive number leaves
    // that part as Arial 9.75; a face the system lacks prints in Arial.
    void setUserFont(const QString &faceName, double pointSize);
};
