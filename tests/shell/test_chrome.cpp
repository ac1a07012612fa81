/*
 * Drives a PenvaraProgram's windows through their icon strips, help icons, close boxes and pointer
 * highlights, and checks captions, visibility, tooltips, prompts and help topics. Each test starts
 * in init from a fresh test home and a new program. A RecordingPrompter keeps the messages shown
 * and supplies preset answers. The program's end callback adds its codes to m_ends, and the help
 * viewer is replaced by a recorder of (owner, topic) pairs. cleanup undoes this in reverse and
 * removes any layout fonts a test installed. Data-driven rows carry ChromeWindow::Place values.
 */
#include "app/PenvaraProgram.h"
#include "charts/ui/frmGraph.h"
#include "fonts/ui/FontPanel.h"
#include "fonts/ui/KeyboardPanel.h"
#include "grid/List.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/HelpWindow.h"
#include "records/ui/frmIncome.h"
#include "records/ui/frmTransactions.h"
#include "reports/ui/frmReports.h"
#include "shell/AppFolders.h"
#include "shell/LayoutFonts.h"
#include "shell/ProgramFolder.h"
#include "shell/SpreadsheetProbe.h"
#include "shell/ui/HelpAccess.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/IconStrip.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/frmBackup.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmPassword.h"
#include "shell/ui/frmSetPassword.h"
#include "shell/ui/frmSettings.h"
#include "shell/ui/frmWelcomeToOrvanta.h"
#include "support/RecordingPrompter.h"
#include "support/TestHome.h"

#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QtTest>

using Place = ChromeWindow::Place;
// Needed so Place can be a QTest column type and be read back with QFETCH in the data-driven
// tests.
Q_DECLARE_METATYPE(ChromeWindow::Place)

namespace {
struct Shown
{
    QList<QPair<QWidget *, QString>> topics;
};

// Looks up the IconLabel by object name among all descendants, since findChild searches
// recursively. Q_ASSERT stops debug builds on a misspelled name; release builds get a null pointer
// back.
IconLabel *icon(QWidget *window, const char *name)
{
    auto *i = window->findChild<IconLabel *>(QString::fromLatin1(name));
    Q_ASSERT(i);
    return i;
}

// The mouse moving over `w` without a button, as the window system hands it over.
void hover(QWidget *w, QPoint at)
{
    // `at` is in w's coordinates, and the global position is mapped from it so handlers reading
    // either one agree. sendEvent runs the handler before returning, so the caller can check the
    // result at once.
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// mouseClick presses and releases at the same centre point, so the release lands inside the label.
// pressBorders shows that a release outside counts as no click.
void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}
} // namespace

class TestChrome : public QObject
{
    Q_OBJECT

    RecordingPrompter *m_prompter = nullptr;
    // Owned by the test and rebuilt in every init, so no window state carries over between tests.
    PenvaraProgram *m_app = nullptr;
    // Codes the program passes to its end callback. The exit tests expect exactly one after a Yes
    // and none after a No.
    QList<int> m_ends;
    // Filled by the replacement help viewer set in init, one entry per topic the program asks to
    // show.
    QList<QPair<QWidget *, QString>> m_topics;

    // The five windows whose strips switch between one another. The charts window is left out
    // because its icons close it and go on through the reports window, which chartsWindow covers.
    QList<ChromeWindow *> chromeWindows()
    {
        return {m_app->mainWindow(), m_app->income(), m_app->transactions(), m_app->reports(),
                m_app->backup()};
    }

private slots:
    // The home must be fresh before the app folders are created inside it, and both come before
    // the program is built.
    void init()
    {
        testhome::fresh();
        AppFolders::CreateAppFolders();
        SpreadsheetProbe::setCheck([] { return false; });
        m_prompter = new RecordingPrompter;
        m_ends.clear();
        m_topics.clear();
        // A null parent keeps the program top-level. The end callback only records the code, so
        // exit tests can check it without the test process ending.
        m_app = new PenvaraProgram(nullptr, [this](int code) { m_ends << code; });
        // Help clicks land here instead of in HelpViewer, unless a test clears the viewer as
        // helpIconShowsItsTopicInTheHelpWindow does.
        HelpAccess::setViewer([this](QWidget *owner, const QString &topic) {
            m_topics.append({owner, topic});
        });
    }

