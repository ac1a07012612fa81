#include "app/PenvaraProgram.h"
#include "charts/ui/frmGraph.h"
#include "charts/ui/frmGraphPrint.h"
#include "grid/List.h"
#include "grid/ui/ListControl.h"
#include "grid/ui/lblTxt.h"
#include "records/AmountText.h"
#include "records/ui/frmIncome.h"
#include "records/ui/frmTransactions.h"
#include "reports/ui/frmReports.h"
#include "shell/ProgramFolder.h"
#include "shell/SpreadsheetProbe.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/StackedCaption.h"
#include "shell/ui/frmBackup.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmPassword.h"
#include "shell/ui/frmSetPassword.h"
#include "shell/ui/frmWelcomeToOrvanta.h"
#include "support/DataGridFixture.h"
#include "support/RecordsProgram.h"
#include "support/WindowControls.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTextDocument>
#include <QtTest>

using windowcontrols::click;

namespace {
// A day whose number has two digits, in the locale's own short form.
const QDate LongDay(2026, 12, 13);
// A balance that fills the report's balance column.
const QString LongBalance = QStringLiteral("-12345.67");

QString describe(const QWidget *w)
{
    QStringList path;
    for (const QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                               : p->objectName());
    return path.join(QLatin1Char('/'));
}

// The part of `w` that its ancestors leave on the screen, in window coordinates.
QRect shownPart(const QWidget *w)
{
    const QWidget *window = w->window();
    QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return shown & window->rect();
}

// Where a label draws its text, in its own coordinates: the contents less margin and indent,
// the text laid out as the label lays it (lines, word wrap, alignment).
QRect labelTextRect(const QLabel *label)
{
    QRect area = label->contentsRect();
    const int m = label->margin();
    area.adjust(m, m, -m, -m);
    const QFontMetrics fm(label->font());
    int indent = label->indent();
    if (indent < 0) indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment align = label->alignment();
    if (align & Qt::AlignLeft) area.setLeft(area.left() + indent);
    if (align & Qt::AlignRight) area.setRight(area.right() - indent);
    if (align & Qt::AlignTop) area.setTop(area.top() + indent);
    if (align & Qt::AlignBottom) area.setBottom(area.bottom() - indent);

    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(label->text());
        if (label->wordWrap()) doc.setTextWidth(area.width());
        const QSizeF size(doc.idealWidth(), doc.size().height());
        return QStyle::alignedRect(Qt::LeftToRight, align, size.toSize(), area);
    }
    const int flags = int(align) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    return fm.boundingRect(area, flags, label->text());
}

struct TextPlace
{
    const QWidget *control;
    QRect area; // where the text may go, window coordinates
    QRect text; // where it goes
    QString fault = {};
};

// Where a text box draws its text, in its own coordinates, found through its own hit test: the
// caret steps past the first character half that character's width after the text's start.
int drawnTextStart(QLineEdit *box)
{
    const int half = QFontMetrics(box->font()).horizontalAdvance(box->text().left(1)) / 2;
    const int y = box->height() / 2;
    for (int x = -box->width(); x < 2 * box->width(); ++x)
        if (box->cursorPositionAt(QPoint(x, y)) >= 1) return x - half;
    return 2 * box->width();
}

// Whether the walk for overlaps goes into `w`: a panel or frame holds controls of the window,
// while a control's own parts (a combo box's field, the grid's pictures and editors, a scroll
// area's viewport) are laid out by the control.
bool holdsControls(const QWidget *w)
{
    for (const char *control : {"QAbstractButton", "QComboBox", "QAbstractSlider", "QAbstractSpinBox",
                                "QLineEdit", "QAbstractScrollArea", "QCalendarWidget", "QProgressBar",
                                "QMenuBar", "QLabel", "QTabBar", "ListControl", "ChartView"})
        if (w->inherits(control)) return false;
    return true;
}

