/*
 * Checks the grid control's view: each test builds a window holding a ListControl over its List,
 * drives it through direct List calls, sent mouse events and key clicks, and checks the parts'
 * geometry, colours, focus, undo log and the pixels of a grabbed image. Fixture fills every cell
 * with a text naming its row and column, clears the undo log, then shows and activates the window
 * so that focus and keys land where a user's would. The expected numbers count with a grid area
 * 200 px high, a 20 px header and rows 16 px apart; for example, 200 - 13 * 16 is the scroll that
 * puts row 13 on the bottom.
 */
#include "grid/GridColors.h"
#include "grid/List.h"
#include "grid/ui/ListControl.h"
#include "grid/ui/PictureBox.h"
#include "grid/ui/cmdButton.h"
#include "grid/ui/lblTxt.h"
#include "support/EditorRow.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A shown, active window holding one grid control; the grid area is 200 px high.
struct Fixture
{
    // Owns the control as its Qt child, so both go when the fixture goes.
    QWidget window;
    // Made with the window as parent; the pointer stays good for the fixture's life.
    ListControl *grid = nullptr;
    // The List the control shows, taken from it; the fixture never deletes it.
    List *list = nullptr;

    // One width per column. The default 336 x 236 window leaves the 200 px grid area the tests
    // count with; rows of 1 or less leave the single row a new list has.
    explicit Fixture(qint32 rows = 3, QList<int> widths = {100}, int width = 336, int height = 236)
    {
        window.resize(width, height);
        grid = new ListControl(&window);
        // The control fills the window, so control and window coordinates agree, which click()
        // relies on.
        grid->setGeometry(0, 0, width, height);
        list = grid->list();
        // A new list already has one column (see newControlHasItsPartsAndColours), so the first
        // width sets it and only the further widths add columns; an empty widths list gives column
        // 1 the value 0 from value().
        list->LetWidthColumn(1, widths.value(0));
        for (int i = 1; i < widths.size(); ++i)
            list->AddColumn(0, widths[i]);
        // A new list also has one row, so only rows - 1 are added: Fixture(3) adds 2.
        if (rows > 1) list->AddMoreThanOneRow(rows - 1);
        // Each cell reads "r<row>c<column>", e.g. "r2c1"; tests compare editor texts and moved
        // rows against these.
        for (qint32 r = 1; r <= rows; ++r)
            for (int c = 1; c <= widths.size(); ++c)
                list->ChangeItem(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        // The fill above may be journaled; clearing here lets each test count undo entries from 0.
        list->ClearUndoRedo();
        // Shown and made active so focusWidget() and key clicks reach the editors; a timeout only
        // warns, and focus checks would then fail.
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window)) qWarning("window not active");
    }

    // Searches every level below the control by object name; null when no child of that type and
    // name exists.
    template <typename T> T *part(const QString &name) const { return grid->findChild<T *>(name); }
    lblTxt *editor(int k) const { return grid->editor(k); }
    // Column 1 starts right after the row-number strip, so x positions in control coordinates add
    // this width.
    int strip() const { return list->rowNumberWidth(); }
    // Grabs the whole control anew on every call, so it reads what would be painted now, in
    // control coordinates.
    QColor pixel(int x, int y) const { return grid->grab().toImage().pixelColor(x, y); }
    // Sends straight to target, bypassing the window's routing; pos is in target's coordinates and
    // the global point is mapped from it.
    void mouse(QWidget *target, QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::LeftButton) const
    {
        // Buttons still held after the event: none on release, the button otherwise, so a move
        // keeps it held as in a drag while naming no button as its cause.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, pos, target->mapToGlobal(pos),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        // Delivered at once, so the caller can check results on the next line.
        QApplication::sendEvent(target, &event);
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        // Goes to whatever holds focus now, so after SelectItem puts focus in an editor the key
        // lands there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
    }
    // A click as the user makes it: through the window, to whatever part lies under the point
    // (control coordinates; the control fills the window).
    void click(QPoint at, bool twice = false)
    {
        // Unlike mouse(), this goes through the window so Qt delivers it to the part under the
        // point, as a real click would.
        if (twice)
            QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // A snapshot of every text, row by row, joined with '|'; tests compare it before and after an
    // undo.
    QString cells() const
    {
        QStringList texts;
        for (qint32 r = 1; r <= list->ListCount; ++r)
            for (int c = 1; c <= list->ColumnCount; ++c)
                texts << list->GetItem(r, c);
        return texts.join(QLatin1Char('|'));
    }
};

// Turns a colour value in the form the List's colour fields hold into a QColor, so grabbed pixels
// can be compared with those values.
QColor rgb(qint32 bgr)
{
    return gridcolors::toQColor(bgr);
}

} // namespace

// Each slot builds its own fixture or window, so no state passes from one test to the next.
class TestGridView : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each private slot as a test and pairs a slot ending in _data with the test of
    // the same name, once per data row.
    void newControlHasItsPartsAndColours();
    void gridAndControlGoInEitherOrder_data();
    void gridAndControlGoInEitherOrder();
    void pixelsOfTheParts();
    void onlyVisibleRowsAreDrawn();
    void doNotRenderLeavesPicturesAlone();
    void rowNumberStripFollowsTheDigits();
    void selectingLaysTheEditorStrip();
    void activeColumnTintMoves();
    void selectingBeyondTheRowsEndsEditing();
    void otherButtonOnlyMovesTheFocus();
    void typingJournalsOneVisit();
    void visitEndingWithTheSameTextLeavesNoEntry();
    void textWithBarIsJournaledWhole();
    void insertKeysAddRows();
    void insertIsOneUndoStep_data();
    void insertIsOneUndoStep();
    void longCellIsShownWhole();
    void editorRowReadsAsItsPictures_data();
    void editorRowReadsAsItsPictures();
    void fittedColumnKeepsItsTextClear_data();
    void fittedColumnKeepsItsTextClear();
    void editorsTakeTheDisplayFontPushedDown();
    void fittedColumnHoldsTheEditorsWiderFace_data();
    void fittedColumnHoldsTheEditorsWiderFace();
    void ctrlDeleteOnTheLastRowNeverScrollsPastTheEnd();
    void downOntoAPartlyHiddenRowScrolls();
    void rightAtTheEndOfARowWraps();
    void enterAtTheControlRaisesKeyDown();
    void pressSelectsRowAndColumn();
    void splitterDragSetsTheWidth();
    void doubleClickOnAnEdgeAppliesTheWidthOnce();
    void cornerAboveTheBarGrabsNoEdge();
    void barsAndCornersNeverChangeTheSelection();
    void rowNumberStripNeverStartsADrag();
    void trackPressCentresTheThumb();
    void arrowPressScrollsAndRepeats();
    void resizeKeepsTheLastRowAtTheBottom();
    void disabledColumnTakesNoInput();
    void textWidthIsTheLaidOutWidth_data();
    void textWidthIsTheLaidOutWidth();
};