    // The viewer is reset first so its lambda, which captures this test, is dropped before the
    // program goes away. Layout fonts are removed because exitQuestion and layoutFontLinks install
    // them through static LayoutFonts state.
    void cleanup()
    {
        HelpAccess::setViewer({});
        delete m_app;
        delete m_prompter;
        LayoutFonts::removeAll();
    }

    // Pins the caption of each top-level window, the strip tooltips, which windows carry the
    // Online icon, and that settings holds a List named List1.
    void windowsCarryTheirNamesAndStrips()
    {
        const QList<QPair<QWidget *, QString>> expected{
            {m_app->mainWindow(), QStringLiteral("Penvara")},
            {m_app->income(), QStringLiteral("Penvara Setup")},
            {m_app->transactions(), QStringLiteral("Penvara Transactions")},
            {m_app->reports(), QStringLiteral("Penvara Reports")},
            {m_app->backup(), QStringLiteral("Penvara Backup")},
            {m_app->graph(), QStringLiteral("Penvara Charts")},
            {m_app->online(), QStringLiteral("Orvanta")},
            {m_app->settings(), QStringLiteral("Settings")},
        };
        for (const auto &[window, caption] : expected) {
            QCOMPARE(window->windowTitle(), caption);
            QVERIFY(window->isWindow());
        }
        // Object name and expected tooltip. The Database icon is the one whose tooltip, Backup,
        // differs from its name.
        const char *tips[][2] = {{"HelpImage", "Help"},  {"GPassword", "Password"},
                                 {"Setup", "Setup"},     {"Transactions", "Transactions"},
                                 {"Reports", "Reports"}, {"Database", "Backup"}};
        // The charts window is included here because it carries the same six strip icons, though
        // not the Online one.
        for (QWidget *w :
             {static_cast<QWidget *>(m_app->mainWindow()), static_cast<QWidget *>(m_app->income()),
              static_cast<QWidget *>(m_app->transactions()), static_cast<QWidget *>(m_app->reports()),
              static_cast<QWidget *>(m_app->backup()), static_cast<QWidget *>(m_app->graph())}) {
            for (const auto &tip : tips)
                QCOMPARE(icon(w, tip[0])->toolTip(), QString::fromLatin1(tip[1]));
            // Only the charts window lacks ImageOnline, so the check flips for it alone.
            const bool online = w != m_app->graph();
            QCOMPARE(w->findChild<IconLabel *>(QStringLiteral("ImageOnline")) != nullptr, online);
        }
        // The run of spaces inside the caption is compared exactly.
        QCOMPARE(m_app->passwordWindow()->windowTitle(), QStringLiteral("PASSWORD                 Penvara"));
        QVERIFY(m_app->settings()->findChild<List *>(QStringLiteral("List1")));
    }

    // Five windows times four icons gives twenty rows, named like "setup Reports". Rows such as
    // "setup Setup", where a window clicks its own icon, have target equal to source.
    void stripIconsSwitchWindows_data()
    {
        QTest::addColumn<Place>("from");
        QTest::addColumn<QByteArray>("iconName");
        QTest::addColumn<Place>("to");
        const QList<QPair<Place, const char *>> windows{{Place::Main, "main"},
                                                        {Place::Setup, "setup"},
                                                        {Place::Transactions, "transactions"},
                                                        {Place::Reports, "reports"},
                                                        {Place::Backup, "backup"}};
        const QList<QPair<QByteArray, Place>> icons{{"Setup", Place::Setup},
                                                    {"Transactions", Place::Transactions},
                                                    {"Reports", Place::Reports},
                                                    {"Database", Place::Backup}};
        for (const auto &[from, fromName] : windows)
            for (const auto &[name, to] : icons)
                QTest::addRow("%s %s", fromName, name.constData()) << from << name << to;
    }

    void stripIconsSwitchWindows()
    {
        QFETCH(Place, from);
        QFETCH(QByteArray, iconName);
        QFETCH(Place, to);
        // The source is shown before the click. Afterwards exactly one of the five windows is
        // visible: the target, which is the source itself for its own icon.
        ChromeWindow *source = m_app->window(from);
        source->show();
        click(icon(source, iconName.constData()));
        // A window's own icon goes nowhere; every other shows its target and hides the caller.
        for (ChromeWindow *w : chromeWindows())
            QCOMPARE(w->isVisible(), w == m_app->window(to));
        // Switching windows must not raise any prompt.
        QVERIFY(m_prompter->messages.isEmpty());
    }