// Where a label draws its words, in its own coordinates: each run of non-blank characters of a
// one-line, left-aligned plain caption on its own, else the whole text.
QList<QRect> wordRects(const QLabel *label)
{
    if (auto *caption = dynamic_cast<const StackedCaption *>(label)) {
        QList<QRect> parts;
        for (qsizetype i = 0; i < caption->parts().size(); ++i)
            parts << caption->partRect(i);
        return parts;
    }
    const QRect whole = labelTextRect(label);
    const QString text = label->text();
    if (label->wordWrap() || text.contains(QLatin1Char('\n')) || !(label->alignment() & Qt::AlignLeft) ||
        Qt::mightBeRichText(text))
        return {whole};
    const QFontMetrics fm(label->font());
    QList<QRect> out;
    static const QRegularExpression word(QStringLiteral("\\S+"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int x = whole.left() + fm.horizontalAdvance(text.left(m.capturedStart()));
        out << QRect(x, whole.top(), fm.horizontalAdvance(m.captured()), whole.height());
    }
    return out;
}

// Sibling controls that lie over one another where their parent shows them: both visible, their
// places meeting. A control on a panel that holds it is no overlap; nor are the pairs below,
// which the layout means.
class OverlapWalk
{
public:
    explicit OverlapWalk(const QWidget *window) : m_window(window) {}

    QStringList overlaps() const
    {
        QStringList out;
        walk(m_window, out);
        return out;
    }

private:
    // A picture with nothing to read or press: a background or a decoration.
    static bool isPicture(const QWidget *w)
    {
        const auto *label = qobject_cast<const QLabel *>(w);
        return label && label->text().isEmpty() && !qobject_cast<const IconLabel *>(w) &&
               !w->inherits("LinkLabel");
    }

    // `lower` lies under `upper` (the later sibling is drawn over the earlier), meeting in `common`.
    static bool meant(const QWidget *lower, const QWidget *upper, const QRect &common)
    {
        // A control standing on a picture beneath it: a label on the strip's or a panel's picture.
        if (isPicture(lower)) return true;
        // A caption whose place reaches under its neighbour while its words stay clear of it, or
        // of the neighbour's own text: a caption may leave blanks for the controls that stand in it.
        if (const auto *label = qobject_cast<const QLabel *>(lower)) {
            const auto *above = qobject_cast<const QLabel *>(upper);
            const QRect covered = above && !above->text().isEmpty()
                                      ? labelTextRect(above).translated(above->pos())
                                      : upper->geometry();
            bool clear = true;
            for (const QRect &word : wordRects(label))
                clear = clear && !word.translated(label->pos()).intersects(covered);
            if (clear) return true;
        }
        struct Pair
        {
            const char *lower; // objectName, or "*" for any sibling
            const char *upper;
            int thickness; // the widest the common part may be across, 0 for any
        };
        static const Pair pairs[] = {
            // The icon strip's design lets Help's picture reach 30 twips into Password's.
            {"HelpImage", "GPassword", 2},
            // The Online icon lies under the window's panels, which take its corner while open.
            {"ImageOnline", "*", 0},
            // The list view's links, at 240 twips and 255 high, and the delete icon reach one or
            // two pixels into the report grid's top edge at 480.
            {"List1", "lblSaveTransactionReport", 1},
            {"List1", "lblOpenTransactionFile", 1},
            {"List1", "LabelExcel", 1},
            {"List1", "lblPrinttransactionsreport", 1},
            {"List1", "lblCloseTransactionReport", 1},
            {"imgDeleteTransaction", "List1", 2},
            // The print options come over the list view.
            {"*", "frmPrintTransactionOptions", 0},
            // The charts window's "X" (255 twips high) reaches one pixel into the vertical bar at
            // 240.
            {"closefilter", "VScroll1", 1},
            // The chart's container is kept under every sibling and panned under the strip, the
            // chart choice and the bars.
            {"Picture1", "*", 0},
            // The font and keyboard-layout panels open over the setup window's task panel.
            {"SetupTasksPanel", "languageframe", 0},
            {"SetupTasksPanel", "frmkeyboard", 0},
            // The month calendar and its close button open over the panel that calls them.
            {"*", "MonthView1", 0},
            {"*", "MonthView1EXIT", 0},
            // The export's progress box comes over the report.
            {"*", "PleaseWait", 0},
            // The dressed wait box's picture covers the password window's own controls.
            {"*", "waitreportimage", 0},
            // The chart printing window's bars stand 15 twips into each other, and its control
            // frame reaches half the vertical bar's width over that bar.
            {"HScroll2", "chtscroll(0)", 1},
            {"chtscroll(0)", "chtscroll(1)", 1},
            {"Framecontrol", "VScroll1", 0},
            // The Online window's browser fills the window under its status picture and frame.
            {"WebBrowser1", "*", 0},
        };
        const int across = std::min(common.width(), common.height());
        auto named = [](const QWidget *w, const char *name) {
            return *name == '*' || w->objectName() == QLatin1String(name) ||
                   (w->objectName().isEmpty() && qstrcmp(w->metaObject()->className(), name) == 0);
        };
        for (const Pair &p : pairs) {
            const bool l = named(lower, p.lower);
            const bool u = named(upper, p.upper);
            if (l && u && (p.thickness == 0 || across <= p.thickness)) return true;
        }
        return false;
    }

    void walk(const QWidget *parent, QStringList &out) const
    {
        QList<const QWidget *> shown;
        for (const QObject *child : parent->children()) {
            const auto *w = qobject_cast<const QWidget *>(child);
            if (w && !w->isWindow() && w->isVisible()) shown << w;
        }
        const QRect room = parent->rect();
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                const QRect common = shown[i]->geometry() & shown[j]->geometry() & room;
                if (common.isEmpty() || meant(shown[i], shown[j], common)) continue;
                out << QStringLiteral("%1 and %2 meet at (%3,%4 %5x%6) [%7 under %8]")
                           .arg(describe(shown[i]), describe(shown[j]))
                           .arg(common.x())
                           .arg(common.y())
                           .arg(common.width())
                           .arg(common.height())
                           .arg(QString::fromLatin1(shown[i]->metaObject()->className()),
                                QString::fromLatin1(shown[j]->metaObject()->className()));
            }
        for (const QWidget *w : shown)
            if (holdsControls(w)) walk(w, out);
    }

    const QWidget *m_window;
};

