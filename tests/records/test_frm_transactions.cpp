/*
 * Runs the transactions window through Qt Test, checking how income and expense transactions are
 * entered, refused, dated and saved. Each test starts from a small data grid that `init` saves to
 * disk and then drives the shown window through link clicks, key events and direct signal
 * emissions. The recorded prompts, the on-screen labels and a fresh load of the data file are then
 * compared. The amount box's filter is exercised under several locales and every way text can
 * arrive, and save failures and folder-sync failures are forced to check what the window and file
 * keep.
 */
#include "app/PenvaraProgram.h"
#include "grid/List.h"
#include "platform/SafeFile.h"
#include "records/ui/TransactionEntryPanel.h"
#include "records/ui/frmIncome.h"
#include "records/ui/frmTransactions.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "support/DataGridFixture.h"
#include "support/RecordsProgram.h"
#include "support/WindowControls.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <cerrno>

using Icon = Prompter::Icon;

namespace {
// The ways text comes into an amount box.
enum Entry
{
    // Keys sends plain key clicks, Keypad sends the same characters with the keypad modifier,
    // Paste goes through the selection or insert, and InputMethod sends one commit string.
    Keys,
    Keypad,
    Paste,
    InputMethod
};
} // namespace

// Qt Test runs each private slot as a test, calling `init` before and `cleanup` after it, so every
// test gets a freshly saved program and a new window.
class TestFrmTransactions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recordsIncomeThenExpense();
    void refusals_data();
    void refusals();
    void amountBoxTakesOnlyAmounts();
    void everyEntryPassesTheAmountRule_data();
    void everyEntryPassesTheAmountRule();
    void decimalCommaIsStoredAsPoint();
    void calendarDateLastsUntilFrameOpensAgain();
    void calendarGoesWithTheFrame_data();
    void calendarGoesWithTheFrame();
    void emptyListOffersSetup_data();
    void emptyListOffersSetup();
    void failedSaveShowsNoSuccess();
    void unsyncedFolderKeepsTheSavedTransaction_data();
    void unsyncedFolderKeepsTheSavedTransaction();
    void leavingResetsToTaskMenu();

private:
    // Looks a widget of type T up by object name inside the window under test; the helpers below
    // always act on `m_window`.
    template <typename T> T *child(const char *name) const
    {
        return windowcontrols::child<T>(m_window, name);
    }
    void click(const char *link) { windowcontrols::click(m_window, link); }
    // The pick is made in the name list `List1`, so it only works once an income or expense frame
    // has filled that list.
    void pickName(const QString &name) { windowcontrols::pickName(child<QListWidget>("List1"), name); }

    // Owns the program for one test; resetting it in `cleanup` discards the window that `m_window`
    // points into.
    std::unique_ptr<RecordsProgram> m_program;
    frmTransactions *m_window = nullptr;
};