void TestGridView::newControlHasItsPartsAndColours()
{
    Fixture f(1);
    // Every part must be found by name with the right type; QVERIFY2 names the one missing.
    for (const char *name :
         {"picOzadje", "StolpecHide", "Stolpec_0", "Stolpec_1", "PicSpl", "picCnt", "PicEdit", "Cnt",
          "PicScrH", "shpDolLevo", "PicScrV", "picTop", "picHeader", "picTopL", "PicTopD", "PicKot"})
        QVERIFY2(f.part<PictureBox>(QString::fromLatin1(name)), name);
    for (const char *name : {"btnGor", "btnDol", "btnLevo", "btnDesno", "DrsnikV", "DrsnikH"})
        QVERIFY2(f.part<cmdButton>(QString::fromLatin1(name)), name);
    for (const char *name : {"lblEdit", "lblHeader_0", "lblHeader_1", "BtnImg_0", "BtnImg_3", "ico_7"})
        QVERIFY2(f.part<QLabel>(QString::fromLatin1(name)), name);
    QVERIFY(f.part<lblTxt>("lblTxt_0") && f.part<lblTxt>("lblTxt_1"));
    QVERIFY(f.part<QTimer>("tmrScroll"));

    // The default colours, in the form the rgb() helper converts for pixel checks.
    QCOMPARE(f.list->BorderColor, 0xE3C1AA);
    QCOMPARE(f.list->SelectedColor, 0xF1E1D5);
    QCOMPARE(f.list->ScrollForeColor, 0xD4D4D4);
    QCOMPARE(f.list->ScrollBackColor, 0xF1F1F1);
    QCOMPARE(f.list->HeaderBorderColor, 0xA2A2A2);
    QCOMPARE(f.list->HeaderBackColor, 0xD4D4D4);
    QCOMPARE(f.list->SelectedRowColor, 0xFBF7C5);

    // A bare control, apart from the fixture whose setup changes widths, rows and the undo log:
    // this is the state a new list starts in.
    ListControl fresh;
    QCOMPARE(fresh.list()->ColumnCount, 1);
    QCOMPARE(fresh.list()->ListCount, 1);
    QCOMPARE(fresh.list()->iSelected, 0);
    QCOMPARE(fresh.list()->scrollTop(), 0);
    QCOMPARE(fresh.list()->UndoLogCount(), 0);
    QCOMPARE(fresh.columnPicture(1)->geometry().x(), 0);
    QCOMPARE(fresh.columnPicture(1)->width(), 100);
}

void TestGridView::pixelsOfTheParts()
{
    Fixture f(3, {100, 60});
    // Every x adds the strip width; y 0 to 19 is the header and row 1 starts at y 20. For instance
    // wn + 100 is the gap after the 100 px column 1, and y 20 + 60 = 80 lies below row 3, which
    // ends at 20 + 3 * 16 = 68.
    const int wn = f.strip();
    QCOMPARE(f.pixel(wn + 50, 19), rgb(0xA2A2A2));       // header strip's bottom line
    QCOMPARE(f.pixel(wn + 100, 1), rgb(0xA2A2A2));       // header separator on column 1's gap
    QCOMPARE(f.pixel(wn + 1, 1), rgb(0xD4D4D4));         // header background
    QCOMPARE(f.pixel(wn + 50, 28), rgb(0xFFFFC0));       // a cell's background, away from its text
    QCOMPARE(f.pixel(wn + 95, 36), rgb(0xE3C1AA));       // the rule below row 1
    QCOMPARE(f.pixel(wn + 100, 28), rgb(0xE3C1AA));      // the gap after column 1
    QCOMPARE(f.pixel(wn + 100, 20 + 60), rgb(0xFFFFC0)); // below the last row: no lines
    QCOMPARE(f.pixel(wn + 250, 20 + 60), rgb(0xFFFFC0)); // right of the last column
    QCOMPARE(f.pixel(wn - 1, 28), rgb(0xE3C1AA));        // the row-number strip's edge
    QCOMPARE(f.pixel(wn - 2, 30), rgb(0xF1E1D5));        // its background
    QCOMPARE(f.pixel(336 - 8, 120), rgb(0xF1F1F1));      // the vertical track, no thumb
    QCOMPARE(f.pixel(336 - 8, 236 - 8), rgb(0xD4D4D4));  // the corner box
    QCOMPARE(f.pixel(wn - 1, 236 - 10), rgb(0xA2A2A2));  // shpDolLevo's right line
}

void TestGridView::onlyVisibleRowsAreDrawn()
{
    // 65000 rows, yet the column picture holds only the rows around the visible area.
    Fixture f(65000, {100});
    PictureBox *column = f.grid->columnPicture(1);
    // Rows 0 to 14: 15 rules and the texts of rows 1 to 14 (row 0 holds none).
    QCOMPARE(column->drawnItems(), 29);
    QCOMPARE(column->geometry().top(), -16);
    QCOMPARE(column->height(), 216);
    // Scrolls 40000 rows down; the redraw then counts 15 rules and 15 texts, 30 in all, since no
    // row 0 without text is in view any more.
    f.list->setScrollTop(-16 * 40000);
    f.grid->renderColumn(-1);
    QCOMPARE(column->drawnItems(), 30);
    QVERIFY(f.part<PictureBox>("StolpecHide")->isHidden());
}

