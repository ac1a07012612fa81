/*
 * Drives the frmIncome window of a RecordsProgram through its named child widgets, much as a user
 * would: clicking links, typing into boxes, picking names and pressing keys. init builds a new
 * program for each test. Its prompter records every message shown and returns answers queued
 * beforehand, so tests can check both what the user was told and each answer's outcome. Stored
 * results are read through loaded(), the List the program gives for its data file, and compared
 * with the grid in memory. Totals read balance|income|expense; columns 3 to 5 hold incomes, 6 to 8
 * expenses, and 9 to 14 log records.
 */
#include "app/PenvaraProgram.h"
#include "grid/List.h"
#include "records/MoneyBook.h"
#include "records/ui/SetupTasksPanel.h"
#include "records/ui/frmIncome.h"
#include "records/ui/frmTransactions.h"
#include "reports/ui/frmReports.h"
#include "shell/ProgramFolder.h"
#include "support/DataGridFixture.h"
#include "support/RecordsProgram.h"
#include "support/WindowControls.h"

#include <QComboBox>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using Icon = Prompter::Icon;
using Answer = Prompter::Answer;

class TestFrmIncome : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void createsIncomesAndExpenses();
    void saveRefusals_data();
    void saveRefusals();
    void deletesEntry_data();
    void deletesEntry();
    void deleteNeedsSelection();
    void typeComboTurnsBackToIncome();
    void adjustsBalance();
    void adjustRefusals_data();
    void adjustRefusals();
    void adjustBoxesPassTheAmountRule_data();
    void adjustBoxesPassTheAmountRule();
    void deletesAllTransactions_data();
    void deletesAllTransactions();
    void failedSavesAreReported();
    void fullGridRefusesEveryWriter_data();
    void fullGridRefusesEveryWriter();
    void leavingResetsWindow();
    void doubleClickActsOnce();
    void boxCutInsideACharacterStoresWhatTheFileHolds();

private:
    // Looks up a child of the window by object name, so each test names widgets as the window
    // does.
    template <typename T> T *child(const char *name) const
    {
        return windowcontrols::child<T>(m_window, name);
    }
    void click(const char *link) { windowcontrols::click(m_window, link); }
    void pickName(const QString &name) { windowcontrols::pickName(child<QListWidget>("List1"), name); }
    // Clears the box, then sends real key events, so the box acts on typed input just as it would
    // for a user.
    void type(const char *box, const QString &text)
    {
        child<QLineEdit>(box)->clear();
        QTest::keyClicks(child<QLineEdit>(box), text);
    }
    // This is the List the program keeps for its data file, used to check what a save stored.
    const List &loaded() { return m_program->loadedDataFile(); }

    std::unique_ptr<RecordsProgram> m_program;
    frmIncome *m_window = nullptr;
};