void TestFrmTransactions::init()
{
    m_program = std::make_unique<RecordsProgram>();
    List &grid = m_program->dataGrid();
    // Salary at grid row 3 with 100, Bonus at row 5 with 0 and Food at row 1 with 40 are the
    // starting values that later sums build on, e.g. Salary 100 + 25 = 125.
    datagrid::putIncome(grid, 3, QStringLiteral("Salary"), QStringLiteral("100"));
    datagrid::putIncome(grid, 5, QStringLiteral("Bonus"), QStringLiteral("0"));
    datagrid::putExpense(grid, 1, QStringLiteral("Food"), QStringLiteral("40"));
    // The three totals start at 500, 800 and 300; each test's expected totals are these plus or
    // minus the amounts it saves.
    datagrid::setTotals(grid, QStringLiteral("500"), QStringLiteral("800"), QStringLiteral("300"));
    // Saved before the window opens so a later `loadDataFile` starts from the same grid, and a
    // refused save can be checked as leaving the file unchanged.
    m_program->save();
    m_window = m_program->app().transactions();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestFrmTransactions::cleanup()
{
    m_program.reset();
    // Several tests set a default locale for the amount filter; restoring it keeps that locale
    // from leaking into the next test.
    QLocale::setDefault(QLocale::system());
}

void TestFrmTransactions::recordsIncomeThenExpense()
{
    click("createincome");
    QVERIFY(child<QFrame>("IncomeExpenseFrame")->isVisible());
    QVERIFY(!child<QLabel>("createincome")->isVisible());
    QCOMPARE(child<QLabel>("lblnumbername")->text(), QStringLiteral("Income Number:"));
    QCOMPARE(child<QLabel>("lbldate")->text(), QStringLiteral("3/14/2026"));
    auto *list = child<QListWidget>("List1");
    QCOMPARE(list->count(), 2);
    // Bonus comes first although Salary sits in the earlier grid row, so the list is sorted by
    // name.
    QCOMPARE(list->item(0)->text(), QStringLiteral("Bonus")); // sorted, not in grid order

    pickName(QStringLiteral("Salary"));
    QCOMPARE(child<QLabel>("lblNumber")->text(), QStringLiteral("2"));
    QCOMPARE(child<QLabel>("lblCurrentValue")->text(), QStringLiteral("100"));
    auto *value = child<QLineEdit>("TransactionValue");
    QCOMPARE(value->text(), QString());
    QTest::keyClicks(value, QStringLiteral("25"));
    QTest::keyClicks(child<QLineEdit>("txtNote"), QStringLiteral("March"));
    click("lblSave");
    QCOMPARE(m_program->prompter.last().text, QStringLiteral("Transaction Saved"));
    QCOMPARE(m_program->prompter.last().icon, Icon::None);
    // The shown value is Salary's 100 plus the saved 25; the amount box is emptied for the next
    // entry.
    QCOMPARE(child<QLabel>("lblCurrentValue")->text(), QStringLiteral("125"));
    QCOMPARE(child<QLabel>("lblNumber")->text(), QStringLiteral("2"));
    QCOMPARE(value->text(), QString());

    // A second transaction for the same name needs no new choice.
    QTest::keyClicks(value, QStringLiteral("5"));
    // Return in the amount box saves like the Save link, keeping the chosen name: 125 + 5 = 130.
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(child<QLabel>("lblCurrentValue")->text(), QStringLiteral("130"));

    // Expense through the type combo.
    auto *type = child<QComboBox>("cmbType");
    // Setting the index programmatically does not emit `activated`, so the signal is emitted by
    // hand to run the window's type handler.
    type->setCurrentIndex(1);
    emit type->activated(1);
    QCOMPARE(child<QLabel>("lblnumbername")->text(), QStringLiteral("Expense Number:"));
    QCOMPARE(child<QLineEdit>("txtNote")->text(), QString());
    pickName(QStringLiteral("Food"));
    // The leading zeros are kept as typed and appear as "007" in the stored row, while Food's
    // value still rises by 7, from 40 to 47.
    QTest::keyClicks(value, QStringLiteral("007"));
    click("lblSave");

    List file;
    QVERIFY(RecordsProgram::loadDataFile(file));
    // First total 500 + 25 + 5 - 7 = 523, second 800 + 25 + 5 = 830, third 300 + 7 = 307.
    QCOMPARE(datagrid::totals(file), QStringLiteral("523|830|307"));
    // Columns 9 to 14 of each transaction row hold date, name, income amount, expense amount,
    // running first total and note; 500 + 25 gives the 525 here.
    QCOMPARE(datagrid::cells(file, 1, 9, 14), QStringLiteral("3/14/2026|Salary|25||525|March"));
    QCOMPARE(datagrid::cells(file, 2, 9, 14), QStringLiteral("3/14/2026|Salary|5||530|March"));
    QCOMPARE(datagrid::cells(file, 3, 9, 14), QStringLiteral("3/14/2026|Food||007|523|"));
    QCOMPARE(datagrid::cells(file, 3, 3, 5), QStringLiteral("Salary||130"));
    QCOMPARE(datagrid::cells(file, 1, 6, 8), QStringLiteral("Food||47"));
    QCOMPARE(file.ListCount, 7);
}

// Each row says whether a name is picked before Save, what amount is typed and which critical
// message must appear.
void TestFrmTransactions::refusals_data()
{
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty amount") << true << ""
                                  << "Transaction value must be numbered!";
    QTest::newRow("lone dot") << true << "."
                              << "Transaction value must be numbered!";
    QTest::newRow("zero") << true << "0"
                          << "Transaction value must be more than zero! ";
    QTest::newRow("zero with decimals") << true << "0.00"
                                        << "Transaction value must be more than zero! ";
    QTest::newRow("no name") << false << "5"
                             << "Please select Income for this transaction.";
}

void TestFrmTransactions::refusals()
{
    QFETCH(bool, pick);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    click("createincome");
    if (pick) pickName(QStringLiteral("Salary"));
    auto *value = child<QLineEdit>("TransactionValue");
    value->clear();
    QTest::keyClicks(value, amount);
    click("lblSave");
    QCOMPARE(m_program->prompter.last().text, message);
    QCOMPARE(m_program->prompter.last().icon, Icon::Critical);
    // With a name picked the refused amount is cleared from the box; with no name it is left as
    // typed.
    QCOMPARE(value->text(), pick ? QString() : amount);
    List file;
    QVERIFY(RecordsProgram::loadDataFile(file));
    QCOMPARE(datagrid::totals(file), QStringLiteral("500|800|300"));
    // The first transaction row stays blank and the totals stay at their start, so a refusal
    // writes nothing.
    QCOMPARE(datagrid::cells(file, 1, 9, 14), QStringLiteral("|||||"));
}

void TestFrmTransactions::amountBoxTakesOnlyAmounts()
{
    click("createincome");
    pickName(QStringLiteral("Salary"));
    auto *value = child<QLineEdit>("TransactionValue");
    // Under the test's locale the filter drops the letter, the minus and the comma, and refuses
    // digits past two decimals: 1, 2, ., 3, 4 are kept, so the box shows 12.34.
    QTest::keyClicks(value, QStringLiteral("1a2-,.3456"));
    QCOMPARE(value->text(), QStringLiteral("12.34"));
    QTest::keyClick(value, Qt::Key_Backspace);
    QCOMPARE(value->text(), QStringLiteral("12.3"));
    // Delete types no character, even where the keyboard gives it one (DEL).
    value->setCursorPosition(0);
    // The key event carries the DEL character as text, checking that Delete removes the character
    // after the cursor and inserts nothing.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(value, &del);
    QCOMPARE(value->text(), QStringLiteral("2.3"));
    // Text dropped on the box is no way round the filter either.
    QMimeData dragged;
    dragged.setText(QStringLiteral("+1e-3"));
    const QPoint centre = value->rect().center();
    // A drop is only delivered after a drag-enter on the same widget, so the enter event is sent
    // first.
    QDragEnterEvent enter(centre, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(value, &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(value, &drop);
    QCOMPARE(value->text(), QStringLiteral("2.3"));
    // Up in the note box goes back to the amount box, which empties itself.
    QTest::keyClick(value, Qt::Key_Down);
    QTest::keyClick(child<QLineEdit>("txtNote"), Qt::Key_Up);
    QCOMPARE(value->text(), QString());
}

void TestFrmTransactions::everyEntryPassesTheAmountRule_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");
    // Builds one data row; the entry kind is stored as an int because the column type is int.
    const auto row = [](const char *name, const char *locale, const char *before, Entry entry,
                        const char *entered, const char *shown) {
        QTest::newRow(name) << QString::fromLatin1(locale) << QString::fromLatin1(before) << int(entry)
                            << QString::fromLatin1(entered) << QString::fromLatin1(shown);
    };
    // The locale's decimal sign is the decimal point; elsewhere a comma stays refused.
    row("comma typed, German", "de_DE", "", Keys, "12,50", "12.50");
    row("comma typed, French", "fr_FR", "", Keys, "3,5", "3.5");
    row("comma typed, Russian", "ru_RU", "", Keys, "0,75", "0.75");
    // In en_US the comma is not the decimal sign, so typed "12,50" loses its comma and reads 1250.
    row("comma typed, American", "en_US", "", Keys, "12,50", "1250");
    row("dot typed, German", "de_DE", "", Keys, "12.5", "12.5");
    // The dot is taken as the decimal point, then the comma is refused because a decimal point
    // already exists, leaving 1.23.
    row("comma after a dot, German", "de_DE", "", Keys, "1.2,3", "1.23");
    row("third decimal after a comma", "de_DE", "", Keys, "12,505", "12.50");
    // A keypad comma counts as a decimal sign whatever the locale, as both the American and German
    // rows show.
    row("keypad comma, American", "en_US", "", Keypad, "7,25", "7.25");
    row("keypad comma, German", "de_DE", "", Keypad, "7,25", "7.25");
    row("keypad dot, German", "de_DE", "", Keypad, "7.25", "7.25");
    // Pasted text and an input method's text pass the same rule as a whole.
    row("exponent pasted", "en_US", "5", Paste, "9e9", "5");
    row("sign pasted", "en_US", "", Paste, "-5", "");
    row("second dot pasted", "en_US", "1.5", Paste, ".5", "1.5");
    row("amount pasted", "en_US", "", Paste, "12.50", "12.50");
    // The nine pasted digits are cut to seven, so the box has a length limit of seven for this
    // text.
    row("past the length", "en_US", "", Paste, "123456789", "1234567");
    row("comma pasted, German", "de_DE", "", Paste, "12,50", "12.50");
    row("comma pasted, American", "en_US", "", Paste, "12,50", "");
    // Grouping dots mixed with a decimal comma are not an amount, so nothing of the paste is
    // taken.
    row("grouped pasted, German", "de_DE", "", Paste, "1.250,50", "");
    row("exponent from an input method", "en_US", "5", InputMethod, "9e9", "5");
    row("comma from an input method", "de_DE", "", InputMethod, "12,50", "12.50");
}

void TestFrmTransactions::everyEntryPassesTheAmountRule()
{
    QFETCH(QString, locale);
    QFETCH(QString, before);
    QFETCH(int, entry);
    QFETCH(QString, entered);
    QFETCH(QString, shown);
    // Sets the locale the filter reads its decimal sign from; `cleanup` puts it back to the system
    // locale.
    QLocale::setDefault(QLocale(locale));
    click("createincome");
    pickName(QStringLiteral("Salary"));
    auto *value = child<QLineEdit>("TransactionValue");
    QTest::keyClicks(value, before);
    // Checks the starting text got in unfiltered, so the comparison at the end sees only the
    // effect of the second entry.
    QCOMPARE(value->text(), before);
    switch (entry) {
    case Keys:
        QTest::keyClicks(value, entered);
        break;
    case Keypad:
        QTest::keyClicks(value, entered, Qt::KeypadModifier);
        break;
    case Paste: {
        // The middle button pastes the selection where the platform has one; the paste ends in
        // the box's insert, as every other paste does.
        QClipboard *clipboard = QGuiApplication::clipboard();
        // Only platforms with a selection clipboard paste it on a middle click; elsewhere `insert`
        // takes the same path.
        if (clipboard->supportsSelection()) {
            clipboard->setText(entered, QClipboard::Selection);
            QTest::mouseClick(value, Qt::MiddleButton, {}, QPoint(value->width() - 4, value->height() / 2));
        } else {
            value->insert(entered);
        }
        break;
    }
    case InputMethod: {
        // An input method event with only a commit string inserts that text in one step, like a
        // paste.
        QInputMethodEvent typed;
        typed.setCommitString(entered);
        QApplication::sendEvent(value, &typed);
        break;
    }
    }
    QCOMPARE(value->text(), shown);
}

void TestFrmTransactions::decimalCommaIsStoredAsPoint()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    click("createincome");
    pickName(QStringLiteral("Salary"));
    QTest::keyClicks(child<QLineEdit>("TransactionValue"), QStringLiteral("12,50"));
    click("lblSave");
    QCOMPARE(m_program->prompter.last().text, QStringLiteral("Transaction Saved"));
    // 100 + 12.5 = 112.5, so the comma was read as a decimal point when summing.
    QCOMPARE(child<QLabel>("lblCurrentValue")->text(), QStringLiteral("112.5"));
    List file;
    QVERIFY(RecordsProgram::loadDataFile(file));
    // The amount is stored as "12.50" with a point and the running total as 512.5, not in German
    // notation.
    QCOMPARE(datagrid::cells(file, 1, 9, 14), QStringLiteral("3/14/2026|Salary|12.50||512.5|"));
    QCOMPARE(datagrid::totals(file), QStringLiteral("512.5|812.5|300"));
}

void TestFrmTransactions::calendarDateLastsUntilFrameOpensAgain()
{
    click("createincome");
    click("lbldate");
    auto *calendar = child<QCalendarWidget>("MonthView1");
    QVERIFY(calendar->isVisible());
    // Emitting `clicked` directly picks the date without depending on where the calendar draws
    // that day.
    emit calendar->clicked(QDate(2026, 2, 28));
    QVERIFY(!calendar->isVisible());
    QCOMPARE(child<QLabel>("lbldate")->text(), QStringLiteral("2/28/2026"));
    pickName(QStringLiteral("Bonus"));
    QTest::keyClicks(child<QLineEdit>("TransactionValue"), QStringLiteral("1"));
    click("lblSave");
    // Column 9 of the first transaction row holds the date, so the chosen date was saved, not the
    // default.
    QCOMPARE(m_program->dataGrid().GetItem(1, 9), QStringLiteral("2/28/2026"));
    click("lbldate");
    // Escape on the open calendar hides it without picking a date.
    QTest::keyClick(calendar, Qt::Key_Escape);
    QVERIFY(!calendar->isVisible());
    click("lblCancel");
    click("createincome");
    // Cancelling and opening the frame again brings back the default date, so a picked date lasts
    // only while the frame stays open.
    QCOMPARE(child<QLabel>("lbldate")->text(), QStringLiteral("3/14/2026"));
}

void TestFrmTransactions::calendarGoesWithTheFrame_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Close") << "Close";
    QTest::newRow("Escape in the amount box") << "Escape";
    QTest::newRow("another window") << "Reports";
}