void TestGridView::doNotRenderLeavesPicturesAlone()
{
    Fixture f(100);
    PictureBox *column = f.grid->columnPicture(1);
    const QRect before = column->geometry();
    // While DoNotRender is set the picture keeps its place even though the scroll changed;
    // clearing it and rendering again places it.
    f.list->DoNotRender = true;
    // A row and a half scrolled: 24 / 16 = 1.5.
    f.list->setScrollTop(-24);
    f.list->RenderColumn(-1);
    QCOMPARE(column->geometry(), before);
    f.list->DoNotRender = false;
    f.list->RenderColumn(-1);
    QCOMPARE(column->geometry().top(), -8); // first = 2 (1.5 rounds to 2)
}

void TestGridView::rowNumberStripFollowsTheDigits()
{
    Fixture f(9);
    const int nine = f.strip();
    const int underscore =
        QFontMetrics(f.part<PictureBox>("picCnt")->font()).horizontalAdvance(QLatin1Char('_'));
    // One digit for 9 rows: the strip is one '_' advance plus 3 px.
    QCOMPARE(nine, underscore + 3);
    f.list->AddRow();
    // Row 10 brings a second digit: the strip widens by one '_' advance plus 1 px, i.e. 2 advances
    // + 4 px in all.
    QCOMPARE(f.strip(), nine + underscore + 1);
    // The parts beside the strip move or resize with it.
    QCOMPARE(f.part<PictureBox>("picOzadje")->x(), f.strip());
    QCOMPARE(f.part<cmdButton>("btnLevo")->x(), f.strip());
    QCOMPARE(f.part<PictureBox>("picTopL")->width(), f.strip());
    // Back to 9 rows, back to one digit and the first width.
    f.list->RemoveItem(10);
    QCOMPARE(f.strip(), nine);
}

void TestGridView::selectingLaysTheEditorStrip()
{
    Fixture f(5, {100, 60, 80});
    // With no column argument the row is selected but no editor takes focus, as checked below.
    f.list->SelectItem(1, 1);
    QCOMPARE(f.list->iSelected, 1);
    for (int c = 1; c <= 3; ++c) {
        lblTxt *ed = f.editor(c);
        QVERIFY(ed->isVisible());
        // y 21 is the header's 20 px plus one; the height 15 is one less than the 16 px row pitch.
        QCOMPARE(ed->y(), 21);
        QCOMPARE(ed->height(), 15);
        QCOMPARE(ed->x(), f.list->columnLeft(c) + f.strip());
        QCOMPARE(ed->width(), f.list->GetWidthColumn(c));
        QCOMPARE(ed->Text(), QStringLiteral("r1c%1").arg(c));
        // Editors show the selected row's colour while the column pictures keep the cell
        // background.
        QCOMPARE(ed->backColor(), 0xFBF7C5);
        QCOMPARE(f.grid->columnPicture(c)->backColor(), 0xFFFFC0);
    }
    QVERIFY(!f.editor(1)->textBox()->hasFocus());
    auto *marker = f.part<PictureBox>("PicEdit");
    QVERIFY(marker->isVisible());
    QCOMPARE(marker->y(), 0);
    QCOMPARE(marker->height(), 17);
    // lblEdit shows the selected row's number.
    QCOMPARE(f.part<QLabel>("lblEdit")->text(), QStringLiteral("1"));
}

void TestGridView::activeColumnTintMoves()
{
    Fixture f(6, {100, 60, 80});
    // The third argument names the column to edit: its editor gets focus and SelectedColor, and
    // its picture takes the row tint.
    f.list->SelectItem(5, 1, 2);
    QVERIFY(f.editor(2)->textBox()->hasFocus());
    QCOMPARE(f.list->editColumn(), 2);
    QCOMPARE(f.editor(2)->backColor(), 0xF1E1D5);
    QCOMPARE(f.grid->columnPicture(2)->backColor(), 0xFBF7C5);
    // Moving to column 3 moves the tint; column 2 returns to the cell background.
    f.list->SelectItem(5, 1, 3);
    QVERIFY(f.editor(1)->isVisible());
    QCOMPARE(f.grid->columnPicture(2)->backColor(), 0xFFFFC0);
    QCOMPARE(f.grid->columnPicture(3)->backColor(), 0xFBF7C5);
    QCOMPARE(f.grid->columnPicture(1)->backColor(), 0xFFFFC0);
    // The tint shows in the column, away from the strip.
    QCOMPARE(f.pixel(f.strip() + f.list->columnLeft(3) + 70, 20 + 8), rgb(0xFBF7C5));
}

void TestGridView::selectingBeyondTheRowsEndsEditing()
{
    Fixture f(6, {100, 60});
    f.list->SelectItem(4, 1, 2);
    // Past the last row: editors and PicEdit hide, the tint goes, and iSelected keeps the last row
    // selected.
    f.list->SelectItem(f.list->ListCount + 1, 1, 1);
    QVERIFY(f.editor(1)->isHidden());
    QVERIFY(f.part<PictureBox>("PicEdit")->isHidden());
    QCOMPARE(f.grid->columnPicture(2)->backColor(), 0xFFFFC0);
    QCOMPARE(f.list->iSelected, 4);
}

void TestGridView::otherButtonOnlyMovesTheFocus()
{
    Fixture f(6);
    // A second argument of 2 instead of 1: nothing is selected and focus only moves to PicScrV.
    f.list->SelectItem(3, 2, 1);
    QCOMPARE(f.list->iSelected, 0);
    QVERIFY(f.editor(1)->isHidden());
    QCOMPARE(QApplication::focusWidget(), f.part<QWidget>("PicScrV"));
}