void TestFrmIncome::init()
{
    // A new program per test means no data or prompter state carries over. The window is shown and
    // exposed before any click is sent to it.
    m_program = std::make_unique<RecordsProgram>();
    m_window = m_program->app().income();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestFrmIncome::cleanup()
{
    m_program.reset();
    // Restores the locale that adjustBoxesPassTheAmountRule switches to French.
    QLocale::setDefault(QLocale::system());
}

void TestFrmIncome::createsIncomesAndExpenses()
{
    click("createincome");
    QVERIFY(child<QFrame>("IncomeExpenseFrame")->isVisible());
    QVERIFY(!child<QLabel>("adjustbalance")->isVisible());
    type("UserName", QStringLiteral("Salary"));
    type("txtNote", QStringLiteral("job"));
    click("lblSave");
    type("UserName", QStringLiteral("Bonus"));
    // Return in the name box saves just like lblSave: the name box empties, but the note stays for
    // the next entry.
    QTest::keyClick(child<QLineEdit>("UserName"), Qt::Key_Return);
    QCOMPARE(child<QLineEdit>("UserName")->text(), QString());
    QCOMPARE(child<QLineEdit>("txtNote")->text(), QStringLiteral("job")); // the note stays
    QCOMPARE(child<QLabel>("lblNumber")->text(), QStringLiteral("0"));
    // Bonus is listed first, even though it was saved second.
    auto *list = child<QListWidget>("List1");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Bonus"));

    // An expense may bear an income's name.
    click("lblCancel");
    QVERIFY(child<QLabel>("Label1")->isVisible());
    click("createexpense");
    QCOMPARE(child<QComboBox>("cmbType")->currentText(), QStringLiteral("Expense"));
    QCOMPARE(child<QLabel>("lblnumbername")->text(), QStringLiteral("Expense Number:"));
    type("UserName", QStringLiteral("Salary"));
    click("lblSave");
    // An expense with an income's name is accepted without any message.
    QVERIFY(m_program->prompter.messages.isEmpty());

    const List &file = loaded();
    // The incomes Salary and Bonus take rows 1 and 2; the expense Salary takes row 1 of columns 6
    // to 8 with an empty note. Creating writes no totals and no log record.
    QCOMPARE(datagrid::cells(file, 1, 3, 8), QStringLiteral("Salary|job|0|Salary||0"));
    QCOMPARE(datagrid::cells(file, 2, 3, 8), QStringLiteral("Bonus|job|0|||"));
    QCOMPARE(datagrid::totals(file), QStringLiteral("0|0|0"));
    QCOMPARE(datagrid::cells(file, 1, 9, 14), QStringLiteral("|||||"));

    // Choosing a name shows the entry.
    click("createincome");
    pickName(QStringLiteral("Salary"));
    QCOMPARE(child<QLineEdit>("UserName")->text(), QStringLiteral("Salary"));
    QCOMPARE(child<QLineEdit>("txtNote")->text(), QStringLiteral("job"));
    // lblNumber is not the grid row: Salary is stored in row 1 yet shows 2.
    QCOMPARE(child<QLabel>("lblNumber")->text(), QStringLiteral("2"));
}

void TestFrmIncome::saveRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::newRow("blank") << ""
                           << "Name can't be blank! " << int(Icon::Critical);
    QTest::newRow("existing") << "Rent"
                              << "Rent Already exist like an Income" << int(Icon::Information);
}

void TestFrmIncome::saveRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, icon);
    // Rent is saved as an income in row 1 first, so a second Rent collides. Any refused save
    // leaves row 2 empty in the file.
    m_program->dataGrid().ChangeItem(1, 3, QStringLiteral("Rent"));
    m_program->save();
    click("createincome");
    type("UserName", name);
    type("txtNote", QStringLiteral("note"));
    click("lblSave");
    // Exactly one message is shown: a blank name is Critical, a taken name only Information.
    QCOMPARE(m_program->prompter.texts(), QStringList{message});
    QCOMPARE(int(m_program->prompter.last().icon), icon);
    QCOMPARE(datagrid::cells(loaded(), 2, 3, 5), QStringLiteral("||"));
}

void TestFrmIncome::deletesEntry_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("record");
    // Yes with 12.25 books -12.25, so expense becomes 87.75 and balance 112.25. A value of -5
    // books 5, raising expense to 105 and lowering balance to 95. No changes nothing. An empty
    // value asks no question and books -0.
    QTest::newRow("yes") << "12.25" << true << "112.25|200|87.75"
                         << "3/14/2026|Rent||-12.25|112.25|Expense (Rent) deleted!";
    QTest::newRow("no") << "12.25" << false << "100|200|100"
                        << "|||||";
    QTest::newRow("negative value") << "-5" << true << "95|200|105"
                                    << "3/14/2026|Rent||5|95|Expense (Rent) deleted!";
    QTest::newRow("empty value asks nothing") << "" << true << "100|200|100"
                                              << "3/14/2026|Rent||-0|100|Expense (Rent) deleted!";
}