void TestFrmTransactions::calendarGoesWithTheFrame()
{
    QFETCH(QString, way);
    click("createincome");
    click("lbldate");
    auto *calendar = child<QCalendarWidget>("MonthView1");
    // The calendar's close button must hide along with the calendar, so both are checked after
    // each way out.
    auto *exit = child<QPushButton>("MonthView1EXIT");
    QVERIFY(calendar->isVisible());
    if (way == QLatin1String("Close")) {
        click("lblCancel");
    } else if (way == QLatin1String("Escape")) {
        QTest::keyClick(child<QLineEdit>("TransactionValue"), Qt::Key_Escape);
    } else {
        // Reports hides this window; showing it again checks what state it reopens in.
        m_window->Reports_Click();
        m_window->show();
    }
    // `Label1` being visible means the window is back on its task menu.
    QVERIFY(child<QLabel>("Label1")->isVisible());
    QVERIFY(!calendar->isVisible());
    QVERIFY(!exit->isVisible());
}

void TestFrmTransactions::emptyListOffersSetup_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TestFrmTransactions::emptyListOffersSetup()
{
    QFETCH(bool, yes);
    // Clearing Food's name in row 1, column 6 leaves the expense list empty, which triggers the
    // setup offer.
    m_program->dataGrid().ChangeItem(1, 6, QString());
    // Queues the answer the prompter gives to the next Yes/No question, before the click that asks
    // it.
    m_program->prompter.answer(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
    click("createexpense");
    const QList<Prompter::Message> &messages = m_program->prompter.messages;
    QCOMPARE(messages.at(0).text,
             QStringLiteral("You don't have any expenses setup yet. Do you want to set one now?"));
    QCOMPARE(messages.at(0).buttons, Prompter::Buttons::YesNo);
    QCOMPARE(messages.at(0).icon, Icon::None);
    if (!yes) {
        QCOMPARE(
            messages.at(1).text,
            QStringLiteral("You can't record expense transactions before you have at least one expense!"));
        QCOMPARE(messages.at(1).icon, Icon::Critical);
        QVERIFY(child<QLabel>("createincome")->isVisible());
        return;
    }
    // On Yes the income window opens in expense mode and this window hides.
    frmIncome *setup = m_program->app().income();
    QVERIFY(setup->isVisible());
    QVERIFY(!m_window->isVisible());
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(1).text, QStringLiteral("Enter an expense name and click on the save button:"));
    QCOMPARE(messages.at(1).icon, Icon::Information);
    QVERIFY(setup->findChild<QFrame *>(QStringLiteral("IncomeExpenseFrame"))->isVisible());
    QCOMPARE(setup->findChild<QComboBox *>(QStringLiteral("cmbType"))->currentText(),
             QStringLiteral("Expense"));
    // The transactions window was left on its task menu.
    QVERIFY(!child<QFrame>("IncomeExpenseFrame")->isVisibleTo(m_window));
    QVERIFY(child<QLabel>("createincome")->isVisibleTo(m_window));
}