class TextWalk
{
public:
    explicit TextWalk(const QWidget *window) : m_window(window) {}

    // Every text shown in the window that is not read whole where it stands.
    QStringList cuts()
    {
        QStringList out;
        const auto widgets = m_window->findChildren<QWidget *>();
        for (const QWidget *w : widgets) {
            if (!w->isVisible()) continue;
            for (const TextPlace &place : places(w)) {
                if (!place.fault.isEmpty())
                    out << QStringLiteral("%1 \"%2\": %3").arg(describe(w), textOf(w), place.fault);
                if (!place.area.contains(place.text))
                    out << QStringLiteral("%1 \"%2\": text %3 outside %4")
                               .arg(describe(w), textOf(w), rectText(place.text), rectText(place.area));
                for (const IconLabel *icon : shownIcons())
                    if (icon != w && icon->geometry()
                                         .translated(icon->parentWidget()->mapTo(m_window, QPoint()))
                                         .intersects(place.text))
                        out << QStringLiteral("%1 \"%2\": text %3 under the icon %4")
                                   .arg(describe(w), textOf(w), rectText(place.text), icon->objectName());
            }
        }
        return out;
    }

private:
    static QString rectText(const QRect &r)
    {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    static QString textOf(const QWidget *w)
    {
        if (auto *label = qobject_cast<const QLabel *>(w)) return label->text();
        if (auto *editor = qobject_cast<const lblTxt *>(w)) return editor->Text();
        if (auto *button = qobject_cast<const QAbstractButton *>(w)) return button->text();
        if (auto *calendar = qobject_cast<const QCalendarWidget *>(w)) {
            const auto *days = calendar->findChild<const QTableView *>();
            QStringList headings;
            for (int c = 0; days && c < days->model()->columnCount(); ++c)
                headings << days->model()->index(0, c).data().toString();
            return headings.join(QLatin1Char(' '));
        }
        if (auto *box = qobject_cast<const QGroupBox *>(w)) return box->title();
        return {};
    }

    // An icon counts where the user sees some of it: an opaque panel may hide all of it.
    QList<const IconLabel *> shownIcons()
    {
        if (m_iconsKnown) return m_icons;
        m_iconsKnown = true;
        for (const IconLabel *icon : m_window->findChildren<IconLabel *>()) {
            if (!icon->isVisible()) continue;
            const QRect r(icon->mapTo(m_window, QPoint()), icon->size());
            bool seen = false;
            for (int y = r.top(); y <= r.bottom() && !seen; y += 3)
                for (int x = r.left(); x <= r.right() && !seen; x += 3)
                    seen = m_window->childAt(QPoint(x, y)) == icon;
            if (seen) m_icons << icon;
        }
        return m_icons;
    }

    QList<TextPlace> places(const QWidget *w) const
    {
        const QPoint origin = w->mapTo(m_window, QPoint(0, 0));
        const QRect shown = shownPart(w);
        QList<TextPlace> out;
        if (auto *caption = dynamic_cast<const StackedCaption *>(w)) {
            for (qsizetype i = 0; i < caption->parts().size(); ++i) {
                const QRect text = caption->partRect(i);
                if (text.isEmpty())
                    out << TextPlace{w, shown, {}, QStringLiteral("part %1 has no row").arg(i + 1)};
                else
                    out << TextPlace{w, shown, text.translated(origin)};
            }
        } else if (auto *label = qobject_cast<const QLabel *>(w)) {
            if (label->text().isEmpty()) return out;
            const QRect text = labelTextRect(label);
            out << TextPlace{w, shown & QRect(origin, label->size()), text.translated(origin)};
        } else if (auto *calendar = qobject_cast<const QCalendarWidget *>(w)) {
            if (calendar->verticalHeaderFormat() != QCalendarWidget::NoVerticalHeader)
                out << TextPlace{w, shown, {}, QStringLiteral("shows week numbers")};
            // The weekday headings: the day view's first row, drawn by its delegate with a margin
            // on each side.
            const auto *days = calendar->findChild<const QTableView *>();
            if (!days || calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader)
                return out;
            const QAbstractItemModel *model = days->model();
            const int margin = days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1;
            const QPoint viewport = days->viewport()->mapTo(m_window, QPoint(0, 0));
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex heading = model->index(0, c);
                const QVariant font = model->data(heading, Qt::FontRole);
                const QFontMetrics fm(font.isValid() ? font.value<QFont>() : days->font());
                const QRect cell = days->visualRect(heading).translated(viewport);
                const int need = fm.horizontalAdvance(model->data(heading).toString()) + 2 * margin;
                out << TextPlace{w, shown & cell,
                                 QRect(cell.center().x() - need / 2, cell.top(), need, cell.height())};
            }
        } else if (auto *box = qobject_cast<const QGroupBox *>(w)) {
            if (box->title().isEmpty()) return out;
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            option.textAlignment = box->alignment();
            const QRect label =
                box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
            out << TextPlace{w, shown & QRect(origin, box->size()), label.translated(origin)};
        } else if (auto *button = qobject_cast<const QAbstractButton *>(w)) {
            if (button->text().isEmpty()) return out;
            // A push button's text needs its width and the style's margins; the other buttons say
            // what they need, box or arrow included.
            const QFontMetrics fm(button->font());
            const int need =
                qobject_cast<const QPushButton *>(w)
                    ? fm.horizontalAdvance(button->text()) +
                          2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                    : button->sizeHint().width();
            const QRect text(origin.x() + (button->width() - need) / 2, origin.y(), need, button->height());
            out << TextPlace{w, shown & QRect(origin, button->size()), text};
        } else if (auto *editor = qobject_cast<const lblTxt *>(w)) {
            // The cell editor lies over its cell and shows the text as the cell does: from the
            // cell's left edge, and whole where the cell's width holds it.
            QLineEdit *box = editor->textBox();
            if (box->text().isEmpty()) return out;
            // The hit test finds the start to a pixel either way.
            int start = box->mapTo(editor, QPoint(drawnTextStart(box), 0)).x();
            if (std::abs(start) <= 1) start = 0;
            const QRect text(origin.x() + start, origin.y(),
                             QFontMetrics(box->font()).horizontalAdvance(box->text()), editor->height());
            TextPlace place{w, shown, text, {}};
            if (start != 0)
                place.fault = QStringLiteral("drawn from x = %1, where its cell draws from 0").arg(start);
            out << place;
        }
        return out;
    }