void TestGridView::typingJournalsOneVisit()
{
    Fixture f(4, {100, 60, 80});
    // The cell is emptied and the log cleared, so the visit starts from an empty text.
    f.list->ChangeItem(2, 3, QString());
    f.list->ClearUndoRedo();
    f.list->SelectItem(2, 1, 3);
    f.key(Qt::Key_A);
    QCOMPARE(f.list->GetItem(2, 3), QStringLiteral("a"));
    f.key(Qt::Key_B);
    QCOMPARE(f.list->GetItem(2, 3), QStringLiteral("ab"));
    // Keystrokes change the cell at once but write nothing to the log while the visit lasts.
    QCOMPARE(f.list->UndoLogCount(), 0);
    f.list->SelectItem(1, 1, 1);
    // Leaving the cell writes one entry for the whole visit.
    QCOMPARE(f.list->UndoLogCount(), 1);
    // Names row 2 and column 3 and ends with the text before the visit, empty here.
    QCOMPARE(f.list->UndoLogEntry(1), QStringLiteral("#SETTXT#2|3|"));
    QCOMPARE(f.list->RedoLogCount(), 0);
    // Undo brings back that earlier, empty text.
    QVERIFY(f.list->undo());
    QCOMPARE(f.list->GetItem(2, 3), QString());
}

void TestGridView::visitEndingWithTheSameTextLeavesNoEntry()
{
    Fixture f(4, {100, 60});
    f.list->SelectItem(2, 1, 2);
    f.key(Qt::Key_End);
    f.key(Qt::Key_X);
    // End, x and Backspace leave the text as it was: the entry depends on the text at leaving
    // against the text at arrival, not on the keys pressed.
    f.key(Qt::Key_Backspace);
    f.list->SelectItem(1, 1, 1);
    QCOMPARE(f.list->UndoLogCount(), 0);
}

void TestGridView::textWithBarIsJournaledWhole()
{
    Fixture f(4, {100, 60});
    f.list->ChangeItem(2, 2, QStringLiteral("a|b"));
    f.list->ClearUndoRedo();
    f.list->SelectItem(2, 1, 2);
    f.list->SelectItem(1, 1, 1);
    QCOMPARE(f.list->UndoLogCount(), 0); // an unchanged visit, bar or not
    f.list->SelectItem(2, 1, 2);
    f.key(Qt::Key_End);
    f.key(Qt::Key_C);
    f.list->SelectItem(1, 1, 1);
    // One entry for the changed visit; undo restores "a|b" whole, though entries separate their
    // fields with bars.
    QCOMPARE(f.list->UndoLogCount(), 1);
    QVERIFY(f.list->undo());
    QCOMPARE(f.list->GetItem(2, 2), QStringLiteral("a|b"));
}

void TestGridView::insertKeysAddRows()
{
    Fixture f(5, {100, 60});
    f.list->SelectItem(5, 1, 1);
    // Shift+Insert on the last row appends row 6, selects it and puts focus in its first editor.
    f.key(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(f.list->ListCount, 6);
    QCOMPARE(f.list->iSelected, 6);
    QCOMPARE(f.list->GetItem(6, 1), QString());
    QVERIFY(f.editor(1)->textBox()->hasFocus());

    f.list->SelectItem(4, 1, 2);
    // Ctrl+Insert on row 4 inserts an empty row there, pushing the old row 4 down to 5; the
    // selection stays on row 4.
    f.key(Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(f.list->ListCount, 7);
    QCOMPARE(f.list->iSelected, 4);
    QCOMPARE(f.list->GetItem(4, 1), QString());
    QCOMPARE(f.list->GetItem(5, 1), QStringLiteral("r4c1"));
    // 20 + 3 * 16 + 1 = 69: the editors sit at the top of row 4.
    QCOMPARE(f.editor(1)->y(), 20 + 3 * 16 + 1);
}

void TestGridView::insertIsOneUndoStep_data()
{
    // Stored as int because addColumn takes a plain type; converted back when the key is sent.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("typed");
    QTest::newRow("ctrl+insert") << int(Qt::ControlModifier) << false;
    QTest::newRow("ctrl+insert after typing") << int(Qt::ControlModifier) << true;
    QTest::newRow("insert after typing") << int(Qt::NoModifier) << true;
}

void TestGridView::insertIsOneUndoStep()
{
    QFETCH(int, modifiers);
    QFETCH(bool, typed);
    Fixture f(5, {100, 60});
    f.list->SelectItem(4, 1, 2);
    if (typed) {
        f.key(Qt::Key_End);
        f.key(Qt::Key_X);
    }
    // Taken after typing, so the typed x is in it; one undo must bring back exactly this.
    const QString before = f.cells();
    f.key(Qt::Key_Insert, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.list->ListCount, 6);
    QCOMPARE(f.list->UndoLogCount(), typed ? 2 : 1); // the visit lies under the insert
    // One undo removes the inserted row and leaves the typed visit in place.
    QVERIFY(f.list->undo());
    QCOMPARE(f.cells(), before);
}

void TestGridView::longCellIsShownWhole()
{
    Fixture f(3);
    // 40000 characters, longer than the editor lets the user type.
    const QString longText(40000, QLatin1Char('w'));
    f.list->ChangeItem(2, 1, longText);
    f.list->ClearUndoRedo();
    f.list->SelectItem(2, 1, 1);
    // The editor shows the stored text whole, not cut to its typing limit.
    QCOMPARE(f.editor(1)->Text().size(), longText.size());
    QCOMPARE(f.list->GetItem(2, 1), longText);
    // Typed input is still held to the editor's limit.
    f.key(Qt::Key_End);
    f.key(Qt::Key_Z);
    QCOMPARE(f.list->GetItem(2, 1), longText);
    f.list->SelectItem(1, 1, 1);
    // The refused key changed nothing, so leaving writes no entry.
    QCOMPARE(f.list->UndoLogCount(), 0);
}

void TestGridView::editorRowReadsAsItsPictures_data()
{
    QTest::addColumn<QString>("text");
    // A width of 0 makes the column start 10 px wide and be fitted to its text.
    QTest::addColumn<int>("width"); // 0: fitted to the text
    QTest::addColumn<int>("active");
    QTest::addColumn<bool>("fitLater"); // the column is fitted after the row is shown
    const QString balance = QStringLiteral("72471248.95");
    const QString note = QStringLiteral("shared with the neighbours");
    QTest::newRow("amount in a fitted column") << balance << 0 << 0 << false;
    QTest::newRow("amount in a fitted column, active") << balance << 0 << 1 << false;
    QTest::newRow("amount in a column fitted later") << balance << 0 << 0 << true;
    QTest::newRow("date in a fitted column") << QStringLiteral("12/10/2026") << 0 << 0 << false;
    QTest::newRow("note wider than its column") << note << 60 << 0 << false;
    QTest::newRow("note wider than its column, active") << note << 60 << 1 << false;
}

// The row under the editors reads as the rows drawn around it: each text from its first
// character, in the pixels its column would draw, also after another row's text was shown from
// its end.
void TestGridView::editorRowReadsAsItsPictures()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, active);
    QFETCH(bool, fitLater);
    // Column 1 starts at 10 px when it is to be fitted, so the fit has to widen it.
    Fixture f(3, {width > 0 ? width : 10, 60});
    for (qint32 r = 1; r <= 3; ++r) {
        f.list->ChangeItem(r, 1, text);
        f.list->ChangeItem(r, 2, QStringLiteral("Coffee"));
    }
    // Fitted before row 3 gets its doubled text, so row 3 is wider than the fitted column.
    if (width == 0 && !fitLater) f.grid->fitColumns({1});
    // Row 3's longer text, shown from its end by the End key, must not leave the editors reading
    // from the end on row 1.
    f.list->ChangeItem(3, 1, text + text);
    f.list->SelectItem(3, 1, 1);
    f.key(Qt::Key_End);
    // The third argument picks the active column; 0 leaves no column active.
    f.list->SelectItem(1, 1, active);
    if (fitLater) f.grid->fitColumns({1});
    // An empty string means the editors read as the pictures; otherwise it describes where they
    // differ.
    QCOMPARE(editorrow::mismatch(*f.grid), QString());
}

