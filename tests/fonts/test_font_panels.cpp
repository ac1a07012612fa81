/*
 * Drives the setup window's font panel and keyboard-layout panel through link clicks and direct
 * slot calls. It checks what ends up in data rows 6 and 7, column 2, on the five name and note
 * controls, on the printed transaction page's cells and in the report grid's cell editors. Qt runs
 * init before each test function and cleanup after it, so every test starts from a fresh
 * RecordsProgram with the setup window shown, and cleanup also calls LayoutFonts::removeAll.
 * Helpers open the panels in the order the window requires, pick fonts and sizes as a user would,
 * or write the rows directly for the loading tests.
 */
#include "app/PenvaraProgram.h"
#include "fonts/KeyboardLayouts.h"
#include "fonts/ui/FontPanel.h"
#include "fonts/ui/KeyboardPanel.h"
#include "fonts/ui/KeyboardPicture.h"
#include "grid/List.h"
#include "grid/ui/ListControl.h"
#include "output/PrintLayout.h"
#include "output/frmPrintTransactionReport.h"
#include "records/MoneyBook.h"
#include "records/ui/frmIncome.h"
#include "records/ui/frmTransactions.h"
#include "reports/ui/frmReports.h"
#include "shell/LayoutFonts.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "support/RecordsProgram.h"
#include "support/WindowControls.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRawFont>
#include <QtTest>

using Icon = Prompter::Icon;

// The font panel and the keyboard-layout panel of the setup window, and the user font they store
// in settings rows 6 and 7 and put on the name and note controls.
class TestFontPanels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void setStoresAndApplies_data();
    void setStoresAndApplies();
    void sizeRules();
    void storedSizeIsAppliedAsWritten_data();
    void storedSizeIsAppliedAsWritten();
    void closeDiscardsPreview();
    void startupAppliesStoredFont();
    void failedSaveKeepsStoredFont();
    void missingStoredFontKeepsDefault();
    void keyboardLayouts_data();
    void keyboardLayouts();
    void rememberedLayoutIsSet();
    void layoutFontDrawsLayoutLetters();
    void backgroundsTakeHoverOff();
    void picturesFollowKeyTable_data();
    void picturesFollowKeyTable();

private:
    template <typename T> T *child(const QWidget *window, const char *name) const
    {
        return windowcontrols::child<T>(window, name);
    }
    // Every click names a control under the setup window, including links on the two panels it
    // holds.
    void click(const char *link) { windowcontrols::click(m_setup, link); }
    FontPanel *fonts() const { return m_setup->languageframe; }
    KeyboardPanel *keyboard() const { return m_setup->frmkeyboard; }
    // The five controls that show the user's names and notes.
    QList<QWidget *> targets() const;
    void openFontPanel();
    void chooseFont(const QString &family);
    void chooseSize(const QString &size);
    void storeRows(const QString &name, const QString &size);
    // The printed transaction page's name and note cells, all 33 rows, in that face and size;
    // the other cells in the page's own font.
    void checkPageCells(const QString &family, double points);
    static void copyLayoutFont(const QString &family);
    // The font the report grid's cell editors take.
    QString editorFont() { return m_program->app().reports()->List1View->editorFont(); }

    // Owns the whole application; m_setup points into it and is left dangling once cleanup resets
    // it.
    std::unique_ptr<RecordsProgram> m_program;
    frmIncome *m_setup = nullptr;
};

// The order matters: storedSizeIsAppliedAsWritten pairs these with sizes recorded earlier by
// index.
QList<QWidget *> TestFontPanels::targets() const
{
    frmTransactions *transactions = m_program->app().transactions();
    return {child<QLineEdit>(m_setup, "UserName"), child<QListWidget>(m_setup, "List1"),
            child<QLineEdit>(m_setup, "txtNote"), child<QListWidget>(transactions, "List1"),
            child<QLineEdit>(transactions, "txtNote")};
}

// A QVERIFY inside this void helper returns only from the helper, so a failed copy does not stop
// the calling test by itself. QFile::copy also fails when the destination file already exists.
void TestFontPanels::copyLayoutFont(const QString &family)
{
    const QString file = family + QStringLiteral(".ovf");
    QVERIFY(QFile::copy(QStringLiteral(PENVARA_BINARY_DIR "/System/UVEN/") + file,
                        ProgramFolder::file(QStringLiteral("/System/UVEN/") + file)));
}

