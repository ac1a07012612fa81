#pragma once

#include "output/PrintLayout.h"

// The printed balance page: the report date and the three totals under the program's name.
// One instance for the run; it keeps the last values copied into it.
class frmPrint : public PrintLayout
{
public:
    frmPrint();

    static frmPrint &instance();

    void setValues(const QString &date, const QString &income, const QString &expense,
                   const QString &balance);
};