void TestFrmTransactions::failedSaveShowsNoSuccess()
{
    click("createincome");
    pickName(QStringLiteral("Salary"));
    auto *value = child<QLineEdit>("TransactionValue");
    QTest::keyClicks(value, QStringLiteral("25"));
    // From here the program's saves are meant to fail, until `allowSaves` below.
    m_program->breakSaves();
    QTest::keyClick(value, Qt::Key_Return);
    // A failed save must not be reported as a success, and the last prompt must be the
    // save-failure text.
    QVERIFY(!m_program->prompter.texts().contains(QStringLiteral("Transaction Saved")));
    QCOMPARE(m_program->prompter.last().icon, Icon::Critical);
    QCOMPARE(m_program->prompter.last().text, MoneyBook::saveFailedText());

    // The window stays as it was before Save: the total that was not stored is not shown, and
    // the typed amount survives the window getting the focus back from the message box.
    QCOMPARE(child<QLabel>("lblCurrentValue")->text(), QStringLiteral("100"));
    // Simulates the window regaining focus after the message box closes, which must not clear the
    // typed amount.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(value, &back);
    QCOMPARE(value->text(), QStringLiteral("25"));

    // Saving again once the disk works stores the transaction once.
    m_program->allowSaves();
    // Clears the recorded prompts so `last()` below refers only to the retried save.
    m_program->prompter.reset();
    click("lblSave");
    QCOMPARE(m_program->prompter.last().text, QStringLiteral("Transaction Saved"));
    QCOMPARE(child<QLabel>("lblCurrentValue")->text(), QStringLiteral("125"));
    List file;
    QVERIFY(RecordsProgram::loadDataFile(file));
    QCOMPARE(datagrid::cells(file, 3, 3, 5), QStringLiteral("Salary||125"));
    QCOMPARE(datagrid::totals(file), QStringLiteral("525|825|300"));
    // The second transaction row is blank, so the failed attempt left nothing behind and the retry
    // wrote a single row.
    QCOMPARE(datagrid::cells(file, 2, 9, 14), QStringLiteral("|||||"));
}