void TestFrmIncome::deletesEntry()
{
    QFETCH(QString, current);
    QFETCH(bool, yes);
    QFETCH(QString, totals);
    QFETCH(QString, record);
    List &grid = m_program->dataGrid();
    // Rent goes in expense row 2 and Car in row 3, with balance 100, income 200 and expense 100.
    grid.ChangeItem(2, 6, QStringLiteral("Rent"));
    grid.ChangeItem(2, 7, QStringLiteral("flat"));
    grid.ChangeItem(2, 8, current);
    grid.ChangeItem(3, 6, QStringLiteral("Car"));
    datagrid::setTotals(grid, QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("100"));
    m_program->save();

    click("createexpense");
    pickName(QStringLiteral("Rent"));
    QCOMPARE(child<QLabel>("lblCurrentValue")->text(), current);
    // The name box no longer decides which entry goes.
    type("UserName", QStringLiteral("Car"));
    m_program->prompter.answer(yes ? Answer::Yes : Answer::No);
    // The queued answer is set before the Delete key on the list, which deletes the picked entry.
    QTest::keyClick(child<QListWidget>("List1"), Qt::Key_Delete);
    if (!current.isEmpty()) {
        const Prompter::Message &question = m_program->prompter.messages.at(0);
        QCOMPARE(question.text,
                 QStringLiteral("Deleting Rent will change your balance for %1!  Proceed with deletion?")
                     .arg(current));
        QCOMPARE(question.title, QStringLiteral("Attention: Deletion Warning! "));
        QCOMPARE(question.icon, Icon::Critical);
        QCOMPARE(question.defaultAnswer, std::optional(Answer::No));
    } else {
        QVERIFY(m_program->prompter.messages.isEmpty());
    }
    const List &file = loaded();
    QCOMPARE(datagrid::totals(file), totals);
    QCOMPARE(datagrid::cells(file, 1, 9, 14), record);
    QCOMPARE(datagrid::cells(file, 2, 6, 8),
             yes ? QStringLiteral("||") : QStringLiteral("Rent|flat|") + current);
    QCOMPARE(datagrid::cells(file, 3, 6, 6), QStringLiteral("Car"));
    // After a yes only Car remains in the list, and the value label resets to 0.
    if (yes) {
        QCOMPARE(child<QListWidget>("List1")->count(), 1);
        QCOMPARE(child<QLabel>("lblNumber")->text(), QStringLiteral("2"));
        QCOMPARE(child<QLabel>("lblCurrentValue")->text(), QStringLiteral("0"));
    }
}

void TestFrmIncome::deleteNeedsSelection()
{
    m_program->dataGrid().ChangeItem(1, 3, QStringLiteral("Rent"));
    click("createincome");
    type("UserName", QStringLiteral("Rent"));
    // Typing a name does not select it: without a pick, the delete is refused and Rent stays.
    click("lbldelete");
    QCOMPARE(m_program->prompter.texts(), QStringList{QStringLiteral("Please select Income to delete.")});
    QCOMPARE(m_program->prompter.last().icon, Icon::Critical);
    QCOMPARE(m_program->dataGrid().GetItem(1, 3), QStringLiteral("Rent"));
}

void TestFrmIncome::typeComboTurnsBackToIncome()
{
    click("createexpense");
    type("UserName", QStringLiteral("half"));
    auto *combo = child<QComboBox>("cmbType");
    // Typing x into the editable type combo turns it back to Income, relabels the number and
    // empties the name box.
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("x"));
    QCOMPARE(combo->currentText(), QStringLiteral("Income"));
    QCOMPARE(child<QLabel>("lblnumbername")->text(), QStringLiteral("Income Number:"));
    QCOMPARE(child<QLineEdit>("UserName")->text(), QString());
}