    // From each strip window, the password icon opens set-password on top while the caller stays
    // visible. Text already typed in set-password's Text1 is kept, not cleared.
    void passwordIconOpensSetPasswordOverTheWindow()
    {
        for (ChromeWindow *w : chromeWindows()) {
            w->show();
            m_app->setPasswordWindow()->Text1->setText(QStringLiteral("typed"));
            click(icon(w, "GPassword"));
            QVERIFY(m_app->setPasswordWindow()->isVisible());
            QVERIFY(w->isVisible());
            QCOMPARE(m_app->setPasswordWindow()->Text1->text(), QStringLiteral("typed"));
            w->hide();
        }
        // The charts window's password icon behaves the same way, checked separately since it is
        // not among chromeWindows.
        m_app->graph()->show();
        click(icon(m_app->graph(), "GPassword"));
        QVERIFY(m_app->setPasswordWindow()->isVisible());
        QVERIFY(m_app->graph()->isVisible());
    }

    // Online is hidden before each round so each window's click has to show it afresh. A second
    // click while it is visible leaves it shown.
    void onlineIconShowsTheOnlineWindow()
    {
        for (ChromeWindow *w : chromeWindows()) {
            m_app->online()->hide();
            w->show();
            click(icon(w, "ImageOnline"));
            QVERIFY(m_app->online()->isVisible());
            QVERIFY(w->isVisible());
            click(icon(w, "ImageOnline")); // already visible: nothing
            QVERIFY(m_app->online()->isVisible());
            w->hide();
        }
    }

    // The icon's cacheKey identifies which image is displayed. The two images compared against are
    // the ones settings keeps as ImageOnlineSelected and ImageOnlineNotSelected.
    void onlineIconHover()
    {
        frmMain *main = m_app->mainWindow();
        main->show();
        IconLabel *online = icon(main, "ImageOnline");
        const qint64 selected = m_app->settings()->ImageOnlineSelected->icon().cacheKey();
        const qint64 atRest = m_app->settings()->ImageOnlineNotSelected->icon().cacheKey();
        // If the two keys matched, every comparison below would pass whatever the icon showed.
        QVERIFY(selected != atRest);
        QCOMPARE(online->icon().cacheKey(), atRest);
        hover(online, online->rect().center());
        QCOMPARE(online->icon().cacheKey(), selected);
        // A point 5 px above the bottom centre of the main window, away from the icon, restores
        // the image at rest.
        hover(main, QPoint(main->width() / 2, main->height() - 5));
        QCOMPARE(online->icon().cacheKey(), atRest);
    }

