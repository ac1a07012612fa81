/*
 * Drives the lblTxt cell editor through its inner QLineEdit and checks its rules. Every CR and LF
 * is stripped from written, typed and pasted text. Typed and pasted input is capped at 200
 * characters, while text written with setText is kept whole, and each write raises Change. KeyDown
 * hands handlers the key code by reference so they can cancel the key. Right and Left are raised
 * when the caret sits at an end with no selection. Focus selects all the text unless
 * DisableSelectAll is set.
 */
#include "grid/ui/lblTxt.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class TestCellEditor : public QObject
{
    Q_OBJECT

private slots:
    void writtenTextLosesEveryLineBreak_data();
    void writtenTextLosesEveryLineBreak();
    void typedAndPastedBreaksGo();
    void shownTextIsNeverCut();
    void inputIsHeldToTheLimit_data();
    void inputIsHeldToTheLimit();
    void caretAtAnEndRaisesRightOrLeft_data();
    void caretAtAnEndRaisesRightOrLeft();
    void clearedKeyCodeStopsTheKey();
    void focusSelectsAllUnlessDisabled();
    void readingEnabledAppliesTheDisplayFont();
};

void TestCellEditor::writtenTextLosesEveryLineBreak_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("kept");
    QTest::newRow("CR LF inside") << "a\r\nb"
                                  << "ab";
    QTest::newRow("CR LF at the end") << "ab\r\n"
                                      << "ab";
    QTest::newRow("only CR LF") << "\r\n"
                                << "";
    QTest::newRow("two pairs") << "a\r\nb\r\nc"
                               << "abc";
    QTest::newRow("lone CR") << "a\rb"
                             << "ab";
    QTest::newRow("lone LF") << "a\nb"
                             << "ab";
    QTest::newRow("LF CR") << "a\n\rb"
                           << "ab";
    QTest::newRow("no break") << "plain"
                              << "plain";
}

void TestCellEditor::writtenTextLosesEveryLineBreak()
{
    QFETCH(QString, written);
    lblTxt editor;
    // Because the first write happens before the spy exists, only the write under test is counted.
    editor.setText(QStringLiteral("something else"));
    QSignalSpy changes(&editor, &lblTxt::Change);
    editor.setText(written);
    QTEST(editor.Text(), "kept");
    QCOMPARE(changes.count(), 1);
    editor.setText(editor.Text());
    QCOMPARE(changes.count(), 2); // a write reports a change even when the text stays
}

void TestCellEditor::typedAndPastedBreaksGo()
{
    lblTxt editor;
    QSignalSpy changes(&editor, &lblTxt::Change);
    // Inserting into the inner line edit stands in for typing: the lone LF and the lone CR are
    // both dropped, and the insert raises Change once.
    editor.textBox()->insert(QStringLiteral("x\ny\rz"));
    QCOMPARE(editor.Text(), QStringLiteral("xyz"));
    QCOMPARE(changes.count(), 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("p\r\nq"));
    editor.textBox()->setCursorPosition(1);
    editor.textBox()->paste();
    QCOMPARE(editor.Text(), QStringLiteral("xpqyz"));
    // Pasting at position 1 of xyz inserts p and q once the CR LF is dropped, so the caret lands
    // after them at 1 + 2 = 3.
    QCOMPARE(editor.textBox()->cursorPosition(), 3);
}

void TestCellEditor::shownTextIsNeverCut()
{
    lblTxt editor;
    // 300 characters is over the 200-character input cap, yet setText keeps all of them.
    const QString long300(300, QLatin1Char('m'));
    editor.setText(long300);
    QCOMPARE(editor.Text(), long300);
    // Typing into an over-long text adds nothing, deleting still works.
    editor.textBox()->setCursorPosition(300);
    QTest::keyClick(editor.textBox(), Qt::Key_Z);
    QCOMPARE(editor.Text(), long300);
    QTest::keyClick(editor.textBox(), Qt::Key_Backspace);
    QCOMPARE(editor.Text().size(), 299);
}

void TestCellEditor::inputIsHeldToTheLimit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("after");
    const QString a190(190, QLatin1Char('a'));
    // Worked cases for the 200-character cap: 250 pasted into an empty editor keeps 200. Inserted
    // into 190 characters, only 10 of the 20 fit. With 5 of 190 selected, 185 remain, so only 15
    // of the 30 fit.
    QTest::newRow("empty, 250 pasted")
        << "" << 0 << 0 << QString(250, QLatin1Char('b')) << QString(200, QLatin1Char('b'));
    QTest::newRow("190, 20 inserted in the middle")
        << a190 << 95 << 0 << QString(20, QLatin1Char('b'))
        << QString(95, QLatin1Char('a')) + QString(10, QLatin1Char('b')) + QString(95, QLatin1Char('a'));
    QTest::newRow("190, 5 replaced by 30") << a190 << 0 << 5 << QString(30, QLatin1Char('b'))
                                           << QString(15, QLatin1Char('b')) + QString(185, QLatin1Char('a'));
    QTest::newRow("under the limit") << "abc" << 3 << 0 << "def"
                                     << "abcdef";
}