void TestFrmIncome::adjustsBalance()
{
    // A logged Salary record and a current value of 5 leave the stored totals at 0, so the current
    // balance label shows 0.
    datagrid::putLog(m_program->dataGrid(), 1, QStringLiteral("3/1/2026|Salary|5||5|"));
    m_program->dataGrid().ChangeItem(1, 5, QStringLiteral("5"));
    m_program->save();
    click("adjustbalance");
    QVERIFY(child<QFrame>("AdjustBalanceFrame")->isVisible());
    QVERIFY(!child<QLabel>("createincome")->isVisible());
    QCOMPARE(m_window->helpTopic(), QStringLiteral("AdjustBalance.htm"));
    QCOMPARE(child<QLabel>("lblCurrentBalance")->text(), QStringLiteral("0"));
    // 100.50 - 20 = 80.5, so no question is asked. The values are stored as typed, leading zero
    // included, and the record goes to the first free log row, 2.
    type("txtnewincome", QStringLiteral("0100.50"));
    type("txtnewexpense", QStringLiteral("20"));
    type("txtnewbalance", QStringLiteral("80.5"));
    click("lblAdjust");
    QVERIFY(m_program->prompter.messages.isEmpty());
    QVERIFY(!child<QFrame>("AdjustBalanceFrame")->isVisible());
    QVERIFY(child<QLabel>("createincome")->isVisible());
    QCOMPARE(m_window->helpTopic(), QStringLiteral("Setup.htm"));
    const List &file = loaded();
    QCOMPARE(datagrid::totals(file), QStringLiteral("80.5|0100.50|20"));
    QCOMPARE(datagrid::cells(file, 2, 9, 14),
             QStringLiteral("3/14/2026|Adjustment|0100.50|20|80.5|Adjustment"));
    // Adjusting leaves the entry's own value of 5 untouched.
    QCOMPARE(datagrid::cells(file, 1, 3, 5), QStringLiteral("||5"));

    // The sum question: No changes nothing, Yes stores the values as typed.
    click("adjustbalance");
    // Reopening resets the new income box to 0 and shows the stored income exactly as it was
    // typed.
    QCOMPARE(child<QLineEdit>("txtnewincome")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>("lblcurrentincome")->text(), QStringLiteral("0100.50"));
    type("txtnewincome", QStringLiteral("0.3"));
    type("txtnewexpense", QStringLiteral("0.1"));
    type("txtnewbalance", QStringLiteral("0.2"));
    // These values bring up the math question. No leaves the file and the open panel as they were;
    // Yes then stores them as typed, in log row 3.
    m_program->prompter.answer(Answer::No);
    click("lblAdjust");
    QCOMPARE(m_program->prompter.last().title, QStringLiteral("Attention: Adjustments Math Warning! "));
    QCOMPARE(m_program->prompter.last().icon, Icon::Critical);
    QCOMPARE(m_program->prompter.last().defaultAnswer, std::optional(Answer::No));
    QCOMPARE(datagrid::totals(loaded()), QStringLiteral("80.5|0100.50|20"));
    QVERIFY(child<QFrame>("AdjustBalanceFrame")->isVisible());
    m_program->prompter.answer(Answer::Yes);
    click("lblAdjust");
    loaded();
    QCOMPARE(datagrid::totals(file), QStringLiteral("0.2|0.3|0.1"));
    QCOMPARE(datagrid::cells(file, 3, 9, 14), QStringLiteral("3/14/2026|Adjustment|0.3|0.1|0.2|Adjustment"));
}

void TestFrmIncome::adjustRefusals_data()
{
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Values equal to the stored ones are refused with Information, and focus does not move. An
    // empty box or a lone dot is refused as Critical, with focus moved to that box. The all-empty
    // row shows that income is checked first.
    QTest::newRow("unchanged") << "0"
                               << "0"
                               << "0"
                               << "The old and new values are the same"
                               << "";
    QTest::newRow("empty income") << ""
                                  << ""
                                  << ""
                                  << " Enter numbers only for your new income"
                                  << "txtnewincome";
    QTest::newRow("empty expense") << "5"
                                   << ""
                                   << "5"
                                   << " Enter numbers only for your new expense"
                                   << "txtnewexpense";
    QTest::newRow("lone dot balance") << "5"
                                      << "0"
                                      << "."
                                      << " Enter numbers only for your new balance"
                                      << "txtnewbalance";
}

