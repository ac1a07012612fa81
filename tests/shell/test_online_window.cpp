/*
 * Drives the start-up window that checks for a new version, against a loopback server that serves
 * the version page and the upgrade files. init points the version, upgrade and community addresses
 * at that server through environment variables. It also swaps the spreadsheet probe, the program
 * starter and the help viewer for recorders, and builds the program with a callback that records
 * each exit code. Each test serves a page, loads the window, and then checks the window's labels
 * and pictures, the prompts shown, the requests made, and what was started or ended. cleanup drops
 * the program and the server and clears the recorders.
 */
#include "app/PenvaraProgram.h"
#include "lock/ProgramLock.h"
#include "shell/ProgramStarter.h"
#include "shell/SpreadsheetProbe.h"
#include "shell/UpgradeStaging.h"
#include "shell/ui/HelpAccess.h"
#include "shell/ui/UpgradeDownload.h"
#include "shell/ui/frmWelcomeToOrvanta.h"
#include "support/FixedClock.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingPrompter.h"
#include "support/TestHome.h"
#include "support/TestSigningKey.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTextBrowser>

namespace {
// The version page's route on the loopback server.
const QString pagePath = QStringLiteral("/penvara/current-version.html");
const QString upgradePath = QStringLiteral("/penvara/upgrade/");
} // namespace

class TestOnlineWindow : public QObject
{
    Q_OBJECT

private:
    QString m_home;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<Penvara> m_app;
    // Exit codes passed to the program's end callback, one per end.
    QList<int> m_ends;
    // Each program start as its path followed by its arguments, recorded instead of started.
    QList<QStringList> m_starts;
    // For each start, whether a new lock on the home could be taken at that moment, which shows
    // that the running program had already let go.
    QList<bool> m_startsFindFolderFree;
    // Help topics, in the order they were asked for.
    QStringList m_topics;

    void servePage(const QByteArray &html, int status = 200)
    {
        LoopbackHttpServer::Route route;
        route.status = status;
        route.body = html;
        // The page is served as UTF-8 HTML with the given status.
        route.contentType = "text/html; charset=utf-8";
        m_server->setRoute(pagePath, route);
    }

    void serveUpgrade()
    {
        // Sizes chosen at or above each file's minimum, so every check passes.
        const QList<QByteArray> payloads = {QByteArray(45000, 'u'), QByteArray(110000, 'h'),
                                            QByteArray(1500000, 'x')};
        for (int i = 0; i < payloads.size(); ++i) {
            const QString name = upgradePath + UpgradeStaging::files().at(i).sourceName;
            m_server->serve(name, payloads.at(i));
            m_server->serve(name + QStringLiteral(".sig"),
                            testkey::signFile(UpgradeStaging::files().at(i).sourceName, payloads.at(i)));
        }
    }

    // Loads the window (as the start-up does) and waits for its check to finish.
    frmWelcomeToOrvanta *loadWindow()
    {
        // Waits until the internet label leaves "DONT KNOW", which is the sign that the check has
        // finished. On a timeout it returns nullptr, and the callers' QVERIFY then fails.
        frmWelcomeToOrvanta *w = m_app->online();
        w->setStallTimeout(2000);
        w->show();
        if (!QTest::qWaitFor([&] { return w->IsInternetON->text() != QLatin1String("DONT KNOW"); }, 10000))
            return nullptr;
        return w;
    }