void TestGridView::fittedColumnKeepsItsTextClear_data()
{
    QTest::addColumn<QString>("fit");
    QTest::newRow("to its cells") << QStringLiteral("cells");
    QTest::newRow("to texts it may hold") << QStringLiteral("texts");
    QTest::newRow("to another grid's cells") << QStringLiteral("source");
}

// A column fitted to its widest text shows it as clear of the line after the column as the text
// of the next column stands clear of the line before it, and a few pixels at the least.
void TestGridView::fittedColumnKeepsItsTextClear()
{
    QFETCH(QString, fit);
    const QString date = QStringLiteral("12/14/2026");
    // Both columns start at 10 px and hold the same date, so both fit to the same text and their
    // margins can be compared.
    Fixture f(2, {10, 10});
    for (const int c : {1, 2})
        f.list->ChangeItem(1, c, date);
    // A separate grid holding the date, for the fit taken from another grid.
    List source;
    source.ChangeItem(1, 1, date);
    for (const int c : {1, 2}) {
        if (fit == QLatin1String("cells"))
            f.grid->fitColumns({c});
        else if (fit == QLatin1String("texts"))
            f.grid->fitColumn(c, {date});
        else
            f.grid->fitColumnsFrom(source, {{c, 1}});
    }
    // One grab serves every measure below.
    const QImage image = f.grid->grab().toImage();
    const QColor back = rgb(gridcolors::ControlBack);
    // The first and last pixel column of row 1 that the date inks, in a column's picture.
    const auto ink = [&](int c) {
        const PictureBox *pic = f.grid->columnPicture(c);
        const QPoint origin = pic->mapTo(f.grid, QPoint(0, 0));
        const int top = List::HeaderHeight + 2;
        int first = -1, last = -1;
        for (int x = 0; x < pic->width(); ++x)
            for (int y = top; y < top + f.list->rowHeight() - 3; ++y)
                if (image.pixelColor(origin.x() + x, y) != back) {
                    if (first < 0) first = x;
                    last = x;
                }
        return std::pair{first, last};
    };
    const auto [start, end] = ink(1);
    // Pixels between the last inked column and the picture's right edge.
    const int after = f.grid->columnPicture(1)->width() - 1 - end;
    QVERIFY(start >= 0);
    // The gap after column 1's text must be at least 2 px and at least the gap before column 2's
    // text: with 3 px before, 3 px after is needed.
    QVERIFY2(after >= 2 && after >= ink(2).first,
             qPrintable(QStringLiteral("%1 px after the text, %2 before the next column's")
                            .arg(after)
                            .arg(ink(2).first)));
}

void TestGridView::editorsTakeTheDisplayFontPushedDown()
{
    Fixture f(3, {100, 60});
    const QString own = f.editor(1)->textBox()->font().family();
    f.grid->setEditorFont(QStringLiteral("DejaVu Serif"));
    for (int k : {1, 2})
        QCOMPARE(f.editor(k)->textBox()->font().family(), QStringLiteral("DejaVu Serif"));
    // An editor made later, for a new column, takes it too.
    f.list->AddColumn(0, 50);
    QCOMPARE(f.editor(3)->textBox()->font().family(), QStringLiteral("DejaVu Serif"));
    // The editor's own face must differ from the one pushed down, or the checks above prove
    // nothing.
    QVERIFY(own != QStringLiteral("DejaVu Serif"));
}

void TestGridView::fittedColumnHoldsTheEditorsWiderFace_data()
{
    QTest::addColumn<QString>("fit");
    QTest::newRow("fitted to its cells") << QStringLiteral("cells");
    QTest::newRow("fitted to the texts it may hold") << QStringLiteral("texts");
    QTest::newRow("fitted from another grid") << QStringLiteral("source");
    QTest::newRow("fitted from another grid again, after a wider figure came")
        << QStringLiteral("source again");
    QTest::newRow("display font chosen after the fit") << QStringLiteral("font later");
}