    // Reports keeps its border through a small move and a right-button release. Only the left
    // release ends it; because that release is outside at (-50,-50), the main window stays visible
    // and no switch happens.
    void pressBorders()
    {
        frmMain *main = m_app->mainWindow();
        main->show();
        IconLabel *reports = icon(main, "Reports");
        QTest::mousePress(reports, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseMove(reports, QPoint(5, 5));
        QVERIFY(reports->hasBorder()); // kept until the button is released
        QTest::mouseRelease(reports, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(reports, Qt::LeftButton, {}, QPoint(-50, -50)); // released outside: no click
        QVERIFY(!reports->hasBorder());
        QVERIFY(main->isVisible());

        // Unlike Reports over a similar move, Setup loses its border on moving to (6,6) while the
        // button is still held. The test pins both behaviours.
        IconLabel *setup = icon(main, "Setup");
        QTest::mousePress(setup, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(setup->hasBorder());
        QTest::mouseMove(setup, QPoint(6, 6));
        QVERIFY(!setup->hasBorder()); // gone while the button is still down

        // A window's own icon shows no border; the charts window's icons none at all.
        IconLabel *own = icon(m_app->income(), "Setup");
        m_app->income()->show();
        QTest::mousePress(own, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!own->hasBorder());
        m_app->graph()->show();
        IconLabel *chartHelp = icon(m_app->graph(), "HelpImage");
        QTest::mousePress(chartHelp, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!chartHelp->hasBorder());
    }

    // Columns are the window's name in the map below, the icon's object name, the topic expected,
    // and whether the missing-file message starts with a space. The backup window's HelpImage is
    // the only row without that space.
    void helpIcons_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("iconName");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("leadingBlank");
        QTest::newRow("main") << "frmMain"
                              << "HelpImage"
                              << "Welcome.htm" << true;
        QTest::newRow("setup") << "frmIncome"
                               << "HelpImage"
                               << "Setup.htm" << true;
        QTest::newRow("transactions") << "frmTransactions"
                                      << "HelpImage"
                                      << "Transactions.htm" << true;
        QTest::newRow("reports") << "frmReports"
                                 << "HelpImage"
                                 << "Reports.htm" << true;
        QTest::newRow("backup") << "frmBackup"
                                << "HelpImage"
                                << "Backup.htm" << false;
        QTest::newRow("backup password") << "frmBackup"
                                         << "imgHelp"
                                         << "Backupfilepassword.htm" << true;
        QTest::newRow("charts") << "frmGraph"
                                << "HelpImage"
                                << "ChartReports.htm" << true;
        QTest::newRow("password") << "frmPassword"
                                  << "HelpImage"
                                  << "Password.htm" << true;
        QTest::newRow("set password") << "frmSetPassword"
                                      << "HelpImage"
                                      << "Password.htm" << true;
    }

    // Two clicks: first with no help file, which must give one Critical message and no viewer
    // call. Then, after an empty file is created at ProgramFolder::helpFile(), the viewer must be
    // called once with the row's topic and no message shown.
    void helpIcons()
    {
        QFETCH(QString, window);
        QFETCH(QString, iconName);
        QFETCH(QString, topic);
        QFETCH(bool, leadingBlank);
        const QMap<QString, QWidget *> windows{
            {QStringLiteral("frmMain"), m_app->mainWindow()},
            {QStringLiteral("frmIncome"), m_app->income()},
            {QStringLiteral("frmTransactions"), m_app->transactions()},
            {QStringLiteral("frmReports"), m_app->reports()},
            {QStringLiteral("frmBackup"), m_app->backup()},
            {QStringLiteral("frmGraph"), m_app->graph()},
            {QStringLiteral("frmPassword"), m_app->passwordWindow()},
            {QStringLiteral("frmSetPassword"), m_app->setPasswordWindow()},
        };
        // Every row names a key present in the map, so value() never returns null here.
        QWidget *w = windows.value(window);
        w->show();
        IconLabel *help = icon(w, iconName.toLatin1().constData());
        // The imgHelp icon belongs to the backup window's password panel, which is shown before
        // the click.
        if (iconName == QLatin1String("imgHelp")) m_app->backup()->frmPassword->show();

        click(help);
        QCOMPARE(m_prompter->texts(),
                 QStringList{(leadingBlank ? QStringLiteral(" ") : QString()) +
                             QStringLiteral("Help file doesn't exist in the expected location")});
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::Critical);
        QVERIFY(m_topics.isEmpty());

        // An empty file is enough to pass the existence check, since the viewer is replaced and
        // never reads it.
        QFile helpFile(ProgramFolder::helpFile());
        QVERIFY(helpFile.open(QIODevice::WriteOnly));
        helpFile.close();
        // Clears the first click's message so the second click's result is judged on its own.
        m_prompter->reset();
        click(help);
        QVERIFY(m_prompter->messages.isEmpty());
        QCOMPARE(m_topics.size(), 1);
        QCOMPARE(m_topics.first().second, topic);
    }

    // Copies the help collection built beside the binaries into the program folder. Clearing the
    // viewer then sends clicks to the real HelpViewer. The second click reuses the same viewer
    // window, with its topic changed.
    void helpIconShowsItsTopicInTheHelpWindow()
    {
        QVERIFY(QFile::copy(QStringLiteral(PENVARA_BINARY_DIR "/Penvara.qch"), ProgramFolder::helpFile()));
        HelpAccess::setViewer({});
        m_app->transactions()->show();
        click(icon(m_app->transactions(), "HelpImage"));
        QVERIFY(m_prompter->messages.isEmpty());
        QVERIFY(HelpViewer::window());
        QCOMPARE(HelpViewer::window()->topic(), QStringLiteral("Transactions.htm"));
        m_app->reports()->show();
        click(icon(m_app->reports(), "HelpImage"));
        QCOMPARE(HelpViewer::window()->topic(), QStringLiteral("Reports.htm"));
        QVERIFY(HelpViewer::window()->isVisible());
        // The viewer's window outlives the program's: closed, it covers none of the windows whose
        // pointer moves the later tests make.
        HelpViewer::window()->close();
    }

    // The Setup window's help topic depends on which panel is open: the keyboard panel gives
    // KeyboardLayout.htm and the language frame gives AvailableFonts.htm. The keyboard panel is
    // hidden first so only one panel is open at each call.
    void setupHelpFollowsTheOpenPanel()
    {
        QFile helpFile(ProgramFolder::helpFile());
        QVERIFY(helpFile.open(QIODevice::WriteOnly));
        helpFile.close();
        frmIncome *setup = m_app->income();
        setup->show();
        setup->frmkeyboard->show();
        setup->HelpImage_Click();
        setup->frmkeyboard->hide();
        setup->languageframe->show();
        setup->HelpImage_Click();
        QCOMPARE(m_topics.size(), 2);
        QCOMPARE(m_topics.at(0).second, QStringLiteral("KeyboardLayout.htm"));
        QCOMPARE(m_topics.at(1).second, QStringLiteral("AvailableFonts.htm"));
    }

    // Only the five strip windows. The charts window's close box is tested in chartsWindow, where
    // it depends on closefilter.
    void exitQuestion_data()
    {
        QTest::addColumn<Place>("place");
        QTest::newRow("main") << Place::Main;
        QTest::newRow("setup") << Place::Setup;
        QTest::newRow("transactions") << Place::Transactions;
        QTest::newRow("reports") << Place::Reports;
        QTest::newRow("backup") << Place::Backup;
    }

    // Installs a layout font by copying the system DejaVu Sans into the program folder as
    // ORVR1.ovf and rerunning CreateAppFolders. The copy fails, and the test with it, where that
    // font file is absent.
    void exitQuestion()
    {
        QFETCH(Place, place);
        const QString font = ProgramFolder::file(QStringLiteral("/System/UVEN/ORVR1.ovf"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), font));
        m_app->CreateAppFolders();
        QVERIFY(LayoutFonts::isInstalled(font));

        ChromeWindow *w = m_app->window(place);
        w->show();
        m_prompter->answer(Prompter::Answer::No);
        // Answering No makes close() return false. The window, the font and m_ends are all left as
        // they were.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QVERIFY(m_ends.isEmpty());
        QVERIFY(LayoutFonts::isInstalled(font));
        QCOMPARE(m_prompter->last().text, QStringLiteral("Exit Penvara?"));
        QCOMPARE(m_prompter->last().buttons, Prompter::Buttons::YesNo);
        QCOMPARE(m_prompter->last().icon, Prompter::Icon::None);

        // After Yes, the end callback runs once and the installed font is removed. The result of
        // close() itself is not checked.
        m_prompter->answer(Prompter::Answer::Yes);
        w->close();
        QCOMPARE(m_ends.size(), 1);
        QVERIFY(!LayoutFonts::isInstalled(font));
    }

