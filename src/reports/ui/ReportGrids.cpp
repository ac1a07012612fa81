#include "reports/ui/ReportGrids.h"

#include "grid/List.h"
#include "grid/ui/ListControl.h"
#include "grid/ui/PictureBox.h"
#include "platform/Prompter.h"
#include "records/AmountText.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportLoad.h"
#include "reports/ReportTable.h"
#include "shell/DataGridLayout.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frmPassword.h"

#include <QEvent>
#include <QFontMetrics>

#include <array>
#include <optional>
#include <utility>

namespace {
// The report grid's date and amount columns, each with the column of the source it shows.
std::array<std::pair<int, int>, 4> fittedFrom(const std::vector<int> &from)
{
    return {{{1, from[0]}, {3, from[2]}, {4, from[3]}, {5, from[4]}}};
}
} // namespace

ReportGrids::ReportGrids(Penvara &app, QWidget *window) : QObject(window), m_app(app)
{
    List1 = new List(window);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new List(window);
    List2->setObjectName(QStringLiteral("List2"));
    List1View = new ListControl(window, List1);
    List1View->setObjectName(QStringLiteral("List1"));
    List1View->hide();
    List1View->lower(); // under the window's icons
    List1View->installEventFilter(this);
    connect(List1View, &ListControl::editorFocused, this, [this] { makeReportReadOnly(); });
}

const List *ReportGrids::dataGridAsSaved() const
{
    const List &data = m_app.dataGrid();
    return data.holdsFileOf(ProgramFolder::dataFile()) && DataGridLayout::signatureValid(data) ? &data : nullptr;
}

const List *ReportGrids::reportSource()
{
    if (const List *data = dataGridAsSaved()) return data;
    return loadDataFile() ? List2 : nullptr;
}

bool ReportGrids::loadDataFile()
{
    m_app.passwordWindow()->dressAsWaitBox();
    const std::optional<QString> failure = ReportLoad::load(*List2, ProgramFolder::dataFile());
    if (!failure) return true;
    Prompter::instance().show(*failure, Prompter::Icon::Critical);
    m_app.end();
    return false;
}

bool ReportGrids::fitDateColumn()
{
    if (List1->GetColumnHeader(1) != QLatin1String("Date")) return false;
    // The widest short date of the locale: every month's 28th, in a year of like digits.
    QStringList dates;
    for (int month = 1; month <= 12; ++month)
        dates << AmountText::fromDate(QDate(2028, month, 28));
    List1View->fitColumn(1, dates);
    return true;
}

void ReportGrids::fitColumns()
{
    if (!fitDateColumn()) return;
    // The dates, and Income, Expense and Balance: an amount cut short reads as another amount.
    List1View->fitColumns({1, 3, 4, 5});
}

void ReportGrids::fitColumns(const ReportTable &table)
{
    const std::vector<int> &from = table.sourceColumns;
    if (!table.source || from.size() < 5) {
        fitColumns();
        return;
    }
    if (!fitDateColumn()) return;
    // Measured once, on the first report after the data grid was loaded; the work grid is
    // measured at each load.
    List1View->fitColumnsFrom(*table.source, fittedFrom(from));
}

void ReportGrids::prepareAhead()
{
    // The work grid is loaded anew for every report: only the data grid keeps widths.
    const List *source = dataGridAsSaved();
    if (!source) return;
    const List &data = *source;
    // A report grid that has shown nothing yet takes the report of every row, hidden. The memory
    // a report of a million rows takes for the first time costs a page fault every 4 KiB, as
    // dear as building it; a report built later takes that memory over, as it does from the
    // report before it.
    if (List1->ListCount <= 1 && List1->ColumnCount <= 1 && !List1View->isVisible())
        ReportBuilder::fill(*List1, ReportBuilder::enteringOrder(data));
    List1View->measureColumnsFrom(data, fittedFrom(ReportBuilder::logColumns()));
}

void ReportGrids::makeReportReadOnly()
{
    for (int c = 1; c <= 6; ++c)
        List1->DisableEdit(c);
}

void ReportGrids::placeReportGrid(const QSize &outerTwips)
{
    const int width = twips::px(outerTwips.width() - 1400);
    const int height = twips::px(outerTwips.height() - 1200);
    // A size that would be negative is not applied: the grid keeps the one it had.
    if (width > 0 && height > 0)
        List1View->setGeometry(twips::px(1200), twips::px(480), width, height);
    else
        List1View->move(twips::px(1200), twips::px(480));
}

bool ReportGrids::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == List1View && event->type() == QEvent::FocusIn) makeReportReadOnly();
    return QObject::eventFilter(watched, event);
}
