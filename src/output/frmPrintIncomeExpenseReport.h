#pragma once

#include "output/ReportPageLayout.h"

// The printed page of an income or expense ranking: the name, "Current" and "Note" in the cell
// columns A to C.
class frmPrintIncomeExpenseReport : public ReportPageLayout
{
public:
    frmPrintIncomeExpenseReport();

    // " Income" or " Expense", then "Value" and "Note" spaced over their columns.
    static QString columnHeader(const QString &kindWord);
};