void TestFontPanels::init()
{
    m_program = std::make_unique<RecordsProgram>();
    m_setup = m_program->app().income();
    // Waiting for exposure makes the later isVisible checks and widget grabs reflect a window that
    // is really on screen.
    m_setup->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_setup));
}

void TestFontPanels::cleanup()
{
    m_program.reset();
    LayoutFonts::removeAll();
}

void TestFontPanels::openFontPanel()
{
    // The font panel is reached only through the keyboard panel's Languagesupport link, which
    // hides the keyboard panel.
    click("sellanguage");
    QVERIFY(keyboard()->isVisible());
    // Its caption is read whole in the screen font.
    const LinkLabel *link = keyboard()->Languagesupport;
    // A width at least the size hint means the caption is not clipped.
    QVERIFY2(link->width() >= link->sizeHint().width(), qPrintable(link->text()));
    click("Languagesupport");
    QVERIFY(fonts()->isVisible());
    QVERIFY(!keyboard()->isVisible());
    const QLabel *caption = fonts()->Label7;
    QVERIFY2(caption->width() >= caption->sizeHint().width(), qPrintable(caption->text()));
}

void TestFontPanels::chooseFont(const QString &family)
{
    windowcontrols::pickName(fonts()->FontsList, family);
    // Guards the later checks against testing a family other than the one asked for.
    QCOMPARE(fonts()->selectedFont(), family);
}

void TestFontPanels::chooseSize(const QString &size)
{
    QComboBox *box = fonts()->cmbFontSize;
    const int index = box->findText(size);
    QVERIFY(index >= 0);
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction, so
    // the signal is emitted by hand to run the panel's handler.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void TestFontPanels::storeRows(const QString &name, const QString &size)
{
    // Writes the in-memory grid directly, without saving and without the panel; callers then run
    // LOADFONTS or save.
    m_program->dataGrid().ChangeItem(6, 2, name);
    m_program->dataGrid().ChangeItem(7, 2, size);
}

void TestFontPanels::checkPageCells(const QString &family, double points)
{
    const frmPrintTransactionReport &page =
        static_cast<PenvaraProgram &>(m_program->app()).printLayouts().transactionPage;
    // Walks 33 rows by 6 columns, so 198 cells named by letter and row, such as "B17". Only
    // columns B and F take the user font; the rest stay in the page's Arial at 9.75.
    for (int n = 1; n <= 33; ++n) {
        for (const char column : {'A', 'B', 'C', 'D', 'E', 'F'}) {
            const PageLabel &cell = page.label(QLatin1Char(column) + QString::number(n));
            const bool user = column == 'B' || column == 'F';
            QCOMPARE(cell.family, user ? family : PrintLayout::arial());
            QCOMPARE(cell.pointSize, user ? points : 9.75);
        }
    }
}

void TestFontPanels::setStoresAndApplies_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("size"); // what the font took, in whole pixels at 96 dots per inch
    QTest::newRow("serif at 6") << "DejaVu Serif"
                                << "6"
                                << "6";
    QTest::newRow("mono at 9, the largest size") << "DejaVu Sans Mono"
                                                 << "9"
                                                 << "9";
    // Sizes are rounded to whole pixels at 96 dpi and turned back into points. 2 pt is 2.67 px,
    // which becomes 3 px, so 3 × 72 / 96 = 2.25. 6 pt is exactly 8 px, and 9 pt is exactly 12 px,
    // so both stay as chosen.
    QTest::newRow("sans at 2 takes 2.25") << "DejaVu Sans"
                                          << "2"
                                          << "2.25";
}