    void chartsWindow()
    {
        frmGraph *graph = m_app->graph();
        frmReports *reports = m_app->reports();

        // Its icons close it quietly and go on through the reports window.
        graph->closefilter->show();
        // Clicking Transactions hides both the charts window and closefilter, leaves reports
        // hidden, and shows transactions, all without a prompt.
        graph->show();
        click(icon(graph, "Transactions"));
        QVERIFY(!graph->isVisible());
        QVERIFY(graph->closefilter->isHidden());
        QVERIFY(!reports->isVisible());
        QVERIFY(m_app->transactions()->isVisible());
        QVERIFY(m_prompter->messages.isEmpty());

        graph->closefilter->show();
        graph->show();
        click(icon(graph, "Reports"));
        QVERIFY(!graph->isVisible());
        QVERIFY(reports->isVisible());

        // While "X" is visible the close box asks; No shows the reports window beside it.
        graph->closefilter->show();
        graph->show();
        // Reports is hidden first, so seeing it visible after the No proves the refused close
        // showed it.
        reports->hide();
        m_prompter->answer(Prompter::Answer::No);
        QVERIFY(!graph->close());
        QVERIFY(graph->isVisible());
        QVERIFY(reports->isVisible());
        QCOMPARE(m_prompter->last().text, QStringLiteral("Exit Penvara?"));

        // The password window closes without asking while the charts window is visible.
        m_prompter->reset();
        frmPassword *password = m_app->passwordWindow();
        password->show();
        // The password window's close sets Text1's tooltip to "0". Seeding "3" makes that change
        // visible.
        password->Text1->setToolTip(QStringLiteral("3"));
        QVERIFY(password->close());
        QVERIFY(m_prompter->messages.isEmpty());
        QCOMPARE(password->Text1->toolTip(), QStringLiteral("0"));

        // Yes through the charts window's close box ends the program exactly once.
        m_prompter->answer(Prompter::Answer::Yes);
        graph->close();
        QCOMPARE(m_ends.size(), 1);
    }

