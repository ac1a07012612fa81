/*
 * Exercises cmdButton by sending mouse and key events straight to it and reading back its signals
 * and grabbed pixels. A right press does not press it. Moving out of the rect while the left
 * button is held shows it raised and cancels the click; moving back shows it pressed again, and
 * the release then emits Click before MouseUp. Enter clicks and then raises KeyDown, and every
 * setButtonEnabled write is reported. The border is light on the top and left and dark on the
 * bottom and right, swapped while pressed.
 */
#include "grid/GridColors.h"
#include "grid/ui/cmdButton.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    // sendEvent delivers the event at once and needs no shown window, so each check can follow its
    // event directly; the global position is mapped from the widget only so that the event is
    // complete.
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

QColor pixel(QWidget &w, int x, int y)
{
    return w.grab().toImage().pixelColor(x, y);
}

} // namespace

class TestFlatButton : public QObject
{
    Q_OBJECT

private slots:
    void rightButtonOnlyReleases();
    void dragOutsideShowsRaisedAndGivesNoClick();
    void backInsideClicks();
    void enterClicksThenRaisesKeyDown();
    void everyEnabledWriteIsReported();
    void borderLooks();
};

void TestFlatButton::rightButtonOnlyReleases()
{
    cmdButton b;
    b.resize(16, 16);
    QSignalSpy down(&b, &cmdButton::MouseDown);
    QSignalSpy up(&b, &cmdButton::MouseUp);
    QSignalSpy click(&b, &cmdButton::Click);
    mouse(&b, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    QCOMPARE(down.count(), 0);
    QVERIFY(!b.showsPressed());
    mouse(&b, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
    QCOMPARE(up.count(), 1);
    // MouseUp reports the right button as 2, the same value gridkeys::mouseButton gives for
    // Qt::RightButton.
    QCOMPARE(up.first().at(0).toInt(), 2);
    QCOMPARE(click.count(), 0);
}

void TestFlatButton::dragOutsideShowsRaisedAndGivesNoClick()
{
    cmdButton b;
    b.resize(16, 16);
    QSignalSpy click(&b, &cmdButton::Click);
    QSignalSpy up(&b, &cmdButton::MouseUp);
    mouse(&b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(b.showsPressed());
    mouse(&b, QEvent::MouseMove, {40, 5}, Qt::NoButton, Qt::LeftButton);
    QVERIFY(!b.showsPressed());
    mouse(&b, QEvent::MouseButtonRelease, {40, 5}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(click.count(), 0);
    QCOMPARE(up.count(), 1);
}

void TestFlatButton::backInsideClicks()
{
    cmdButton b;
    b.resize(16, 16);
    QStringList order;
    connect(&b, &cmdButton::Click, this, [&order] { order << "Click"; });
    connect(&b, &cmdButton::MouseUp, this, [&order] { order << "MouseUp"; });
    mouse(&b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    mouse(&b, QEvent::MouseMove, {40, 5}, Qt::NoButton, Qt::LeftButton);
    // Coming back inside while the left button is still held shows the button pressed again.
    mouse(&b, QEvent::MouseMove, {8, 8}, Qt::NoButton, Qt::LeftButton);
    QVERIFY(b.showsPressed());
    mouse(&b, QEvent::MouseButtonRelease, {16, 16}, Qt::LeftButton, Qt::NoButton); // edges count
    QCOMPARE(order, (QStringList{"Click", "MouseUp"}));
}

void TestFlatButton::enterClicksThenRaisesKeyDown()
{
    cmdButton b;
    QStringList order;
    connect(&b, &cmdButton::Click, this, [&order] { order << "Click"; });
    connect(
        &b, &cmdButton::KeyDown, this, [&order](int &code, int &) { order << QString::number(code); },
        Qt::DirectConnection);
    QTest::keyClick(&b, Qt::Key_Return);
    QCOMPARE(order, (QStringList{"Click", "13"}));
}

void TestFlatButton::everyEnabledWriteIsReported()
{
    cmdButton b;
    QSignalSpy changed(&b, &cmdButton::EnabledIsChanged);
    b.setButtonEnabled(true);
    b.setButtonEnabled(true);
    b.setButtonEnabled(false);
    // Three writes, two of them with the same value, give three signals, so no write is filtered
    // out as unchanged.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(2).at(0).toBool(), false);
    QVERIFY(b.testAttribute(Qt::WA_TransparentForMouseEvents)); // the bar under it gets the mouse
}

void TestFlatButton::borderLooks()
{
    cmdButton b;
    b.resize(16, 16);
    const QColor face = gridcolors::toQColor(0xD4D4D4);
    const QColor light = gridcolors::toQColor(0xDEDEDE);
    const QColor dark = gridcolors::toQColor(0xA2A2A2);
    QCOMPARE(pixel(b, 5, 0), light);
    QCOMPARE(pixel(b, 0, 5), light);
    QCOMPARE(pixel(b, 5, 15), dark);
    QCOMPARE(pixel(b, 15, 5), dark);
    // The top-right pixel belongs to the dark edge, so the right edge runs the full height, over
    // the end of the light top edge.
    QCOMPARE(pixel(b, 15, 0), dark);
    QCOMPARE(pixel(b, 8, 8), face);
    mouse(&b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    // While the button is pressed the colours swap: the top turns dark and the right turns light,
    // and the release restores them.
    QCOMPARE(pixel(b, 5, 0), dark);
    QCOMPARE(pixel(b, 15, 5), light);
    mouse(&b, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(pixel(b, 5, 0), light);
}

QTEST_MAIN(TestFlatButton)
#include "test_flatbutton.moc"