void TestFontPanels::setStoresAndApplies()
{
    QFETCH(QString, family);
    QFETCH(QString, chosen);
    QFETCH(QString, size);
    openFontPanel();
    // The list holds every installed family, in the font database's order.
    QStringList listed;
    for (int i = 0; i < fonts()->FontsList->count(); ++i)
        listed << fonts()->FontsList->item(i)->text();
    // Compared as whole lists, so a missing, extra or reordered family fails.
    QCOMPARE(listed, QFontDatabase::families());

    chooseFont(family);
    QCOMPARE(fonts()->lblsample->text(), family);
    QCOMPARE(fonts()->lblSize->text(), QStringLiteral("8.25")); // the list's own size, 8, as taken
    chooseSize(chosen);
    QCOMPARE(fonts()->lblSize->text(), size);
    QVERIFY(!fonts()->sizeerror->isVisible());
    // QFontInfo reports the family actually resolved, so a silent fallback to another face fails
    // here.
    QCOMPARE(QFontInfo(fonts()->lblsample->font()).family(), family);

    // Set leaves the panel open and raises no prompt.
    click("SetLanguage");
    QVERIFY(m_program->prompter.messages.isEmpty());
    QVERIFY(fonts()->isVisible());
    // Checked through loadedDataFile rather than dataGrid, the grid that other tests inspect.
    const List &file = m_program->loadedDataFile();
    QCOMPARE(file.GetItem(6, 2), family);
    QCOMPARE(file.GetItem(7, 2), size);
    // Saved: the journal that could have taken the change back is empty again.
    QCOMPARE(m_program->dataGrid().UndoLogCount(), 0);
    for (QWidget *w : targets()) {
        QCOMPARE(QFontInfo(w->font()).family(), family);
        // The controls take the taken size, not the chosen one: for "sans at 2" they get 2.25.
        QCOMPARE(w->font().pointSizeF(), size.toDouble());
    }
    checkPageCells(family, size.toDouble());
    // The grids' cell editors take the name from the sample.
    QCOMPARE(editorFont(), family);
}

void TestFontPanels::sizeRules()
{
    const QString tooLarge = QStringLiteral(
        "This Font size is too large for Penvara forms. Please select a Font Size smaller than 9");
    // Before any choice the size label reads "Size", which is no number.
    fonts()->SetLanguage_Click();
    // A size label that is not a number is refused with the same too-large message, shown with the
    // Critical icon.
    QCOMPARE(m_program->prompter.texts(), QStringList{tooLarge});
    QCOMPARE(m_program->prompter.last().icon, Icon::Critical);

    openFontPanel();
    chooseFont(QStringLiteral("DejaVu Serif"));
    chooseSize(QStringLiteral("5"));
    // The size the font took: whole pixels at 96 dots per inch.
    QCOMPARE(fonts()->lblSize->text(), QStringLiteral("5.25"));
    // Anything typed into the size box puts "8" back and changes nothing else.
    QLineEdit *typed = fonts()->cmbFontSize->lineEdit();
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("12"));
    QCOMPARE(fonts()->cmbFontSize->currentText(), QStringLiteral("8"));
    // The label keeps the taken 5.25 (5 pt is 6.67 px, rounded to 7 px) while the sample's font
    // holds the requested 5.0 points.
    QCOMPARE(fonts()->lblSize->text(), QStringLiteral("5.25"));
    QCOMPARE(fonts()->lblsample->font().pointSizeF(), 5.0);

    // A size above 9 that the font took: the warning shows, the label turns red and Set refuses.
    fonts()->setSampleSize(12);
    typed->setText(QStringLiteral("Size"));
    fonts()->cmbFontSize_Change();
    QCOMPARE(fonts()->lblSize->text(), QStringLiteral("12"));
    QVERIFY(fonts()->sizeerror->isVisible());
    QCOMPARE(fonts()->lblSize->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Counting here lets the later check show that Set at 9 adds no further message.
    const int messages = m_program->prompter.messages.size();
    click("SetLanguage");
    QCOMPARE(m_program->prompter.messages.size(), messages + 1);
    QCOMPARE(m_program->prompter.last().text, tooLarge);
    // A refused Set stores nothing in either row.
    QCOMPARE(m_program->dataGrid().GetItem(6, 2), QString());
    QCOMPARE(m_program->dataGrid().GetItem(7, 2), QString());

    // Back to 9, which passes.
    chooseSize(QStringLiteral("9"));
    QVERIFY(!fonts()->sizeerror->isVisible());
    QVERIFY(fonts()->lblSize->palette().color(QPalette::WindowText) != QColor(255, 0, 0));
    click("SetLanguage");
    QCOMPARE(m_program->prompter.messages.size(), messages + 1);
    // 9 is exactly 12 px, so it is stored unchanged.
    QCOMPARE(m_program->loadedDataFile().GetItem(7, 2), QStringLiteral("9"));

    // Close hides the warning with the panel.
    fonts()->setSampleSize(12);
    typed->setText(QStringLiteral("Size"));
    fonts()->cmbFontSize_Change();
    click("closelanguage");
    QVERIFY(!fonts()->isVisible());
    QVERIFY(fonts()->sizeerror->isHidden());
    // Label1 being visible shows the setup window's own content is back after the panel closes.
    QVERIFY(child<QLabel>(m_setup, "Label1")->isVisible());
}