void TestFrmIncome::adjustRefusals()
{
    QFETCH(QString, income);
    QFETCH(QString, expense);
    QFETCH(QString, balance);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    click("adjustbalance");
    type("txtnewincome", income);
    type("txtnewexpense", expense);
    type("txtnewbalance", balance);
    click("lblAdjust");
    QCOMPARE(m_program->prompter.texts(), QStringList{message});
    QCOMPARE(m_program->prompter.last().icon, focus.isEmpty() ? Icon::Information : Icon::Critical);
    // Focus lands on the refused box.
    if (!focus.isEmpty()) QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(child<QFrame>("AdjustBalanceFrame")->isVisible());
    QCOMPARE(child<QLineEdit>("txtnewincome")->text(), income);
    // Nothing is stored and no log record is written.
    QCOMPARE(datagrid::totals(loaded()), QStringLiteral("0|0|0"));
    QCOMPARE(datagrid::cells(loaded(), 1, 9, 14), QStringLiteral("|||||"));
}

void TestFrmIncome::adjustBoxesPassTheAmountRule_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::newRow("income") << QByteArray("txtnewincome");
    QTest::newRow("expense") << QByteArray("txtnewexpense");
    QTest::newRow("balance") << QByteArray("txtnewbalance");
}

void TestFrmIncome::adjustBoxesPassTheAmountRule()
{
    QFETCH(QByteArray, box);
    // Under a French locale, the comma typed in 1,5 is stored as a dot.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    click("adjustbalance");
    type(box.constData(), QStringLiteral("1,5"));
    auto *amount = child<QLineEdit>(box.constData());
    QCOMPARE(amount->text(), QStringLiteral("1.5"));
    // The insert that every paste ends in, and an input method's text.
    amount->insert(QStringLiteral("e9"));
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("-"));
    QApplication::sendEvent(amount, &typed);
    // Neither the pasted e9 nor the committed minus gets in.
    QCOMPARE(amount->text(), QStringLiteral("1.5"));
}

void TestFrmIncome::deletesAllTransactions_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestFrmIncome::deletesAllTransactions()
{
    QFETCH(bool, yes);
    List &grid = m_program->dataGrid();
    grid.ChangeItem(1, 3, QStringLiteral("Salary"));
    grid.ChangeItem(1, 4, QStringLiteral("job"));
    grid.ChangeItem(1, 5, QStringLiteral("50"));
    // Salary has value 50, Food has 20 in row 6, and log records sit in rows 1 and 9; the totals
    // 30|50|20 fit them.
    datagrid::putExpense(grid, 6, QStringLiteral("Food"), QStringLiteral("20"));
    datagrid::setTotals(grid, QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("20"));
    datagrid::putLog(grid, 1, QStringLiteral("3/1/2026|Salary|50||50|"));
    datagrid::putLog(grid, 9, QStringLiteral("3/2/2026|Food||20|30|"));
    m_program->save();

    m_program->prompter.answer(yes ? Answer::Yes : Answer::No);
    // Only one question is asked, and it defaults to No.
    click("deletealltransactions");
    const Prompter::Message &question = m_program->prompter.messages.at(0);
    QCOMPARE(question.title, QStringLiteral("Not Reversible Action"));
    QCOMPARE(question.icon, Icon::Critical);
    QCOMPARE(question.defaultAnswer, std::optional(Answer::No));
    QCOMPARE(m_program->prompter.messages.size(), 1);

    const List &file = loaded();
    // Either answer keeps the grid's row and column counts, headers, widths and totals. Yes
    // empties the current values and log records checked here, but keeps names and notes.
    QCOMPARE(file.ListCount, 9);
    QCOMPARE(file.ColumnCount, 14);
    QCOMPARE(datagrid::totals(file), QStringLiteral("30|50|20"));
    QCOMPARE(datagrid::cells(file, 1, 3, 5),
             yes ? QStringLiteral("Salary|job|") : QStringLiteral("Salary|job|50"));
    QCOMPARE(datagrid::cells(file, 6, 6, 8), yes ? QStringLiteral("Food||") : QStringLiteral("Food||20"));
    QCOMPARE(datagrid::cells(file, 9, 9, 14),
             yes ? QStringLiteral("|||||") : QStringLiteral("3/2/2026|Food||20|30|"));
    QCOMPARE(file.GetColumnHeader(9), QStringLiteral("Date"));
    QCOMPARE(file.GetWidthColumn(5), 60);
    QVERIFY(child<QLabel>("Label1")->isVisible());
}

