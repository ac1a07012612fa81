#pragma once

#include "output/ChangeVideoResolution.h"
#include "output/frmPrint.h"
#include "output/frmPrintIncomeExpenseReport.h"
#include "output/frmPrintTransactionReport.h"

// The layout windows that the reports print on, and the display-mode switch that writes its lines
// on them: one of each for the program's run. The program owns them and hands them to whoever
// fills and prints them; each keeps what it was given from one page and one run to the next.
struct PrintLayouts
{
    frmPrint balancePage;
    frmPrintTransactionReport transactionPage;
    frmPrintIncomeExpenseReport incomeExpensePage;
    ChangeVideoResolution display;
};