    const QWidget *m_window;
    QList<const IconLabel *> m_icons;
    bool m_iconsKnown = false;
};
} // namespace

// Every window and panel as the user opens them, at 96 dpi with the desktop's default fonts: each
// label, link, button caption and cell editor shows its text whole inside its own place, and no
// icon stands over or under a text.
class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shellWindows();
    void setupWindow_data();
    void setupWindow();
    void transactionsWindow_data();
    void transactionsWindow();
    void reportsWindow_data();
    void reportsWindow();
    void reportRowEditors_data();
    void reportRowEditors();
    void backupWindow();
    void chartWindows();

private:
    void checkWindow(QWidget *window, const QString &state);

    std::unique_ptr<RecordsProgram> m_program;
};

void TestTextFit::initTestCase()
{
    // Looking for a spreadsheet application starts programs; no text here depends on it.
    SpreadsheetProbe::setCheck([] { return false; });
}

void TestTextFit::init()
{
    m_program = std::make_unique<RecordsProgram>();
    List &grid = m_program->dataGrid();
    datagrid::putIncome(grid, 1, QStringLiteral("Salary"), QStringLiteral("2000"));
    datagrid::putExpense(grid, 1, QStringLiteral("Rent"), QStringLiteral("14345.67"));
    datagrid::setTotals(grid, LongBalance, QStringLiteral("2000"), QStringLiteral("14345.67"));
    const QString day = AmountText::fromDate(LongDay);
    datagrid::putLog(grid, 1, day + QStringLiteral("|Salary|2000||2000|pay"));
    datagrid::putLog(grid, 2,
                     day + QStringLiteral("|Rent||14345.67|") + LongBalance + QStringLiteral("|flat"));
    m_program->save();
    m_program->clock.set(QDateTime(LongDay, QTime(10, 0)));
    // As at a start: the setup window and its font panel exist, no display font chosen.
    m_program->app().income();
}