void TestFrmIncome::failedSavesAreReported()
{
    // From here every save fails until allowSaves is called.
    m_program->breakSaves();
    click("createincome");
    type("UserName", QStringLiteral("Salary"));
    type("txtNote", QStringLiteral("job"));
    // The failed save is reported as Critical, and the entry is neither listed nor cleared from
    // the boxes.
    click("lblSave");
    QCOMPARE(m_program->prompter.texts(), QStringList{MoneyBook::saveFailedText()});
    QCOMPARE(m_program->prompter.last().icon, Icon::Critical);
    // A failed save leaves the window as it was before Save, with what was typed.
    QCOMPARE(child<QLineEdit>("UserName")->text(), QStringLiteral("Salary"));
    QCOMPARE(child<QLineEdit>("txtNote")->text(), QStringLiteral("job"));
    QCOMPARE(child<QListWidget>("List1")->count(), 0);

    // Once the disk works again the same Save stores the entry; a failed delete keeps it listed
    // with its value.
    m_program->allowSaves();
    m_program->prompter.reset();
    click("lblSave");
    QVERIFY(m_program->prompter.messages.isEmpty());
    QCOMPARE(child<QListWidget>("List1")->count(), 1);
    // 7 is set in memory only, so picking Salary shows it on the label.
    m_program->dataGrid().ChangeItem(1, 5, QStringLiteral("7"));
    pickName(QStringLiteral("Salary"));
    m_program->breakSaves();
    m_program->prompter.answer(Answer::Yes);
    click("lbldelete");
    QCOMPARE(m_program->prompter.last().text, MoneyBook::saveFailedText());
    // A failed delete keeps the entry listed with its value 7.
    QCOMPARE(child<QListWidget>("List1")->count(), 1);
    QCOMPARE(child<QLabel>("lblCurrentValue")->text(), QStringLiteral("7"));
    click("lblCancel");

    m_program->prompter.reset();
    // Only income and balance are typed; the expense box keeps its default of 0.
    click("adjustbalance");
    type("txtnewincome", QStringLiteral("1"));
    type("txtnewbalance", QStringLiteral("1"));
    click("lblAdjust");
    QCOMPARE(m_program->prompter.texts(), QStringList{MoneyBook::saveFailedText()});
    // The adjust panel stays open with the typed values and the totals that are still stored.
    QVERIFY(child<QFrame>("AdjustBalanceFrame")->isVisible());
    QCOMPARE(child<QLineEdit>("txtnewincome")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>("txtnewexpense")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>("txtnewbalance")->text(), QStringLiteral("1"));
    // The stored income is still 0, because the adjustment was never saved.
    QCOMPARE(child<QLabel>("lblcurrentincome")->text(), QStringLiteral("0"));
    m_program->allowSaves();
    m_program->prompter.reset();
    click("lblAdjust");
    QVERIFY(m_program->prompter.messages.isEmpty());
    QVERIFY(!child<QFrame>("AdjustBalanceFrame")->isVisible());
    // Once saves work again, the same adjust stores balance 1, income 1 and expense 0.
    QCOMPARE(datagrid::totals(loaded()), QStringLiteral("1|1|0"));

    m_program->breakSaves();
    m_program->prompter.reset();
    m_program->prompter.answer(Answer::Yes);
    click("deletealltransactions");
    QCOMPARE(m_program->prompter.last().text, MoneyBook::saveFailedText());
}

void TestFrmIncome::fullGridRefusesEveryWriter_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("transaction record") << "transaction";
    QTest::newRow("new income") << "create";
    QTest::newRow("deletion record") << "delete";
    QTest::newRow("adjustment record") << "adjust";
}