    void layoutFontLinks()
    {
        // Only the font files present are added, and only their links shown.
        const QString font = ProgramFolder::file(QStringLiteral("/System/UVEN/ORVR2.ovf"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), font));
        // With only ORVR2.ovf present, only the Russian 2 link is shown, and the copied DejaVu
        // Sans file shows up under its family name.
        m_app->CreateAppFolders();
        frmIncome *setup = m_app->income();
        QVERIFY(setup->English1->isHidden());
        QVERIFY(setup->Russian1->isHidden());
        QVERIFY(!setup->Russian2->isHidden());
        QCOMPARE(setup->Russian2->text(), QStringLiteral("Russian 2"));
        QVERIFY(LayoutFonts::installedFamilies().contains(QStringLiteral("DejaVu Sans")));
        // GASIFONT removes every installed layout font family.
        m_app->settings()->GASIFONT();
        QVERIFY(LayoutFonts::installedFamilies().isEmpty());
        m_app->settings()->GASIFONT(); // nothing left: nothing happens
    }

    // The strip's picture is background too: the pointer leaving a link or the Online icon
    // over it turns them back, as the window system delivers the move.
    void highlightsTurnBackOverTheStrip()
    {
        frmBackup *backup = m_app->backup();
        backup->show();
        // QTest::mouseMove below goes through the window system, so the window must be exposed
        // before the pointer can reach it.
        QVERIFY(QTest::qWaitForWindowExposed(backup));
        IconLabel *online = icon(backup, "ImageOnline");
        // The link is hovered first and stays underlined after the pointer moves onto the Online
        // icon. Only the later move over the strip turns both back.
        hover(backup->savebackup, QPoint(3, 3));
        hover(online, online->rect().center());
        QVERIFY(backup->savebackup->font().underline());
        QWidget *strip = backup->findChild<QWidget *>(QStringLiteral("MenuFrame"));
        // Aims at a point 4 px above the strip's bottom edge, half the strip's width in.
        const QPoint below = strip->geometry().bottomLeft() + QPoint(strip->width() / 2, -4);
        QTest::mouseMove(backup, below);
        // QTRY_VERIFY retries because this move arrives through the event loop rather than
        // synchronously.
        QTRY_VERIFY(!backup->savebackup->font().underline());
        QCOMPARE(online->icon().cacheKey(), m_app->settings()->ImageOnlineNotSelected->icon().cacheKey());
    }

    // Unlike the strip case, the background move is sent synchronously, 4 px above the window's
    // bottom centre, so the underline is checked at once.
    void linksTurnBackOverTheBackground()
    {
        frmBackup *backup = m_app->backup();
        backup->show();
        hover(backup->savebackup, QPoint(3, 3));
        QVERIFY(backup->savebackup->font().underline());
        hover(backup, QPoint(backup->width() / 2, backup->height() - 4));
        QVERIFY(!backup->savebackup->font().underline());
    }
};

// QTEST_MAIN builds a full QApplication, which the widget windows here require.
QTEST_MAIN(TestChrome)
#include "test_chrome.moc"
