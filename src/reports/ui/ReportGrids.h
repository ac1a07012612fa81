#pragma once

#include <QObject>

class List;
class ListControl;
class Penvara;
class QWidget;
struct ReportTable;

// The reports window's two grids: the report grid on the screen, which the user reads but never
// edits, and the hidden work grid the data file is loaded into.
class ReportGrids : public QObject
{
    Q_OBJECT

public:
    // Both grids stand on `window`, the report grid's view hidden until a report is shown.
    ReportGrids(Penvara &app, QWidget *window);

    List *List1 = nullptr;
    List *List2 = nullptr;
    ListControl *List1View = nullptr;

    // The data grid itself while it holds exactly what the data file would load as, and passes
    // the same check; else the file loaded and checked in the work grid. Null after a file that
    // fails the check, once the program has been ended after saying why.
    const List *reportSource();
    // A transaction report's date column as wide as the locale's widest short date, and its
    // date and amount columns as wide as their widest texts, where the report's widths are
    // narrower; its files keep the report's widths.
    void fitColumns();
    // The same for the report `table` just shown, which takes the widths of its source's whole
    // columns: wider than a part of them may need, never narrower. The data grid keeps them as
    // its cells change, so that nothing is measured again; the work grid, which holds the same
    // data, gives the same widths, so that a report is as wide whichever grid it was read from.
    void fitColumns(const ReportTable &table);
    // Readies the first report while the user has yet to pick one: measures the data grid's
    // columns as fitColumns(table) would, so that the report finds their widths kept, and gives a
    // report grid that has shown nothing yet its memory. Leaves a report grid on the screen as
    // it is.
    void prepareAhead();
    // The user reads reports; he never edits them.
    void makeReportReadOnly();
    // The report grid fills the window right of the icon strip and below the title; reckoned from
    // the window's outer size in twips.
    void placeReportGrid(const QSize &outerTwips);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The data grid while it holds exactly what the data file would load as, and passes the
    // same check; else null.
    const List *dataGridAsSaved() const;
    // The data file as saved, loaded into the work grid and checked; on a file that fails the
    // check the program ends after saying why, and false is returned.
    bool loadDataFile();
    // The date column as wide as the locale's widest date; false when the report has no dates.
    bool fitDateColumn();

    Penvara &m_app;
};