// The editors take the display font's face, wider than the grid's: a column fitted to its
// figures is wide enough for them in either face, so the widest shows whole under the editors.
void TestGridView::fittedColumnHoldsTheEditorsWiderFace()
{
    QFETCH(QString, fit);
    const QString face = QStringLiteral("DejaVu Serif");
    QString widest = QStringLiteral("72471248.95");
    QFont editorFont = PictureBox::arial(9.75);
    editorFont.setFamilies({face});
    // Holds only if the serif face draws the widest figure more than 4 px wider than the grid's
    // face; otherwise a fit to the grid's face could pass too.
    QVERIFY(QFontMetricsF(editorFont).horizontalAdvance(widest) >
            QFontMetricsF(PictureBox::arial(9.75)).horizontalAdvance(widest) + 4);
    // Column 1 starts at 10 px so every kind of fit has to widen it.
    Fixture f(3, {10, 60});
    List source;
    // Three rows: the one a new list has plus two.
    source.AddMoreThanOneRow(2);
    const QStringList figures{QStringLiteral("1.00"), widest, QStringLiteral("3248.95")};
    for (qint32 r = 1; r <= 3; ++r) {
        f.list->ChangeItem(r, 1, figures[r - 1]);
        source.ChangeItem(r, 1, figures[r - 1]);
    }
    if (fit != QLatin1String("font later")) f.grid->setEditorFont(face);
    if (fit == QLatin1String("cells") || fit == QLatin1String("font later")) f.grid->fitColumns({1});
    if (fit == QLatin1String("texts")) f.grid->fitColumn(1, figures);
    if (fit.startsWith(QLatin1String("source"))) f.grid->fitColumnsFrom(source, {{1, 1}});
    // After a first fit a wider figure arrives in both grids; fitting from the source again must
    // widen the column for it.
    if (fit == QLatin1String("source again")) {
        widest = QStringLiteral("872471248.95");
        source.ChangeItem(2, 1, widest);
        f.list->ChangeItem(2, 1, widest);
        f.grid->fitColumnsFrom(source, {{1, 1}});
    }
    // Here the fit ran with the editors in their own face, and the display font comes only
    // afterwards.
    if (fit == QLatin1String("font later")) f.grid->setEditorFont(face);
    // Row 2 holds the widest figure.
    f.list->SelectItem(2, 1, 0);
    QCOMPARE(f.editor(1)->textBox()->font().family(), face);
    QCOMPARE(f.editor(1)->Text(), widest);
    QCOMPARE(editorrow::mismatch(*f.grid), QString());
}

void TestGridView::ctrlDeleteOnTheLastRowNeverScrollsPastTheEnd()
{
    Fixture f(40, {100, 60});
    f.list->SelectItem(40, 1, 2);
    // 200 - 40 * 16 = -440: row 40 sits on the bottom of the area.
    f.list->setScrollTop(-440);
    f.grid->renderColumn(-1);
    // Selected again so the editors lie over row 40 at the new scroll.
    f.list->SelectItem(40, 1, 2);
    f.key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.list->ListCount, 39);
    QCOMPARE(f.list->iSelected, 40);
    QCOMPARE(f.list->scrollTop(), 200 - 39 * 16); // the last row stays on the bottom
    // The selection now lies past the last row, so the editors hide, as in
    // selectingBeyondTheRowsEndsEditing.
    QVERIFY(f.editor(1)->isHidden());
    QCOMPARE(f.list->GetItem(39, 2), QStringLiteral("r39c2")); // the key deleted no word
}

void TestGridView::downOntoAPartlyHiddenRowScrolls()
{
    Fixture f(40);
    // At scroll 0 row 13 spans 192 to 208 in the 200 px area, so it is partly hidden.
    f.list->SelectItem(12, 1, 1);
    f.key(Qt::Key_Down);
    QCOMPARE(f.list->iSelected, 13);
    // Down scrolls just enough to show row 13 whole: 200 - 208 = -8.
    QCOMPARE(f.list->scrollTop(), 200 - 13 * 16);
    // 20 + 192 - 8 + 1 = 205: the editors follow the scroll.
    QCOMPARE(f.editor(1)->y(), 20 + 12 * 16 - 8 + 1);
    f.key(Qt::Key_Up);
    QCOMPARE(f.list->iSelected, 12);
    // Row 12 is already whole at -8, so Up does not scroll back.
    QCOMPARE(f.list->scrollTop(), -8);
}

void TestGridView::rightAtTheEndOfARowWraps()
{
    Fixture f(5, {100, 60});
    f.list->SelectItem(3, 1, 2);
    // Position 4 is the end of "r3c2", so Right leaves the row and goes to row 4, column 1.
    f.editor(2)->textBox()->setCursorPosition(4);
    f.key(Qt::Key_Right);
    QCOMPARE(f.list->iSelected, 4);
    QCOMPARE(f.list->editColumn(), 1);
    QVERIFY(f.editor(1)->textBox()->hasFocus());
    f.editor(1)->textBox()->setCursorPosition(0);
    // Left at position 0 goes back to the last column of the row before.
    f.key(Qt::Key_Left);
    QCOMPARE(f.list->iSelected, 3);
    QCOMPARE(f.list->editColumn(), 2);
}

void TestGridView::enterAtTheControlRaisesKeyDown()
{
    Fixture f(5);
    QSignalSpy keys(f.list, &List::KeyDown);
    // With nothing selected (iSelected 0) Return at the control raises nothing.
    QTest::keyClick(f.grid, Qt::Key_Return);
    QCOMPARE(keys.count(), 0);
    // Set straight, with no editor shown, so the key reaches the control itself.
    f.list->iSelected = 2;
    QTest::keyClick(f.grid, Qt::Key_Return);
    QCOMPARE(keys.count(), 1);
    // The first argument carries 13, the character code of carriage return; the third the selected
    // row.
    QCOMPARE(keys.first().at(0).toInt(), 13);
    QCOMPARE(keys.first().at(2).toInt(), 2);

    // Enter in a cell editor: the editor raises the event, and the key it lets through to the
    // control raises nothing more.
    keys.clear();
    // Focus goes into the editor of row 3, column 1.
    f.list->SelectItem(3, 1, 1);
    f.key(Qt::Key_Return);
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys.first().at(2).toInt(), 3);
}

void TestGridView::pressSelectsRowAndColumn()
{
    Fixture f(3, {100, 60});
    const int wn = f.strip();
    // y 60 falls in row 3 (52 to 68) and x 120 past the strip in column 2, after the 100 px column
    // 1.
    f.mouse(f.grid, QEvent::MouseButtonPress, QPointF(wn + 120, 60));
    QCOMPARE(f.list->iSelected, 3);
    QCOMPARE(f.list->editColumn(), 2);
    QVERIFY(f.editor(2)->textBox()->hasFocus());
    f.mouse(f.grid, QEvent::MouseButtonRelease, QPointF(wn + 120, 60));
    // y 69 lies just below row 3, which ends at 68: the press changes nothing.
    f.mouse(f.grid, QEvent::MouseButtonPress, QPointF(wn + 20, 69)); // below the last row
    QCOMPARE(f.list->iSelected, 3);
    QCOMPARE(f.list->editColumn(), 2);
}