void TestTextFit::cleanup()
{
    m_program.reset();
}

void TestTextFit::checkWindow(QWidget *window, const QString &state)
{
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList cuts = TextWalk(window).cuts() + OverlapWalk(window).overlaps();
    QVERIFY2(cuts.isEmpty(), qPrintable(QStringLiteral("%1, %2:\n  ").arg(window->objectName(), state) +
                                        cuts.join(QStringLiteral("\n  "))));
}

void TestTextFit::shellWindows()
{
    Penvara &app = m_program->app();
    app.mainWindow()->show();
    checkWindow(app.mainWindow(), QStringLiteral("shown"));
    frmPassword *password = app.passwordWindow();
    password->show();
    checkWindow(password, QStringLiteral("password"));
    password->dressAsWaitBox();
    checkWindow(password, QStringLiteral("wait box"));
    password->dressBack();
    password->hide();
    app.setPasswordWindow()->show();
    checkWindow(app.setPasswordWindow(), QStringLiteral("shown"));
    app.online()->show();
    checkWindow(app.online(), QStringLiteral("shown"));
}

void TestTextFit::setupWindow_data()
{
    QTest::addColumn<QByteArrayList>("links");
    QTest::addRow("tasks") << QByteArrayList{};
    QTest::addRow("incomes") << QByteArrayList{"createincome"};
    QTest::addRow("expenses") << QByteArrayList{"createexpense"};
    QTest::addRow("adjust") << QByteArrayList{"adjustbalance"};
    QTest::addRow("layouts") << QByteArrayList{"sellanguage"};
    QTest::addRow("fonts") << QByteArrayList{"sellanguage", "Languagesupport"};
}

void TestTextFit::setupWindow()
{
    QFETCH(QByteArrayList, links);
    frmIncome *setup = m_program->app().income();
    setup->show();
    for (const QByteArray &link : links)
        click(setup, link.constData());
    checkWindow(setup, QString::fromLatin1(links.join(' ')));
}

void TestTextFit::transactionsWindow_data()
{
    QTest::addColumn<QByteArrayList>("links");
    QTest::addRow("tasks") << QByteArrayList{};
    QTest::addRow("income") << QByteArrayList{"createincome"};
    QTest::addRow("expense") << QByteArrayList{"createexpense"};
    QTest::addRow("calendar") << QByteArrayList{"createincome", "lbldate"};
}

void TestTextFit::transactionsWindow()
{
    QFETCH(QByteArrayList, links);
    frmTransactions *transactions = m_program->app().transactions();
    transactions->show();
    for (const QByteArray &link : links)
        click(transactions, link.constData());
    checkWindow(transactions, QString::fromLatin1(links.join(' ')));
}

void TestTextFit::reportsWindow_data()
{
    QTest::addColumn<QByteArrayList>("links");
    QTest::addRow("menu") << QByteArrayList{};
    QTest::addRow("entering order") << QByteArrayList{"lbltransactions"};
    QTest::addRow("last on top") << QByteArrayList{"lbltransactionsfirstlast"};
    QTest::addRow("income ranking") << QByteArrayList{"lblIncomeReport"};
    // The print options come over the list view where a printer is found; else the list view stays.
    QTest::addRow("print options") << QByteArrayList{"lbltransactions", "lblPrinttransactionsreport"};
    QTest::addRow("balance") << QByteArrayList{"lblbalancereport"};
    QTest::addRow("picker") << QByteArrayList{"lbltransactionsper1income"};
    QTest::addRow("dates") << QByteArrayList{"lbltransactionsperdate"};
    QTest::addRow("calendar") << QByteArrayList{"lbltransactionsperdate", "lbldatefrom"};
}

