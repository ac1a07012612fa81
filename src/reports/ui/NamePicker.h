#pragma once

#include "records/MoneyTables.h"
#include "reports/ui/ReportPanel.h"

class LinkLabel;
class List;
class QListWidget;

// The name picker of the single-name transaction report: the sorted names of the incomes or of
// the expenses, one of which the report lists the transactions of.
class NamePicker : public ReportPanel
{
    Q_OBJECT

public:
    explicit NamePicker(QWidget *parent);

    // The names of `kind` in `dataGrid` listed, none picked, and the panel shown.
    void open(const List &dataGrid, EntryKind kind);
    // The text of the list's selected item; empty while none is selected.
    QString pickedName() const;
    // "Show" pressed: true when a name is picked, else the user is told to pick one.
    bool confirmPick();

signals:
    // "Show": the window builds the report of the picked name.
    void showClicked();
    // "X": the window closes the panel back to the report menu.
    void closeClicked();

private:
    QListWidget *Lista = nullptr;
    LinkLabel *showfilter = nullptr;
    LinkLabel *closefilter = nullptr;
};