void TestGridView::splitterDragSetsTheWidth()
{
    Fixture f(3, {100, 60});
    const int wn = f.strip();
    f.list->SelectItem(2, 1, 2);
    auto *splitter = f.part<PictureBox>("PicSpl");
    // A press on column 1's right edge in the header shows the splitter 1 px left of the edge.
    f.mouse(f.grid, QEvent::MouseButtonPress, QPointF(wn + 100, 10));
    QVERIFY(splitter->isVisible());
    QCOMPARE(f.grid->splitterColumn(), 1);
    QCOMPARE(splitter->x(), wn + 99);
    // The splitter follows the move by the same 30 px.
    f.mouse(f.grid, QEvent::MouseMove, QPointF(wn + 130, 10));
    QCOMPARE(splitter->x(), wn + 129);
    f.mouse(f.grid, QEvent::MouseButtonRelease, QPointF(wn + 130, 10));
    QVERIFY(splitter->isHidden());
    // Release sets the new width and journals the old one, 100.
    QCOMPARE(f.list->GetWidthColumn(1), 130);
    QCOMPARE(f.list->UndoLogEntry(1), QStringLiteral("#SETWDT#1|100"));
    // Column 2 now starts at 131, one past the new edge, and its editor is placed there.
    QCOMPARE(f.editor(2)->x(), wn + 131); // the strip was laid over the new place
    QCOMPARE(f.part<QLabel>("lblHeader_2")->x(), 131 + 3);
}

void TestGridView::doubleClickOnAnEdgeAppliesTheWidthOnce()
{
    Fixture f(3, {100, 60});
    // A double-click sends more than one press on the edge.
    f.click(QPoint(f.strip() + 100, 10), true);
    QVERIFY(f.part<PictureBox>("PicSpl")->isHidden());
    QCOMPARE(f.list->GetWidthColumn(1), 100);
    // Still one entry and the splitter gone: the width was applied once.
    QCOMPARE(f.list->UndoLogCount(), 1);
}

void TestGridView::cornerAboveTheBarGrabsNoEdge()
{
    Fixture f(3, {300, 300});
    // Scrolled so that column 2's right edge lies at x = 328, under the corner above the
    // vertical bar (which begins at 320).
    f.list->setGridLeft(328 - 601);
    // Lays the parts out for the new left before the click arrives.
    f.grid->layoutChanged();
    // Lands on the corner above the vertical bar, not on column 2's edge, so no drag starts.
    f.click(QPoint(328, 10));
    QVERIFY(f.part<PictureBox>("PicSpl")->isHidden());
    QCOMPARE(f.list->UndoLogCount(), 0);
    QCOMPARE(f.list->GetWidthColumn(2), 300);
}

void TestGridView::barsAndCornersNeverChangeTheSelection()
{
    Fixture f(100, {300, 300});
    f.list->SelectItem(2, 1, 1);
    // A double-click on the vertical track, low down: the thumb moves, the selection stays.
    f.click(QPoint(336 - 8, 180), true);
    QVERIFY(f.list->scrollTop() < 0);
    QCOMPARE(f.list->iSelected, 2);
    // The same on the horizontal track.
    f.click(QPoint(300, 236 - 8), true);
    // gridLeft() below the strip width means the columns moved left.
    QVERIFY(f.list->gridLeft() < f.strip());
    QCOMPARE(f.list->iSelected, 2);
    // The corner box where the bars meet.
    f.click(QPoint(336 - 8, 236 - 8));
    f.click(QPoint(336 - 8, 236 - 8), true);
    QCOMPARE(f.list->iSelected, 2);
    // The piece below the row-number strip does not scroll the columns back.
    const int left = f.list->gridLeft();
    f.click(QPoint(f.strip() / 2, 236 - 8));
    f.click(QPoint(f.strip() / 2, 236 - 8), true);
    QCOMPARE(f.list->gridLeft(), left);
    QCOMPARE(f.list->iSelected, 2);
    QCOMPARE(f.list->editColumn(), 1);
}

void TestGridView::rowNumberStripNeverStartsADrag()
{
    Fixture f(3, {300, 300});
    const int wn = f.strip();
    // Scroll so that column 1's right edge lies under the row-number strip.
    f.grid->setFocus();
    // Half the strip width minus the column width puts column 1's edge inside the strip.
    f.list->setGridLeft(wn / 2 - 300);
    f.grid->layoutChanged();
    const double edge = f.list->gridLeft() + 300;
    QVERIFY(edge < wn);
    // A press on the edge inside the strip must not show the splitter.
    f.mouse(f.grid, QEvent::MouseButtonPress, QPointF(edge, 30));
    QVERIFY(f.part<PictureBox>("PicSpl")->isHidden());
    f.mouse(f.grid, QEvent::MouseButtonRelease, QPointF(edge, 30));
    QCOMPARE(f.list->GetWidthColumn(1), 300);
}

void TestGridView::trackPressCentresTheThumb()
{
    Fixture f(100);
    f.list->SelectItem(1, 1, 1);
    auto *bar = f.part<QWidget>("PicScrV");
    // 100 rows of 16 px, 1600 in all, in a 200 px area: the thumb starts right under the up arrow,
    // 21 px high.
    QCOMPARE(f.grid->verticalThumbTop(), 16.0);
    QCOMPARE(f.grid->verticalThumbHeight(), 21.0);
    f.mouse(bar, QEvent::MouseButtonPress, QPointF(8, 100));
    // The press point sits 10 px into the thumb, half its 21 px rounded down, so the thumb is
    // centred on it: 100 - 10 = 90.
    QCOMPARE(f.list->MouseY, 10);
    QCOMPARE(f.grid->verticalThumbTop(), 90.0);
    QCOMPARE(f.list->scrollTop(), -705);
    QCOMPARE(f.editor(1)->y(), 20 - 705 + 1);
    // Dragged far below the end: the scroll stops at 200 - 1600 and the thumb at 200 - 16 - 21 =
    // 163.
    f.mouse(bar, QEvent::MouseMove, QPointF(8, 1000));
    QCOMPARE(f.list->scrollTop(), 200 - 1600);
    QCOMPARE(f.part<cmdButton>("DrsnikV")->y(), 200 - 16 - 21);
    f.mouse(bar, QEvent::MouseButtonRelease, QPointF(8, 1000));
    QVERIFY(f.editor(1)->textBox()->hasFocus()); // released: the row is selected again
}