// Every writer takes its row before it changes anything: a grid with no free row and no room
// for one refuses the action whole, shows why, and neither the grid nor the file moves.
void TestFrmIncome::fullGridRefusesEveryWriter()
{
    QFETCH(QString, writer);
    List &grid = m_program->dataGrid();
    // Every row gets an income and a log record. For example, row 1 gets a balance of 510 and row
    // 2 one of 520. Row 3 then becomes Salary, with value 100.
    for (int r = 1; r <= grid.ListCount; ++r) {
        datagrid::putIncome(grid, r, QStringLiteral("Income %1").arg(r), QStringLiteral("10"));
        datagrid::putLog(grid, r, QStringLiteral("3/1/2026|Income %1|10||%2|").arg(r).arg(500 + r * 10));
    }
    datagrid::putIncome(grid, 3, QStringLiteral("Salary"), QStringLiteral("100"));
    datagrid::setTotals(grid, QStringLiteral("570"), QStringLiteral("870"), QStringLiteral("300"));
    m_program->save();
    // Clearing the undo history and limiting rows to the current count means nothing can be
    // appended. An undo count of 0 afterwards then shows that no change was made at all.
    grid.ClearUndoRedo();
    grid.setRowLimit(grid.ListCount);
    // Snapshots all 14 columns of every row, so any moved cell shows up in the comparison.
    auto table = [&grid] {
        QStringList rows;
        for (int r = 1; r <= grid.ListCount; ++r)
            rows << datagrid::cells(grid, r, 1, 14);
        return rows;
    };
    const QStringList before = table();
    // Reads the data file's raw bytes, or nothing if it cannot be opened; the check below makes
    // sure there is a file to compare against.
    auto fileBytes = [] {
        QFile file(ProgramFolder::dataFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray stored = fileBytes();
    QVERIFY(!stored.isEmpty());

    QWidget *window = m_window;
    // Each branch drives one writer up to its save. The transaction branch hides this window and
    // works in the transactions window instead.
    if (writer == QLatin1String("transaction")) {
        window = m_program->app().transactions();
        m_window->hide();
        window->show();
        windowcontrols::click(window, "createincome");
        windowcontrols::pickName(windowcontrols::child<QListWidget>(window, "List1"),
                                 QStringLiteral("Salary"));
        QTest::keyClicks(windowcontrols::child<QLineEdit>(window, "TransactionValue"), QStringLiteral("25"));
        windowcontrols::click(window, "lblSave");
    } else if (writer == QLatin1String("create")) {
        click("createincome");
        type("UserName", QStringLiteral("Rent"));
        click("lblSave");
        // A refused create keeps the typed name in the box.
        QCOMPARE(child<QLineEdit>("UserName")->text(), QStringLiteral("Rent"));
    } else if (writer == QLatin1String("delete")) {
        click("createincome");
        pickName(QStringLiteral("Salary"));
        m_program->prompter.answer(Answer::Yes);
        click("lbldelete");
    } else {
        click("adjustbalance");
        type("txtnewincome", QStringLiteral("1"));
        type("txtnewbalance", QStringLiteral("1"));
        click("lblAdjust");
        QVERIFY(child<QFrame>("AdjustBalanceFrame")->isVisible());
    }
    // Every writer ends in the same Critical full message, and Transaction Saved never appears.
    QCOMPARE(m_program->prompter.last().text, MoneyBook::fullText());
    QCOMPARE(m_program->prompter.last().icon, Icon::Critical);
    QVERIFY(!m_program->prompter.texts().contains(QStringLiteral("Transaction Saved")));
    // Grid rows, undo log, totals, Salary's value and the file's bytes are all unchanged.
    QCOMPARE(table(), before);
    QCOMPARE(grid.UndoLogCount(), 0);
    QCOMPARE(datagrid::totals(grid), QStringLiteral("570|870|300"));
    QCOMPARE(grid.GetItem(3, 5), QStringLiteral("100"));
    QCOMPARE(fileBytes(), stored);
    // The windows showing the picked entry still show its value of 100.
    if (writer == QLatin1String("transaction") || writer == QLatin1String("delete"))
        QCOMPARE(windowcontrols::child<QLabel>(window, "lblCurrentValue")->text(), QStringLiteral("100"));
}

void TestFrmIncome::leavingResetsWindow()
{
    m_program->dataGrid().ChangeItem(1, 6, QStringLiteral("Food"));
    click("createexpense");
    type("UserName", QStringLiteral("half typed"));
    // Going to reports hides this window and shows the reports window.
    m_window->Reports_Click();
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_program->app().reports()->isVisible());
    m_window->show();
    // Shown again, the window starts at its first view, while the type combo keeps Expense and the
    // list keeps its one name.
    QVERIFY(child<QLabel>("Label1")->isVisible());
    QVERIFY(!child<QFrame>("IncomeExpenseFrame")->isVisible());
    QVERIFY(!child<QListWidget>("List1")->isVisible());
    QCOMPARE(child<QComboBox>("cmbType")->currentText(), QStringLiteral("Expense"));
    QCOMPARE(child<QListWidget>("List1")->count(), 1);
    click("createexpense");
    // Reopening the editor empties the half-typed name.
    QCOMPARE(child<QLineEdit>("UserName")->text(), QString());
    // The transactions window's offer opens the editor through the hidden button.
    child<QPushButton>("CallIncome")->click();
    QCOMPARE(m_program->prompter.last().text,
             QStringLiteral("Enter an income name and click on the save button:"));
    QCOMPARE(child<QComboBox>("cmbType")->currentText(), QStringLiteral("Income"));
}

// QTEST_MAIN creates a QApplication, which the shown windows need. The slots defined below are
// declared in the class above, so they link as usual.
QTEST_MAIN(TestFrmIncome)
#include "test_frm_income.moc"

// A double click on a link is one click: the second must not run the action again and then
// report the first one's result as the user's mistake.
void TestFrmIncome::doubleClickActsOnce()
{
    // Sends the double click to the window, at the label's centre mapped into window coordinates.
    auto doubleClick = [this](const char *link) {
        QWidget *label = child<QLabel>(link);
        QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {},
                           label->mapTo(m_window, label->rect().center()));
    };
    click("createincome");
    type("UserName", QStringLiteral("Rent"));
    doubleClick("lblSave");
    // No message appears, so the second click neither saved again nor reported Rent as taken, and
    // exactly one Rent is stored.
    QCOMPARE(m_program->prompter.texts(), QStringList());
    QCOMPARE(MoneyTables::names(loaded(), EntryKind::Income), QStringList{QStringLiteral("Rent")});

    pickName(QStringLiteral("Rent"));
    doubleClick("lbldelete");
    QCOMPARE(m_program->prompter.texts(), QStringList());
    // The value is 0, so no question is asked, and no select message follows the first delete.
    QCOMPARE(MoneyTables::names(loaded(), EntryKind::Income), QStringList());
}