void TestFontPanels::storedSizeIsAppliedAsWritten_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<double>("points"); // 0: the controls keep their size
    QTest::newRow("fraction") << "8.25" << 8.25;
    QTest::newRow("whole") << "7" << 7.0;
    // For the last two rows the label still shows the raw text, and the page cells fall back to
    // 9.75, as checked below.
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("blanks") << " " << 0.0;
}

void TestFontPanels::storedSizeIsAppliedAsWritten()
{
    QFETCH(QString, size);
    QFETCH(double, points);
    const QList<QWidget *> controls = targets();
    QList<double> before;
    for (QWidget *w : controls)
        before << w->font().pointSizeF();
    storeRows(QStringLiteral("DejaVu Serif"), size);
    m_setup->LOADFONTS();
    // The label shows the stored text verbatim, even "abc" or a blank.
    QCOMPARE(fonts()->lblSize->text(), size);
    QCOMPARE(fonts()->lblsample->text(), QStringLiteral("DejaVu Serif"));
    for (int i = 0; i < controls.size(); ++i) {
        QCOMPARE(QFontInfo(controls.at(i)->font()).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(controls.at(i)->font().pointSizeF(), points > 0 ? points : before.at(i));
    }
    checkPageCells(QStringLiteral("DejaVu Serif"), points > 0 ? points : 9.75);
    // Twice in a row, as on leaving the window, ends the same.
    m_setup->Transactions_Click();
    QCOMPARE(fonts()->lblSize->text(), size);
    QCOMPARE(QFontInfo(controls.first()->font()).family(), QStringLiteral("DejaVu Serif"));
    QVERIFY(m_program->prompter.messages.isEmpty());
}

void TestFontPanels::closeDiscardsPreview()
{
    openFontPanel();
    chooseFont(QStringLiteral("DejaVu Serif"));
    chooseSize(QStringLiteral("6"));
    // This Set commits Serif at 6. The Mono at 4 that follows is only a preview.
    click("SetLanguage");
    chooseFont(QStringLiteral("DejaVu Sans Mono"));
    chooseSize(QStringLiteral("4"));
    QCOMPARE(editorFont(),
             QStringLiteral("DejaVu Sans Mono")); // a preview reaches the editors
    // Closing throws the preview away and restores everything from the stored rows, editors
    // included.
    click("closelanguage");
    QCOMPARE(fonts()->lblsample->text(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(fonts()->selectedFont(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(fonts()->lblSize->text(), QStringLiteral("6"));
    QCOMPARE(fonts()->lblsample->font().pointSizeF(), 6.0);
    QCOMPARE(editorFont(), QStringLiteral("DejaVu Serif"));
    for (QWidget *w : targets())
        QCOMPARE(w->font().pointSizeF(), 6.0);
    QCOMPARE(m_program->loadedDataFile().GetItem(6, 2), QStringLiteral("DejaVu Serif"));
}

void TestFontPanels::startupAppliesStoredFont()
{
    storeRows(QStringLiteral("DejaVu Serif"), QStringLiteral("6.75"));
    m_program->save();
    // The first program is destroyed before the second is built, which relies only on what save
    // wrote.
    m_program.reset();

    RecordingPrompter prompter;
    // A bare PenvaraProgram with a recording prompter and a callback that ignores its int; start
    // runs the normal startup path.
    PenvaraProgram app(&prompter, [](int) {});
    app.start();
    frmIncome *setup = app.income();
    QCOMPARE(setup->lblsample->text(), QStringLiteral("DejaVu Serif"));
    // 6.75 pt is exactly 9 px, so the stored text and the applied size agree.
    QCOMPARE(setup->languageframe->lblSize->text(), QStringLiteral("6.75"));
    frmTransactions *transactions = app.transactions();
    for (QWidget *w :
         {child<QWidget>(setup, "UserName"), child<QWidget>(setup, "List1"), child<QWidget>(setup, "txtNote"),
          child<QWidget>(transactions, "List1"), child<QWidget>(transactions, "txtNote")}) {
        QCOMPARE(QFontInfo(w->font()).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(w->font().pointSizeF(), 6.75);
    }
}

void TestFontPanels::failedSaveKeepsStoredFont()
{
    openFontPanel();
    chooseFont(QStringLiteral("DejaVu Serif"));
    chooseSize(QStringLiteral("6"));
    // Makes the save that Set performs fail.
    m_program->breakSaves();
    click("SetLanguage");
    QCOMPARE(m_program->prompter.texts(), QStringList{MoneyBook::saveFailedText()});
    QCOMPARE(m_program->prompter.last().icon, Icon::Critical);
    // After the failed save the rows are empty again in the grid itself, not only in the file.
    QCOMPARE(m_program->dataGrid().GetItem(6, 2), QString());
    QCOMPARE(m_program->dataGrid().GetItem(7, 2), QString());
    // Nothing was applied: the controls show what the rows hold, no user font.
    for (QWidget *w : targets())
        QCOMPARE(w->font(), QApplication::font(w));
    // A later save writes no font the user was told was not saved.
    m_program->allowSaves();
    // Changing an unrelated cell and saving shows the rolled-back font rows are not written along
    // with it.
    m_program->dataGrid().ChangeItem(1, 3, QStringLiteral("Salary"));
    m_program->save();
    QCOMPARE(m_program->loadedDataFile().GetItem(6, 2), QString());
}

void TestFontPanels::missingStoredFontKeepsDefault()
{
    storeRows(QStringLiteral("No Such Family"), QStringLiteral("7"));
    // An uninstalled family raises no prompt. It is marked in the sample label, left unselected,
    // kept out of the editors and applied nowhere.
    m_setup->LOADFONTS();
    QVERIFY(m_program->prompter.messages.isEmpty());
    QCOMPARE(fonts()->lblsample->text(), QStringLiteral("No Such Family (not installed)"));
    QCOMPARE(fonts()->selectedFont(), QString());
    QCOMPARE(editorFont(), QString());
    for (QWidget *w : targets())
        QCOMPARE(w->font(), QApplication::font(w));
    // The stored size 7 is ignored too: the page keeps Arial at 9.75.
    checkPageCells(PrintLayout::arial(), 9.75);
}

void TestFontPanels::keyboardLayouts_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("present");
    const QList<KeyboardLayouts::Layout> &layouts = KeyboardLayouts::all();
    // Two rows per layout. The index is passed rather than the layout itself, and keyboardLayouts
    // uses it to pick the matching click slot.
    for (int i = 0; i < layouts.size(); ++i) {
        QTest::addRow("%s present", qPrintable(layouts.at(i).family)) << i << true;
        QTest::addRow("%s missing", qPrintable(layouts.at(i).family)) << i << false;
    }
}

void TestFontPanels::keyboardLayouts()
{
    QFETCH(int, layout);
    QFETCH(bool, present);
    const KeyboardLayouts::Layout &chosen = KeyboardLayouts::all().at(layout);
    // The other two are always there, so that only the chosen one's presence varies.
    for (const KeyboardLayouts::Layout &l : KeyboardLayouts::all())
        if (present || l.family != chosen.family) copyLayoutFont(l.family);
    m_program->app().CreateAppFolders();

    click("sellanguage");
    // The link that opens the keyboard panel hides while the panel is open.
    QVERIFY(!child<QLabel>(m_setup, "sellanguage")->isVisible());
    QLabel *link = child<QLabel>(keyboard(), qPrintable(chosen.link));
    QCOMPARE(link->isVisible(), present);
    QCOMPARE(link->text(), chosen.caption);

    // The link of a missing font is hidden; its click is still what decides.
    std::array choose{&KeyboardPanel::English1_Click, &KeyboardPanel::Russian1_Click,
                      &KeyboardPanel::Russian2_Click};
    (keyboard()->*choose.at(layout))();
    QVERIFY(!keyboard()->imgselectedkeyboard->pixmap().isNull());
    // The preview must match KeyboardPicture::draw for that family pixel for pixel, whether or not
    // the font is installed.
    QCOMPARE(keyboard()->imgselectedkeyboard->pixmap().toImage(),
             KeyboardPicture::draw(chosen.family).toImage());
    QCOMPARE(link->isVisible(), present);
    click("setkeyboard");
    if (present) {
        QVERIFY(m_program->prompter.messages.isEmpty());
        QCOMPARE(keyboard()->imgselectedkeyboard->toolTip(), chosen.family);
        const List &file = m_program->loadedDataFile();
        QCOMPARE(file.GetItem(6, 2), chosen.family);
        // A layout is stored with size "8", and it is applied as 8.0 points, not the 8.25 the font
        // panel would report.
        QCOMPARE(file.GetItem(7, 2), QStringLiteral("8"));
        for (QWidget *w : targets()) {
            QCOMPARE(QFontInfo(w->font()).family(), chosen.family);
            QCOMPARE(w->font().pointSizeF(), 8.0);
        }
        checkPageCells(chosen.family, 8);
    } else {
        // For a missing font, setkeyboard shows the layout's own message with the Information
        // icon, then a Critical request to choose a layout, and stores nothing.
        QCOMPARE(m_program->prompter.texts(),
                 (QStringList{chosen.missingMessage, QStringLiteral("Please select keyboard layout")}));
        QCOMPARE(m_program->prompter.messages.first().icon, Icon::Information);
        QCOMPARE(m_program->prompter.last().icon, Icon::Critical);
        QCOMPARE(keyboard()->imgselectedkeyboard->toolTip(), QString());
        QCOMPARE(m_program->loadedDataFile().GetItem(6, 2), QString());
    }
    click("clsekeyboard");
    QVERIFY(!keyboard()->isVisible());
    QVERIFY(child<QLabel>(m_setup, "sellanguage")->isVisible());
}

void TestFontPanels::rememberedLayoutIsSet()
{
    // Only this layout's font is copied; the test then relies on Russian1 choosing the ORVR1
    // family.
    copyLayoutFont(QStringLiteral("ORVR1"));
    m_program->app().CreateAppFolders();
    click("sellanguage");
    click("Russian1");
    // The font panel clears the picture and keeps the choice.
    click("Languagesupport");
    // The picture is cleared, but the choice survives closing the font panel and reopening the
    // keyboard panel, so setkeyboard stores it with no prompt.
    QVERIFY(keyboard()->imgselectedkeyboard->pixmap().isNull());
    click("closelanguage");
    click("sellanguage");
    click("setkeyboard");
    QVERIFY(m_program->prompter.messages.isEmpty());
    QCOMPARE(m_program->loadedDataFile().GetItem(6, 2), QStringLiteral("ORVR1"));

    // The font going away later is shown as missing, and the controls fall back to their own font.
    LayoutFonts::removeAll();
    // Closing the keyboard panel reloads the fonts and finds the stored family no longer
    // installed.
    click("clsekeyboard");
    QVERIFY(m_program->prompter.messages.isEmpty());
    QCOMPARE(fonts()->lblsample->text(), QStringLiteral("ORVR1 (not installed)"));
    QCOMPARE(editorFont(), QString());
    for (QWidget *w : targets())
        QCOMPARE(w->font(), QApplication::font(w));
    checkPageCells(PrintLayout::arial(), 9.75);
}

void TestFontPanels::layoutFontDrawsLayoutLetters()
{
    copyLayoutFont(QStringLiteral("ORVR2"));
    m_program->app().CreateAppFolders();
    click("sellanguage");
    click("Russian2");
    click("setkeyboard");
    click("clsekeyboard");
    // The createincome link is clicked before typing into UserName.
    click("createincome");
    QLineEdit *name = child<QLineEdit>(m_setup, "UserName");
    QTest::keyClicks(name, QStringLiteral("qwe"));
    QCOMPARE(name->text(), QStringLiteral("qwe"));
    // Without focus no text cursor is drawn, so the grabs differ only in the text.
    name->clearFocus();
    const QImage typed = name->grab().toImage();

    // The same box showing the Cyrillic letters in DejaVu Sans, the layout font's source.
    const QFont layoutFont = name->font();
    QFont dejaVu = layoutFont;
    dejaVu.setFamilies({QStringLiteral("DejaVu Sans")});
    name->setFont(dejaVu);
    name->setText(QString::fromUtf8("йцу"));
    const QImage cyrillic = name->grab().toImage();
    name->setText(QString());
    const QImage empty = name->grab().toImage();
    // Guards against both grabs being blank, which would let the next comparison pass trivially.
    QVERIFY(cyrillic != empty);
    // The Latin keys typed in the layout font draw the same pixels as those Cyrillic letters in
    // DejaVu Sans, while the text itself stays Latin.
    QCOMPARE(typed, cyrillic);

    // The layout font and the typed text are put back, so the save below stores "qwe" as typed.
    name->setFont(layoutFont);
    name->setText(QStringLiteral("qwe"));
    click("lblSave");
    QCOMPARE(m_program->loadedDataFile().GetItem(1, 3), QStringLiteral("qwe"));
}

void TestFontPanels::backgroundsTakeHoverOff()
{
    // sendEvent delivers the move synchronously to the widget at local point (2, 2), without
    // moving the real cursor.
    const auto move = [](QWidget *w) {
        QMouseEvent event(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    struct Case
    {
        QWidget *background;
        QList<LinkLabel *> off;
        QList<LinkLabel *> kept;
    };
    FontPanel *f = fonts();
    KeyboardPanel *k = keyboard();
    const QList<LinkLabel *> keyboardLinks{k->English1,        k->Russian1,    k->Russian2,
                                           k->Languagesupport, k->setkeyboard, k->clsekeyboard};
    // Each case names a background, the links whose underline it must remove and the links it must
    // leave underlined. Image8 alone keeps English1 and Languagesupport.
    const QList<Case> cases{
        {f, {f->SetLanguage, f->closelanguage}, {}},
        {f->Image5, {f->SetLanguage, f->closelanguage}, {}},
        {f->Image1, {f->SetLanguage, f->closelanguage}, {}},
        {k, keyboardLinks, {}},
        {k->Image9, keyboardLinks, {}},
        {k->Image8, {k->setkeyboard, k->clsekeyboard}, {k->English1, k->Languagesupport}},
    };
    for (const Case &c : cases) {
        for (LinkLabel *link : c.off + c.kept) {
            // Hovering a link first must underline it, so the check after moving over the
            // background has something to remove.
            move(link);
            QVERIFY2(link->font().underline(), qPrintable(link->objectName()));
        }
        move(c.background);
        for (LinkLabel *link : c.off)
            QVERIFY2(!link->font().underline(), qPrintable(c.background->objectName() + link->objectName()));
        for (LinkLabel *link : c.kept)
            QVERIFY(link->font().underline());
    }
}

void TestFontPanels::picturesFollowKeyTable_data()
{
    QTest::addColumn<QString>("family");
    for (const KeyboardLayouts::Layout &l : KeyboardLayouts::all())
        QTest::newRow(qPrintable(l.family)) << l.family;
}

void TestFontPanels::picturesFollowKeyTable()
{
    QFETCH(QString, family);
    // Every key the picture shows draws, in the layout's font, the glyph that DejaVu Sans, the
    // font it was made from, has for the letter the picture puts on that key.
    const QRawFont layout(QStringLiteral(PENVARA_BINARY_DIR "/System/UVEN/") + family +
                              QStringLiteral(".ovf"),
                          20, QFont::PreferNoHinting);
    // The test needs DejaVu Sans installed at this system path; an invalid font fails the check
    // below.
    const QRawFont source(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 20,
                          QFont::PreferNoHinting);
    QVERIFY(layout.isValid());
    QVERIFY(source.isValid());
    int remapped = 0;
    for (const QString &row : KeyboardPicture::keyRows()) {
        // Each row is checked in lower case and in upper case.
        for (const QString &keys : {row, row.toUpper()}) {
            for (QChar key : keys) {
                const QString letter = KeyboardLayouts::letter(family, key);
                if (letter != QString(key)) ++remapped;
                const QList<quint32> drawn = layout.glyphIndexesForString(QString(key));
                const QList<quint32> expected = source.glyphIndexesForString(letter);
                // Exactly one glyph on each side, so comparing the first glyphs compares the whole
                // key.
                QCOMPARE(drawn.size(), 1);
                QCOMPARE(expected.size(), 1);
                QVERIFY2(layout.pathForGlyph(drawn.first()) == source.pathForGlyph(expected.first()),
                         qPrintable(QString(key) + QStringLiteral(" -> ") + letter));
            }
        }
    }
    // Every layout except ORVE1 must map at least one key to a different letter; ORVE1 must map
    // none.
    QCOMPARE(remapped > 0, family != QLatin1String("ORVE1"));
    QCOMPARE(KeyboardPicture::draw(family).size(), QSize(266, 90));
}

// QTEST_MAIN supplies main and creates the QApplication. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFontPanels)
#include "test_font_panels.moc"