void TestGridView::arrowPressScrollsAndRepeats()
{
    Fixture f(40);
    auto *down = f.part<cmdButton>("btnDol");
    auto *timer = f.part<QTimer>("tmrScroll");
    QVERIFY(f.part<cmdButton>("btnGor")->buttonEnabled());
    // A press scrolls one row at once and starts the timer with a 500 ms first delay.
    f.mouse(down, QEvent::MouseButtonPress, QPointF(8, 8));
    QCOMPARE(f.list->scrollTop(), -16);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 500);
    QCOMPARE(f.grid->scrollTag(), QStringLiteral("D"));
    // The arrow image shifts by one pixel while the button is held.
    QCOMPARE(f.part<QLabel>("BtnImg_1")->pos(), QPoint(4, 4));
    // Each tick scrolls another row, and later ticks come every 50 ms.
    f.grid->ScrollTick();
    QCOMPARE(f.list->scrollTop(), -32);
    QCOMPARE(timer->interval(), 50);
    f.mouse(down, QEvent::MouseButtonRelease, QPointF(8, 8));
    QVERIFY(!timer->isActive());
    QCOMPARE(f.part<QLabel>("BtnImg_1")->pos(), QPoint(3, 3));

    // Five rows fit in the area: nothing to scroll, so the down arrow is disabled and the thumb
    // hidden.
    Fixture few(5);
    QVERIFY(!few.part<cmdButton>("btnDol")->buttonEnabled());
    QVERIFY(few.part<cmdButton>("DrsnikV")->isHidden());
}

void TestGridView::resizeKeepsTheLastRowAtTheBottom()
{
    Fixture f(40);
    // Row 40 on the bottom of the 200 px area.
    f.list->setScrollTop(-440);
    // 100 px taller, a 300 px area: 300 - 640 = -340 keeps row 40 on the bottom.
    f.grid->resize(336, 336);
    QCOMPARE(f.list->scrollTop(), -340);
    // A 700 px area holds all 640 px of rows, so the scroll returns to 0 and the thumb hides.
    f.grid->resize(336, 736);
    QCOMPARE(f.list->scrollTop(), 0);
    QVERIFY(f.part<cmdButton>("DrsnikV")->isHidden());
}

void TestGridView::disabledColumnTakesNoInput()
{
    Fixture f(3, {100, 60});
    f.list->DisableEdit(2);
    QVERIFY(!f.editor(2)->isEnabled());
    f.list->SelectItem(2, 1, 1);
    // Moving from column 1 into the disabled column 2 does not give its editor focus.
    f.list->SelectItem(2, 1, 2);
    QVERIFY(!f.editor(2)->textBox()->hasFocus());
    f.list->EnableEdit(2);
    QVERIFY(f.editor(2)->isEnabled());
}

// A window may make a grid before the control that shows it, as the reports window does; its
// children then go in that order, and the control must not reach into the grid gone before it
// (the address checker's run of these tests stops at such a read). A control that goes first
// leaves the grid without a view.
void TestGridView::gridAndControlGoInEitherOrder_data()
{
    QTest::addColumn<bool>("controlFirst");
    QTest::newRow("grid first") << false;
    QTest::newRow("control first") << true;
}

void TestGridView::gridAndControlGoInEitherOrder()
{
    QFETCH(bool, controlFirst);
    // The window owns both; List and control are made in this order, the grid first.
    auto *window = new QWidget;
    auto *list = new List(window);
    // Made over an existing List, the control registers itself as that list's view hooks.
    auto *control = new ListControl(window, list);
    QCOMPARE(list->viewHooks(), static_cast<ListViewHooks *>(control));
    if (controlFirst) {
        // The control goes first and must leave the list without hooks.
        delete control;
        QCOMPARE(list->viewHooks(), nullptr);
    }
    // Deletes the children left, in the order they were made.
    delete window;
}

// A column is fitted to its texts by their measure: it must be the width the text takes on the
// screen, whether it is laid out glyph by glyph or shaped.
void TestGridView::textWidthIsTheLaidOutWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("amount") << QStringLiteral("-1,234,567.89");
    QTest::newRow("accented") << QStringLiteral("\u00dcberweisung \u00e0 l'\u00e9t\u00e9");
    QTest::newRow("Greek and Cyrillic")
        << QStringLiteral("\u0396\u03c9\u03ae \u041f\u0440\u0438\u0432\u0435\u0442");
    QTest::newRow("combining mark") << QStringLiteral("cafe\u0301 e\u0301te\u0301");
    QTest::newRow("beyond the plain letters") << QStringLiteral("rent \u65e5\u672c \u20ac5");
}

void TestGridView::textWidthIsTheLaidOutWidth()
{
    QFETCH(QString, text);
    Fixture f;
    PictureBox *column = f.grid->columnPicture(1);
    QFont unkerned = column->font(); // glyph by glyph, as the grid draws plain texts
    unkerned.setKerning(false);
    // The expected width is measured without kerning, as the grid draws plain texts.
    const qreal expected = QFontMetricsF(unkerned).horizontalAdvance(text);
    // Within half a pixel of the laid-out width.
    QVERIFY2(std::abs(column->textWidth(text) - expected) < 0.5,
             qPrintable(QStringLiteral("%1 against %2").arg(column->textWidth(text)).arg(expected)));
    // Measured twice: the first measure looks the glyphs up, the second reads what it kept.
    QVERIFY(std::abs(column->textWidth(text) - expected) < 0.5);
}

// QTEST_MAIN makes the QApplication these widget tests need.
QTEST_MAIN(TestGridView)
#include "test_gridview.moc"
