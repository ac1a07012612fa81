/*
 * Lists the income or expense names of the data grid, sorted by MoneyTables, in a list widget, and
 * reports which one is selected. open() clears and refills the list at each showing, so no earlier
 * pick survives. confirmPick() checks that a name is picked before the window builds the report,
 * and tells the user to pick one when none is.
 */
#include "reports/ui/NamePicker.h"

#include "platform/Prompter.h"
#include "reports/ui/ReportControls.h"
#include "shell/ui/CaptionFit.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Twips.h"

#include <QLabel>
#include <QListWidget>

using reportcontrols::makeText;

NamePicker::NamePicker(QWidget *parent) : ReportPanel(parent, "frmFilter", twips::rect(2520, 0, 6300, 5295))
{
    makeText(this, "Image3", QString(), twips::rect(0, 0, 4140, 5220));
    auto *title =
        makeText(this, "Label6", QStringLiteral("TRANSACTIONS PER SINGLE"), twips::rect(720, 240, 2415, 255));
    title->setAlignment(Qt::AlignCenter);
    captionfit::growCentred(title);
    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setGeometry(twips::rect(360, 1080, 3405, 3660));
    Lista->setStyleSheet(QStringLiteral("QListWidget { background-color: #c0ffff; color: #008000; }"));
    QFont listFont(QStringLiteral("Comic Sans MS"));
    listFont.setPointSizeF(8.25);
    Lista->setFont(listFont);
    makeShowAndClose(showfilter, "showfilter", QStringLiteral("Show"), twips::rect(5160, 240, 495, 255),
                     closefilter, "closefilter");
    connect(showfilter, &LinkLabel::clicked, this, &NamePicker::showClicked);
    connect(closefilter, &LinkLabel::clicked, this, &NamePicker::closeClicked);
}

void NamePicker::open(const List &dataGrid, EntryKind kind)
{
    Lista->clear();
    Lista->addItems(MoneyTables::sortedNames(dataGrid, kind));
    // The tool tip names the kind the list now holds.
    Lista->setToolTip(kind == EntryKind::Income ? QStringLiteral("Select INCOME transaction type")
                                                : QStringLiteral("Select EXPENSE transaction type"));
    show();
}

QString NamePicker::pickedName() const
{
    const QListWidgetItem *picked = Lista->currentItem();
    // A current item alone does not count as a pick: it can remain after its selection is cleared,
    // so an unselected current item gives an empty name.
    return picked && picked->isSelected() ? picked->text() : QString();
}

bool NamePicker::confirmPick()
{
    // The Show link loses its hover mark whether or not the pick passes.
    showfilter->setHovered(false);
    if (pickedName().isEmpty()) {
        Prompter::instance().show(QStringLiteral("Please select transaction type for this report."),
                                  Prompter::Icon::Information);
        return false;
    }
    return true;
}