// A box full up to one unit takes only the first half of a character that needs two (an
// emoji); the file cannot hold that half, so the grid and the lists must not hold it either.
void TestFrmIncome::boxCutInsideACharacterStoresWhatTheFileHolds()
{
    click("createincome");
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    for (const char *box : {"UserName", "txtNote"}) {
        auto *edit = child<QLineEdit>(box);
        // Filling the box to one unit below maxLength leaves room for one unit only. The key press
        // carrying a two-unit character is cut to its high surrogate, which the check below
        // confirms.
        edit->setText(QString(edit->maxLength() - 1, QLatin1Char('a')));
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, smile);
        QApplication::sendEvent(edit, &key);
        QVERIFY(edit->text().back().isHighSurrogate());
    }
    // Saving must store the text without the half character, with no message shown.
    click("lblSave");
    QCOMPARE(m_program->prompter.texts(), QStringList());
    const List &grid = m_program->dataGrid();
    const List &file = loaded();
    // The grid and the list show exactly what the file holds.
    QCOMPARE(datagrid::cells(grid, 1, 3, 5), datagrid::cells(file, 1, 3, 5));
    QCOMPARE(child<QListWidget>("List1")->item(0)->text(), file.GetItem(1, 3));
    // The box held maxLength - 1 letters, so 24 means maxLength is 25. The 25th unit, the lone
    // high surrogate, is dropped everywhere.
    QCOMPARE(file.GetItem(1, 3), QString(24, QLatin1Char('a')));
}
