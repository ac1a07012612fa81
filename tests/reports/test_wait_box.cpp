#include "app/PenvaraProgram.h"
#include "grid/List.h"
#include "platform/SafeFile.h"
#include "records/ui/frmIncome.h"
#include "records/ui/frmTransactions.h"
#include "reports/ui/frmReports.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/BusyScope.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/WebDownload.h"
#include "shell/ui/frmPassword.h"
#include "support/DataFileMaker.h"
#include "support/DataGridFixture.h"
#include "support/RecordsProgram.h"
#include "support/WindowControls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {
// What the screen showed of the wait box while an action ran, and when a key pressed in the
// meantime was handled.
class WaitWatch : public QObject
{
public:
    WaitWatch(frmPassword *box, QWidget *window) : m_box(box), m_window(window)
    {
        box->installEventFilter(this);
        window->installEventFilter(this);
    }

    struct Paint
    {
        bool dressed = false;
        bool busyCursor = false;
        bool keptAboveTheWindow = false; // the window system keeps it over the window that waits
    };
    QList<Paint> paints;
    bool keyPosted = false;
    bool keyHandled = false;
    bool keyHandledWhileBusy = false;
    // A timer that comes due, and a download that ends, as the box comes up.
    bool timerRan = false;
    bool timerRanWhileBusy = false;
    bool downloadEnded = false;
    bool downloadEndedWhileBusy = false;

    bool busy() const { return QApplication::overrideCursor() != nullptr || m_box->isVisible(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::Show && !keyPosted) {
            // The user presses a key as the box comes up.
            keyPosted = true;
            QCoreApplication::postEvent(m_window,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_F24, Qt::NoModifier));
            // Due at once; a static single shot of 0 ms would be a queued call instead.
            m_timer.setSingleShot(true);
            connect(&m_timer, &QTimer::timeout, this, [this] {
                timerRan = true;
                timerRanWhileBusy = busy();
            });
            m_timer.start(0);
            // An address the program never asks: the download's end is reported from the event
            // loop at once.
            connect(&m_download, &WebDownload::finished, this, [this] {
                downloadEnded = true;
                downloadEndedWhileBusy = busy();
            });
            m_download.fetch(QUrl(QStringLiteral("http://example.invalid/version")));
        }
        if (watched == m_box && event->type() == QEvent::Paint) {
            const QCursor *cursor = QApplication::overrideCursor();
            paints.append({m_box->windowTitle() == QLatin1String("Please wait...") &&
                               m_box->waitreportimage->isVisible(),
                           cursor && cursor->shape() == Qt::WaitCursor,
                           m_box->windowHandle()->transientParent() == m_window->windowHandle()});
        }
        if (watched == m_window && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_F24) {
            keyHandled = true;
            keyHandledWhileBusy = busy();
            return true;
        }
        return false;
    }

private:
    frmPassword *m_box;
    QWidget *m_window;
    WebDownload m_download;
    QTimer m_timer;
};
} // namespace

class TestWaitBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void longActionsPaintTheWaitBox_data();
    void longActionsPaintTheWaitBox();
    void unsyncedWarningWaitsForTheActionsEnd();

private:
    enum Action
    {
        ListReport,
        RankingReadFromTheFile,
        DeleteOneTransaction,
        RecordTransaction,
        DeleteAllTransactions
    };

    // The window the action is started from, shown on the screen.
    QWidget *show(QWidget *window);

    std::unique_ptr<RecordsProgram> m_program;
};

void TestWaitBox::init()
{
    m_program = std::make_unique<RecordsProgram>();
    List &grid = m_program->dataGrid();
    datagrid::putIncome(grid, 2, QStringLiteral("Salary"), QStringLiteral("300"));
    datagrid::putExpense(grid, 4, QStringLiteral("Food"), QStringLiteral("50"));
    datagrid::setTotals(grid, QStringLiteral("250"), QStringLiteral("300"), QStringLiteral("50"));
    datagrid::putLog(grid, 1, QStringLiteral("3/1/2026|Salary|300||300|pay"));
    datagrid::putLog(grid, 2, QStringLiteral("3/2/2026|Food||50|250|"));
    m_program->save();
}

void TestWaitBox::cleanup()
{
    m_program.reset();
}

QWidget *TestWaitBox::show(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) qFatal("window not shown");
    return window;
}

void TestWaitBox::longActionsPaintTheWaitBox_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("list report") << int(ListReport);
    QTest::newRow("ranking read from the file") << int(RankingReadFromTheFile);
    QTest::newRow("delete one transaction") << int(DeleteOneTransaction);
    QTest::newRow("record a transaction") << int(RecordTransaction);
    QTest::newRow("delete all transactions") << int(DeleteAllTransactions);
}

