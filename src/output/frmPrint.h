#pragma once

#include "output/PrintLayout.h"

// The printed balance page: the report date and the three totals under the program's name.
// It keeps the last values copied into it.
class frmPrint : public PrintLayout
{
public:
    frmPrint();

    void setValues(const QString &date, const QString &income, const QString &expense,
                   const QString &balance);
};