void TestCellEditor::inputIsHeldToTheLimit()
{
    QFETCH(QString, before);
    QFETCH(int, start);
    QFETCH(int, selected);
    QFETCH(QString, input);
    lblTxt editor;
    editor.setText(before);
    // With a selection the insert replaces it; otherwise the caret is placed at start and the
    // insert adds text there.
    if (selected)
        editor.SelectText(start, selected);
    else
        editor.textBox()->setCursorPosition(start);
    editor.textBox()->insert(input);
    QTEST(editor.Text(), "after");
}

void TestCellEditor::caretAtAnEndRaisesRightOrLeft_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("rights");
    QTest::addColumn<int>("lefts");
    QTest::newRow("Right at the end") << int(Qt::Key_Right) << 3 << 0 << 1 << 0;
    QTest::newRow("Right inside") << int(Qt::Key_Right) << 1 << 0 << 0 << 0;
    // Selecting 2 characters from position 1 reaches the end of abc, yet with any selection no
    // Right is raised.
    QTest::newRow("Right with a selection") << int(Qt::Key_Right) << 1 << 2 << 0 << 0;
    QTest::newRow("Left at the start") << int(Qt::Key_Left) << 0 << 0 << 0 << 1;
    QTest::newRow("Left at the start, two selected") << int(Qt::Key_Left) << 0 << 2 << 0 << 0;
}

void TestCellEditor::caretAtAnEndRaisesRightOrLeft()
{
    QFETCH(int, key);
    QFETCH(int, start);
    QFETCH(int, selected);
    lblTxt editor;
    editor.setText(QStringLiteral("abc"));
    if (selected)
        editor.SelectText(start, selected);
    else
        editor.textBox()->setCursorPosition(start);
    QList<int> codes;
    connect(
        &editor, &lblTxt::KeyDown, this, [&codes](int &code, int &) { codes << code; }, Qt::DirectConnection);
    QSignalSpy rights(&editor, &lblTxt::Right);
    QSignalSpy lefts(&editor, &lblTxt::Left);
    QTest::keyClick(editor.textBox(), Qt::Key(key));
    // KeyDown reports 39 for Right and 37 for Left rather than the Qt key value, and it fires
    // exactly once in every row, whether or not Right or Left follows.
    QCOMPARE(codes, QList<int>{key == Qt::Key_Right ? 39 : 37});
    QTEST(int(rights.count()), "rights");
    QTEST(int(lefts.count()), "lefts");
}

void TestCellEditor::clearedKeyCodeStopsTheKey()
{
    lblTxt editor;
    editor.setText(QStringLiteral("abc"));
    editor.textBox()->setCursorPosition(3);
    connect(
        &editor, &lblTxt::KeyDown, this, [](int &code, int &) { code = 0; }, Qt::DirectConnection);
    QSignalSpy rights(&editor, &lblTxt::Right);
    QTest::keyClick(editor.textBox(), Qt::Key_Right);
    QCOMPARE(rights.count(), 0);
    QTest::keyClick(editor.textBox(), Qt::Key_X);
    QCOMPARE(editor.Text(), QStringLiteral("abc")); // the text box did not take the key either
}

void TestCellEditor::focusSelectsAllUnlessDisabled()
{
    QWidget window;
    auto *editor = new lblTxt(&window);
    auto *other = new QLineEdit(&window);
    editor->setGeometry(0, 0, 100, 15);
    other->setGeometry(0, 30, 100, 20);
    window.show();
    // The window must be active for setFocus to deliver focus events, and other takes focus first
    // so that each editor->setFocus is a real focus change.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    other->setFocus();
    editor->setText(QStringLiteral("abcdefgh"));
    editor->setFocus();
    QCOMPARE(editor->textBox()->selectedText(), QStringLiteral("abcdefgh"));
    // OnFocus holds the text the editor had when focus selected all of it.
    QCOMPARE(editor->OnFocus, QStringLiteral("abcdefgh"));

    other->setFocus();
    editor->setText(QStringLiteral("12345678"));
    editor->SelectText(2, 3);
    editor->DisableSelectAll = true;
    editor->setFocus();
    QCOMPARE(editor->textBox()->selectedText(), QStringLiteral("345"));
    // DisableSelectAll lasts for one focus only: it is cleared, the existing selection is kept,
    // and OnFocus keeps its value from the previous focus.
    QVERIFY(!editor->DisableSelectAll);
    QCOMPARE(editor->OnFocus, QStringLiteral("abcdefgh"));
}

void TestCellEditor::readingEnabledAppliesTheDisplayFont()
{
    lblTxt editor;
    const QString before = editor.textBox()->font().family();
    // While the editor is enabled its font is left as the line edit had it; the display family set
    // next takes effect only once the editor is disabled.
    QVERIFY(editor.Enabled());
    QCOMPARE(editor.textBox()->font().family(), before);
    editor.setDisplayFamily(QStringLiteral("DejaVu Serif"));
    editor.setEditorEnabled(false);
    QVERIFY(!editor.Enabled());
    QCOMPARE(editor.textBox()->font().family(), QStringLiteral("DejaVu Serif"));
}

QTEST_MAIN(TestCellEditor)
#include "test_celleditor.moc"