void TestWaitBox::longActionsPaintTheWaitBox()
{
    QFETCH(int, action);
    PenvaraProgram &app = m_program->app();
    frmReports *reports = app.reports();
    QWidget *window = nullptr;
    std::function<void()> run;
    switch (Action(action)) {
    case ListReport:
        window = show(reports);
        run = [reports] { windowcontrols::click(reports, "lbltransactionsfirstlast"); };
        break;
    case RankingReadFromTheFile:
        // A change not yet saved makes the report read the data file.
        m_program->dataGrid().ChangeItem(2, 4, QStringLiteral("unsaved note"));
        window = show(reports);
        run = [reports] { windowcontrols::click(reports, "lblIncomeReport"); };
        break;
    case DeleteOneTransaction:
        window = show(reports);
        reports->Run3rdreport();
        reports->List1->SelectItem(2, 1);
        m_program->prompter.answer(Prompter::Answer::Yes);
        run = [reports] {
            QTest::mouseClick(windowcontrols::child<IconLabel>(reports, "imgDeleteTransaction"),
                              Qt::LeftButton);
        };
        break;
    case RecordTransaction: {
        frmTransactions *transactions = app.transactions();
        window = show(transactions);
        windowcontrols::click(transactions, "createincome");
        windowcontrols::pickName(windowcontrols::child<QListWidget>(transactions, "List1"),
                                 QStringLiteral("Salary"));
        QTest::keyClicks(windowcontrols::child<QLineEdit>(transactions, "TransactionValue"),
                         QStringLiteral("25"));
        run = [transactions] { windowcontrols::click(transactions, "lblSave"); };
        break;
    }
    case DeleteAllTransactions:
        window = show(app.income());
        m_program->prompter.answer(Prompter::Answer::Yes);
        run = [&app] { windowcontrols::click(app.income(), "deletealltransactions"); };
        break;
    }
    // The user works in that window, in the amount box when he records a transaction.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (action == RecordTransaction) windowcontrols::child<QLineEdit>(window, "TransactionValue")->setFocus();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const QString caption = app.passwordWindow()->windowTitle();
    const QByteArray before = datafilemaker::read(ProgramFolder::dataFile());

    WaitWatch watch(app.passwordWindow(), window);
    run();

    // The box reached the screen dressed, under the busy cursor, while the action ran.
    QVERIFY2(!watch.paints.isEmpty(), qPrintable(m_program->prompter.texts().join(QLatin1Char('|'))));
    QVERIFY(watch.paints.first().dressed);
    QVERIFY(watch.paints.first().busyCursor);
    QVERIFY(watch.paints.first().keptAboveTheWindow);
    // The action is over: no box, no busy cursor, and the password window as it was.
    QVERIFY(app.passwordWindow()->isHidden());
    QVERIFY(!app.passwordWindow()->windowHandle()->transientParent());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(app.passwordWindow()->waitreportimage->isHidden());
    if (action != ListReport && action != RankingReadFromTheFile)
        QCOMPARE(app.passwordWindow()->windowTitle(), caption);
    // A key that came while the action ran waited for its end.
    QVERIFY(watch.keyPosted);
    QTRY_VERIFY(watch.keyHandled);
    QVERIFY(!watch.keyHandledWhileBusy);
    // So did the timer and the download's end.
    QTRY_VERIFY(watch.timerRan);
    QVERIFY(!watch.timerRanWhileBusy);
    QTRY_VERIFY(watch.downloadEnded);
    QVERIFY(!watch.downloadEndedWhileBusy);
    // The window that waited is the active one again, with the focus where the user had it, or
    // where the report put it.
    QTRY_COMPARE(QApplication::activeWindow(), window);
    if (focus) QTRY_COMPARE(QApplication::focusWidget(), focus.data());
    if (action >= DeleteOneTransaction) QVERIFY(datafilemaker::read(ProgramFolder::dataFile()) != before);
}

// A save whose folder could not be synced warns the user, but only once the action that saved
// is over: the wait box's own wait for the screen must not bring the question up halfway.
void TestWaitBox::unsyncedWarningWaitsForTheActionsEnd()
{
    PenvaraProgram &app = m_program->app();
    QWidget *window = show(app.transactions());
    bool askedWhileBusy = false;
    m_program->prompter.onPrompt = [&askedWhileBusy] {
        askedWhileBusy = QApplication::overrideCursor() != nullptr;
    };
    SafeFile::setFolderSyncFunction([](int) { return errno = EIO, -1; });
    {
        BusyScope scope(app.passwordWindow());
        QVERIFY(writeFileWhole(ProgramFolder::dataFile(), datafilemaker::read(ProgramFolder::dataFile())));
        BusyScope::paint(window);
        QCoreApplication::processEvents();
        QVERIFY(m_program->prompter.texts().isEmpty());
    }
    SafeFile::setFolderSyncFunction(nullptr);
    QTRY_COMPARE(m_program->prompter.texts(), QStringList{Penvara::unsyncedWriteText()});
    QVERIFY(!askedWhileBusy);
}

QTEST_MAIN(TestWaitBox)
#include "test_wait_box.moc"
