/*
 * Lays out the balance page as named labels: a bold, centred program name, a centred report
 * heading, and four rows that each pair a caption with an empty, opaque value label. setValues
 * finds the value labels by the names given in the row table, so a name changed in one place must
 * change in the other.
 */
#include "output/frmPrint.h"

frmPrint::frmPrint() : PrintLayout(QStringLiteral("frmPrint"), QSize(7815, 7035), Qt::white)
{
    PageLabel &title =
        addLabel(QStringLiteral("Label1"), QStringLiteral("PENVARA"), QRect(3480, 360, 2055, 495), 13.5);
    title.bold = true;
    title.alignment = Qt::AlignHCenter;
    addLabel(QStringLiteral("balancetitle"), QStringLiteral("BALANCE REPORT"), QRect(2880, 1200, 3015, 375),
             13.5)
        .alignment = Qt::AlignHCenter;
    // Each caption and its value label share the same top edge; the value label starts with no
    // text until setValues fills it.
    const struct
    {
        const char *caption;
        const char *captionName;
        QRect captionPlace;
        const char *valueName;
        QRect valuePlace;
    } rows[] = {
        {"Report Date:", "Label3", QRect(840, 2640, 1575, 255), "lblBalanceDate",
         QRect(2640, 2640, 3855, 255)},
        {"Report Income:", "Label4", QRect(720, 3960, 1815, 255), "lblBalanceIncome",
         QRect(2535, 3960, 3855, 255)},
        {"Report Expense:", "Label5", QRect(720, 5160, 2055, 255), "lblBalanceExpense",
         QRect(2640, 5160, 3855, 255)},
        {"Current Balance:", "Label6", QRect(720, 6480, 2055, 255), "lblCurrentBalance",
         QRect(2640, 6480, 3855, 255)},
    };
    for (const auto &r : rows) {
        addLabel(QLatin1String(r.captionName), QLatin1String(r.caption), r.captionPlace, 12);
        addLabel(QLatin1String(r.valueName), QString(), r.valuePlace, 12).opaque = true;
    }
}

// Each value replaces the caption of the label named in the constructor's table and stays there
// until the next call.
void frmPrint::setValues(const QString &date, const QString &income, const QString &expense,
                         const QString &balance)
{
    label(QStringLiteral("lblBalanceDate")).caption = date;
    label(QStringLiteral("lblBalanceIncome")).caption = income;
    label(QStringLiteral("lblBalanceExpense")).caption = expense;
    label(QStringLiteral("lblCurrentBalance")).caption = balance;
}