    int upgradeRequests() const
    {
        int n = 0;
        for (const QString &path : m_server->requests)
            n += path.startsWith(upgradePath);
        return n;
    }

private slots:
    void init()
    {
        m_home = testhome::fresh();
        testkey::install();
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listen());
        qputenv("PENVARA_VERSION_URL", (m_server->baseUrl() + pagePath).toUtf8());
        qputenv("PENVARA_UPGRADE_URL", (m_server->baseUrl() + upgradePath).toUtf8());
        qputenv("PENVARA_COMMUNITY_URL", (m_server->baseUrl() + QStringLiteral("/community.html")).toUtf8());
        m_ends.clear();
        m_starts.clear();
        m_startsFindFolderFree.clear();
        m_topics.clear();
        // The spreadsheet probe always reports false.
        SpreadsheetProbe::setCheck([] { return false; });
        ProgramStarter::setStarter(
            [this](const QString &program, const QStringList &arguments, const QString &) {
                m_starts << (QStringList(program) + arguments);
                ProgramLock started(m_home);
                // Takes a new lock on the home at start time and records whether it succeeded.
                m_startsFindFolderFree << (started.take() == ProgramLock::Result::Taken);
                // Reports success without starting anything.
                return true;
            });
        HelpAccess::setViewer([this](QWidget *, const QString &topic) { m_topics << topic; });
        // Built with an end callback that records the exit code instead of ending the process.
        m_app = std::make_unique<PenvaraProgram>(nullptr, [this](int code) { m_ends << code; });
    }

    void cleanup()
    {
        m_app.reset();
        m_server.reset();
        // The recorders capture this, so they are cleared before the test object can go away.
        ProgramStarter::setStarter({});
        HelpAccess::setViewer({});
    }

    void pageWithoutVersion_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("status");
        QTest::newRow("other text") << QByteArray("<p>Under construction</p>") << 200;
        // A 404 counts as no page, even when its body names a version.
        QTest::newRow("not found") << QByteArray("<p>Current Version: 9.9.9</p>") << 404;
        // Only a page up to 1 MB is read; a larger answer counts as one that could not be loaded.
        QTest::newRow("above 1 MB") << QByteArray("<p>Current Version: 9.9.9</p><p>") +
                                           QByteArray(1 << 20, 'x') + QByteArray("</p>")
                                    << 200;
    }

    void pageWithoutVersion()
    {
        QFETCH(QByteArray, page);
        QFETCH(int, status);
        RecordingPrompter prompter;
        servePage(page, status);
        frmWelcomeToOrvanta *w = loadWindow();
        QVERIFY(w);
        // "NIJE" and "UNKNOWN" are the labels for a page that could not be used.
        QCOMPARE(w->IsInternetON->text(), QStringLiteral("NIJE"));
        QCOMPARE(w->ImaLiNovaVerzija->text(), QStringLiteral("UNKNOWN"));
        QVERIFY(prompter.messages.isEmpty());
        // Loading the window creates System/Temp even when the check leads nowhere.
        QVERIFY(QFileInfo::exists(m_home + QStringLiteral("/System/Temp"))); // loading made the folders
    }

    // The page is shown, but what it names is never read: a local file posing as an image
    // could hang or leak the program.
    void pageLoadsNothingItNames()
    {
        RecordingPrompter prompter;
        const QString local = m_home + QStringLiteral("/secret.txt");
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("secret");
        file.close();
        servePage("<p>News</p><img src=\"file://" + local.toUtf8() + "\">", 200);
        frmWelcomeToOrvanta *w = loadWindow();
        QVERIFY(w);
        QVERIFY(w->WebBrowser1->toPlainText().contains(QStringLiteral("News")));
        // An invalid QVariant means the browser returned nothing for the local file.
        QVERIFY(!w->WebBrowser1->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(local))
                     .isValid());
    }

    void currentOrOlderVersionOffersNothing_data()
    {
        QTest::addColumn<QByteArray>("page");
        // "this version" is the program's own version. The second row is older, so its Mandatory
        // line is ignored, and its lower-case label is still read.
        QTest::newRow("this version") << QByteArray("<h1>Penvara</h1><p>Current Version: 1.0.8</p>");
        QTest::newRow("older, mandatory")
            << QByteArray("<p>current version: 1.0.7</p><p>Importance: Mandatory</p>");
    }

    void currentOrOlderVersionOffersNothing()
    {
        QFETCH(QByteArray, page);
        RecordingPrompter prompter;
        servePage(page);
        frmWelcomeToOrvanta *w = loadWindow();
        QVERIFY(w);
        // "JESTE" and "NEMA" are the labels for a page that was read and names no newer version.
        QCOMPARE(w->IsInternetON->text(), QStringLiteral("JESTE"));
        QCOMPARE(w->ImaLiNovaVerzija->text(), QStringLiteral("NEMA"));
        QVERIFY(!w->ImageVerifyVersion->isVisible());
        QVERIFY(prompter.messages.isEmpty());
        // Nothing under the upgrade path is requested.
        QCOMPARE(upgradeRequests(), 0);
        QVERIFY(m_ends.isEmpty());
    }

    void declinedOfferDownloadsNothing()
    {
        FixedClock clock;
        RecordingPrompter prompter;
        prompter.answer(Prompter::Answer::No);
        // A version newer than the program's, so the offer is shown.
        servePage("<p>Current Version: 1.0.9</p>");
        frmWelcomeToOrvanta *w = loadWindow();
        QVERIFY(w);
        QTRY_COMPARE(prompter.messages.size(), 1);
        QCOMPARE(w->ImaLiNovaVerzija->text(), QStringLiteral("IMA"));
        QCOMPARE(prompter.last().text, QStringLiteral("New version is available...Upgrade now?"));
        QCOMPARE(prompter.last().title, QStringLiteral("Upgrade Penvara?"));
        QCOMPARE(prompter.last().buttons, Prompter::Buttons::YesNo);
        // After No, the verify picture stays hidden and nothing ends.
        QVERIFY(!w->ImageVerifyVersion->isVisible());
        QCOMPARE(upgradeRequests(), 0);
        QVERIFY(m_ends.isEmpty());
    }

    void acceptedOfferUpgrades_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("questions");
        // An ordinary offer asks one question before the notice.
        QTest::newRow("offered")
            << QByteArray("<p>Current Version: 1.0.80</p>")
            << "In order to upgrade, Penvara will now close itself and start new version "
               "setup.\n\nPlease run the setup and when done, restart Penvara."
            << 1;
        // A mandatory update skips the question and goes straight to the notice. The Importance
        // line may come before the version line.
        QTest::newRow("mandatory")
            << QByteArray("<p>Importance: MANDATORY</p><p>Current Version: 2.0.0</p>")
            << "There is one mandatory update for Penvara!\nPenvara will now start new version download.\n\n"
               "Please wait for  Penvara to upgrade itself."
            << 0;
        // The Importance line is still found after 40000 characters of other text.
        QTest::newRow("mandatory past 32,767 characters")
            << QByteArray("<p>Current Version: 2.0.0</p><p>") + QByteArray(40000, 'x') +
                   QByteArray("</p><p>Importance: Mandatory</p>")
            << "There is one mandatory update for Penvara!\nPenvara will now start new version download.\n\n"
               "Please wait for  Penvara to upgrade itself."
            << 0;
    }

    void acceptedOfferUpgrades()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, notice);
        QFETCH(int, questions);
        // Fixes the clock so the notice's title carries a known date.
        FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        // Held as the running program holds it: the updater may start the new version at once.
        ProgramLock running(m_home);
        // The running program's lock is held here. m_startsFindFolderFree later shows that it was
        // released before the updater was started.
        QCOMPARE(running.take(), ProgramLock::Result::Taken);
        RecordingPrompter prompter;
        prompter.answer(Prompter::Answer::Yes);
        servePage(page);
        serveUpgrade();
        frmWelcomeToOrvanta *w = loadWindow();
        QVERIFY(w);
        QTRY_COMPARE_WITH_TIMEOUT(m_ends.size(), 1, 20000);

        // The prompts are the questions asked plus the closing notice.
        QCOMPARE(prompter.messages.size(), questions + 1);
        QCOMPARE(prompter.last().text, notice);
        QCOMPARE(prompter.last().icon, Prompter::Icon::Information);
        QCOMPARE(prompter.last().title, QStringLiteral("Orvanta Upgrade 3/4/2026"));
        QCOMPARE(m_starts.size(), 1);
        // The first recorded start is the updater placed in the home.
        QCOMPARE(m_starts.constFirst().constFirst(), m_home + QStringLiteral("/Upgrade.exe"));
        QCOMPARE(m_startsFindFolderFree, QList<bool>({true}));
        QCOMPARE(w->LabelDownloadPercent->text(), QStringLiteral("95 % Done"));
        QVERIFY(w->LabelDownloadPercent->isVisible());
        QCOMPARE(w->statusPicture(), w->ImageDownloadingNewVersion);
        // The third file reached its place in full.
        QCOMPARE(QFileInfo(m_home + QStringLiteral("/System/Temp/1.tmp")).size(), 1500000);
    }

    void missingDownloadShowsTheErrorPicture()
    {
        RecordingPrompter prompter;
        // Mandatory, so there is no question, and no upgrade routes are served, so the download
        // fails.
        servePage("<p>Current Version: 1.1.0</p><p>Importance: Mandatory</p>");
        frmWelcomeToOrvanta *w = loadWindow();
        QVERIFY(w);
        // The program ends after a failed download as well.
        QTRY_COMPARE_WITH_TIMEOUT(m_ends.size(), 1, 20000);
        QCOMPARE(prompter.last().text, UpgradeDownload::errorMessage());
        QCOMPARE(w->statusPicture(), w->ImageEerror);
        // The verify picture's position is compared with 1100 / 15, which is 73 in integer
        // division.
        QCOMPARE(w->ImageVerifyVersion->x(), 1100 / 15);
        QVERIFY(m_starts.isEmpty());
        QVERIFY(!QFile::exists(m_home + QStringLiteral("/Upgrade.exe")));
    }

    void helpLinkFollowsWhatTheWindowShows()
    {
        RecordingPrompter prompter;
        QFile help(m_home + QStringLiteral("/Penvara.qch"));
        // An empty help file in the home is enough for the help frame to show.
        QVERIFY(QDir().mkpath(m_home) && help.open(QIODevice::WriteOnly));
        help.close();
        servePage("<p>Current Version: 1.0.8</p>");
        // Opened without loadWindow, so that the first click happens while the check is still
        // running.
        frmWelcomeToOrvanta *w = m_app->online();
        w->show();
        QVERIFY(w->FrameSoftwareHelp->isVisible());
        // While the version is being verified, the topic is VerifyingYourSoftware.htm.
        w->LabelHelp_Click(); // still verifying
        QTRY_COMPARE(w->ImaLiNovaVerzija->text(), QStringLiteral("NEMA"));
        // Once the result is shown, the topic is CurrentVersion.htm.
        w->LabelHelp_Click(); // the version page is shown
        QCOMPARE(m_topics, QStringList({QStringLiteral("VerifyingYourSoftware.htm"),
                                        QStringLiteral("CurrentVersion.htm")}));
    }

    void getFileSize()
    {
        // An empty path gives an empty string, a missing file gives "-1", and an existing file
        // gives its size in bytes as text.
        QCOMPARE(frmWelcomeToOrvanta::GetFileSize(QString()), QString());
        QCOMPARE(frmWelcomeToOrvanta::GetFileSize(m_home + QStringLiteral("/none")), QStringLiteral("-1"));
        QFile file(m_home + QStringLiteral("/five"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("12345");
        file.close();
        QCOMPARE(frmWelcomeToOrvanta::GetFileSize(file.fileName()), QStringLiteral("5"));
    }
};

QTEST_MAIN(TestOnlineWindow)
#include "test_online_window.moc"