void TestTextFit::reportsWindow()
{
    QFETCH(QByteArrayList, links);
    frmReports *reports = m_program->app().reports();
    reports->show();
    for (const QByteArray &link : links)
        click(reports, link.constData());
    checkWindow(reports, QString::fromLatin1(links.join(' ')));
}

void TestTextFit::reportRowEditors_data()
{
    QTest::addColumn<bool>("fontsSeen");
    QTest::addRow("as started") << false;
    // Looking at the fonts without choosing one changes nothing in the grids.
    QTest::addRow("fonts seen") << true;
}

void TestTextFit::reportRowEditors()
{
    QFETCH(bool, fontsSeen);
    if (fontsSeen) {
        frmIncome *setup = m_program->app().income();
        setup->show();
        for (const char *link : {"sellanguage", "Languagesupport", "closelanguage"})
            click(setup, link);
        setup->hide();
    }
    frmReports *reports = m_program->app().reports();
    reports->show();
    click(reports, "lbltransactions");
    // The user picks the row with the long balance: its editors show every cell whole.
    ListControl *grid = reports->List1View;
    const int rowTop = List::HeaderHeight + reports->List1->rowHeight();
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(grid->width() / 3, rowTop + 8));
    QCOMPARE(reports->List1->iSelected, 2);
    QCOMPARE(grid->editor(5)->Text(), LongBalance);
    QCOMPARE(grid->editor(1)->Text(), AmountText::fromDate(LongDay));
    QVERIFY(grid->editor(5)->isVisible());
    checkWindow(reports, QStringLiteral("row 2 selected"));
    // As the export shows it: over the report.
    QGroupBox *pleaseWait = windowcontrols::child<QGroupBox>(reports, "PleaseWait");
    pleaseWait->show();
    pleaseWait->raise();
    checkWindow(reports, QStringLiteral("export"));
}

void TestTextFit::backupWindow()
{
    frmBackup *backup = m_program->app().backup();
    backup->show();
    checkWindow(backup, QStringLiteral("shown"));
    // A restore of the data file itself, up to the backup's password.
    m_program->prompter.answer(Prompter::Answer::Yes);
    m_program->prompter.answerFile(ProgramFolder::dataFile());
    m_program->prompter.answer(Prompter::Answer::Yes);
    click(backup, "loadbackup");
    QVERIFY(backup->frmPassword->isVisible());
    checkWindow(backup, QStringLiteral("backup password"));
}

void TestTextFit::chartWindows()
{
    frmReports *reports = m_program->app().reports();
    reports->show();
    click(reports, "lblGraph");
    frmGraph *graph = m_program->app().graph();
    QVERIFY(graph->isVisible());
    checkWindow(graph, QStringLiteral("income chart"));
    // The chart choice shows each of its names whole, in the box and in its list.
    auto *chartName = graph->findChild<QComboBox *>(QStringLiteral("ChartName"));
    QVERIFY(chartName);
    // Every chart in every type: the 3-D types show the rotate buttons beside the choice.
    for (int i = 0; i < chartName->count(); ++i) {
        chartName->setCurrentIndex(i);
        emit chartName->activated(i);
        for (const char *type : {"twoDBar", "treeDBar", "treeDstep", "twoDPie"}) {
            graph->menuItem(QString::fromLatin1(type))->trigger();
            checkWindow(graph, chartName->itemText(i) + QLatin1Char(' ') + QLatin1String(type));
            if (QTest::currentTestFailed()) return;
            // The user opens the list with a click on the box's arrow.
            const QRect box = chartName->geometry();
            QCOMPARE(graph->client()->childAt(QPoint(box.right() - 3, box.center().y())), chartName);
        }
    }
    // A line edit keeps two pixels free on each side of its text.
    const int room = chartName->lineEdit()->contentsRect().width() - 4;
    for (int i = 0; i < chartName->count(); ++i)
        QVERIFY2(chartName->fontMetrics().horizontalAdvance(chartName->itemText(i)) <= room,
                 qPrintable(chartName->itemText(i)));
    click(graph, "PrintPage");
    frmGraphPrint *print = graph->printWindow();
    QVERIFY(print);
    checkWindow(print, QStringLiteral("print preview"));
}

QTEST_MAIN(TestTextFit)
#include "test_text_fit.moc"