void TestFrmTransactions::unsyncedFolderKeepsTheSavedTransaction_data()
{
    // Each row gives the errno the fake folder sync fails with and whether a warning should
    // follow.
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("warned");
    // The file took the new name, but the disk did not confirm it.
    QTest::newRow("folder sync fails") << EIO << true;
    // A file system whose folders cannot be synced at all.
    QTest::newRow("folders cannot be synced") << EINVAL << false;
}

// Once the data file holds the transaction it is saved: the window, the grid and the file, which
// the reports and the next start read, agree, and entering it again would count it twice.
void TestFrmTransactions::unsyncedFolderKeepsTheSavedTransaction()
{
    QFETCH(int, error);
    QFETCH(bool, warned);
    click("createincome");
    pickName(QStringLiteral("Salary"));
    QTest::keyClicks(child<QLineEdit>("TransactionValue"), QStringLiteral("25"));
    // The unary plus turns each captureless lambda into a plain function pointer so the
    // conditional has one type; each sets errno and returns -1.
    SafeFile::setFolderSyncFunction(error == EIO ? +[](int) { return errno = EIO, -1; }
                                                 : +[](int) { return errno = EINVAL, -1; });
    click("lblSave");
    // Puts the default folder sync back right after the save, so nothing after this test fails on
    // syncing.
    SafeFile::setFolderSyncFunction(nullptr);
    // During the save's handler only the success prompt has appeared.
    QCOMPARE(m_program->prompter.texts(), QStringList{QStringLiteral("Transaction Saved")});
    // The warning comes once the save's handler is over.
    QCoreApplication::processEvents();
    QStringList expected{QStringLiteral("Transaction Saved")};
    if (warned) expected << Penvara::unsyncedWriteText();
    QCOMPARE(m_program->prompter.texts(), expected);
    if (warned) QCOMPARE(m_program->prompter.last().icon, Icon::Exclamation);

    QCOMPARE(child<QLabel>("lblCurrentValue")->text(), QStringLiteral("125"));
    const List &grid = m_program->dataGrid();
    List file;
    QVERIFY(RecordsProgram::loadDataFile(file));
    QCOMPARE(file.ListCount, grid.ListCount);
    // Each row of the loaded file matches the in-memory grid, columns 1 to 14.
    for (qint32 row = 1; row <= grid.ListCount; ++row)
        QCOMPARE(datagrid::cells(file, row, 1, 14), datagrid::cells(grid, row, 1, 14));
    QCOMPARE(datagrid::cells(file, 3, 3, 5), QStringLiteral("Salary||125"));
    // Totals are 500 + 25, 800 + 25 and the unchanged 300, the same as a save with no sync
    // problem.
    QCOMPARE(datagrid::totals(file), QStringLiteral("525|825|300"));
}

void TestFrmTransactions::leavingResetsToTaskMenu()
{
    click("createexpense");
    QVERIFY(child<QFrame>("IncomeExpenseFrame")->isVisible());
    // Choosing Transactions while already here keeps the window shown.
    m_window->Transactions_Click();
    QVERIFY(m_window->isVisible());
    // Going to Reports hides the window, and showing it again must give the task menu with the
    // frame and name list hidden.
    m_window->Reports_Click();
    QVERIFY(!m_window->isVisible());
    m_window->show();
    QVERIFY(child<QLabel>("Label1")->isVisible());
    QVERIFY(child<QLabel>("createexpense")->isVisible());
    QVERIFY(!child<QFrame>("IncomeExpenseFrame")->isVisible());
    QVERIFY(!child<QListWidget>("List1")->isVisible());
    // Leaving and coming back raises no prompt.
    QCOMPARE(m_program->prompter.messages.size(), 0);
}

// Creates the application object and runs every slot test in declaration order.
QTEST_MAIN(TestFrmTransactions)
#include "test_frm_transactions.moc"
