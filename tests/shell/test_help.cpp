/*
 * Tests the help display: the compiled help file the build makes, the shared HTMLHelp object
 * behind showHelpTopic, the one help window it reuses, and where the help file is looked for. Each
 * test starts from a fresh program folder from testhome::fresh, into which homeWithHelpFile copies
 * the built file. A RecordingPrompter takes the messages that would otherwise be shown, so a test
 * can require none or exactly one. HelpViewer::window() exposes the window shared across requests,
 * and shownTopic reads its page. Settings changed for a test, such as PENVARA_HOME or the
 * executable folder, are put back before the checks run.
 */
#include "platform/ui/HelpBrowser.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/HelpWindow.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/HTMLHelp.h"
#include "shell/ui/HelpIcon.h"
#include "support/RecordingPrompter.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEngineCore>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The compiled help file that the build makes, the help wrapper and the help icons' rule.
class TestHelp : public QObject
{
    Q_OBJECT

private:
    // PENVARA_BINARY_DIR is a build-time string macro that is joined to the file name as one
    // literal.
    static QString builtHelpFile() { return QStringLiteral(PENVARA_BINARY_DIR "/Penvara.qch"); }

    // A program folder holding the built help file.
    static QString homeWithHelpFile()
    {
        // A helper that returns a QString cannot use QVERIFY, so a failed copy ends the whole run
        // with qFatal.
        const QString home = testhome::fresh();
        if (!QFile::copy(builtHelpFile(), home + QStringLiteral("/Penvara.qch")))
            qFatal("cannot copy the help file into the test's program folder");
        return home;
    }

    // Empty while no help window exists yet, so before-and-after comparisons work even without
    // one.
    static QString shownTopic() { return HelpViewer::window() ? HelpViewer::window()->topic() : QString(); }

    static const QStringList &topics()
    {
        // The pages that everyTopicIsInTheHelpFile checks one by one.
        static const QStringList all = {"Welcome.htm",
                                        "Password.htm",
                                        "Setup.htm",
                                        "AdjustBalance.htm",
                                        "KeyboardLayout.htm",
                                        "AvailableFonts.htm",
                                        "Transactions.htm",
                                        "Reports.htm",
                                        "ReportPrinting.htm",
                                        "ChartReports.htm",
                                        "Backup.htm",
                                        "Backupfilepassword.htm",
                                        "VerifyingYourSoftware.htm",
                                        "CurrentVersion.htm",
                                        "HomePage.htm"};
        return all;
    }

private slots:
    void missingHelpFileIsReported_data();
    void missingHelpFileIsReported();
    void everyTopicIsInTheHelpFile_data();
    void everyTopicIsInTheHelpFile();
    void helpIconShowsTopic_data();
    void helpIconShowsTopic();
    void requestsShareOneInstanceAndWindow();
    void linkOpensItsTopic();
    void failuresAfterTheFileCheckArePassedOver_data();
    void failuresAfterTheFileCheckArePassedOver();
    void keywordShowsDefaultPage();
    void helpFileIsLookedForInProgramFolderOnly();
    void helpFileWhereTheBuildPutIt();
};

void TestHelp::missingHelpFileIsReported_data()
{
    QTest::addColumn<HelpMissingText>("variant");
    QTest::addColumn<QString>("elsewhere"); // a place outside the program folder holding a help file
    QTest::addColumn<QString>("expected");
    const QString text = QStringLiteral("Help file doesn't exist in the expected location");
    // The two variants differ only in the leading blank before the same message.
    QTest::newRow("help icons") << HelpMissingText::LeadingBlank << QString() << QLatin1Char(' ') + text;
    QTest::newRow("backup window's own icon") << HelpMissingText::NoLeadingBlank << QString() << text;
    // A help file in a subfolder of the program folder does not count, so the message still comes.
    QTest::newRow("file in a subfolder")
        << HelpMissingText::LeadingBlank << QStringLiteral("System") << QLatin1Char(' ') + text;
}

void TestHelp::missingHelpFileIsReported()
{
    QFETCH(HelpMissingText, variant);
    QFETCH(QString, elsewhere);
    QFETCH(QString, expected);
    const QString home = testhome::fresh();
    if (!elsewhere.isEmpty()) {
        QVERIFY(QDir(home).mkpath(elsewhere));
        QVERIFY(QFile::copy(builtHelpFile(),
                            home + QLatin1Char('/') + elsewhere + QStringLiteral("/Penvara.qch")));
    }
    // Taken before the failing call to prove that the failure leaves any window and its page as
    // they were.
    HelpWindow *const windowBefore = HelpViewer::window();
    const QString topicBefore = shownTopic();
    RecordingPrompter prompter;

    // With no help file, showHelpTopic reports false after its single message.
    QVERIFY(!showHelpTopic(QStringLiteral("Backup.htm"), variant));

    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.last().text, expected);
    QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
    QCOMPARE(prompter.last().buttons, Prompter::Buttons::Ok);
    QVERIFY(prompter.last().title.isEmpty()); // the program title
    QCOMPARE(HelpViewer::window(), windowBefore);
    QCOMPARE(shownTopic(), topicBefore);
}

void TestHelp::everyTopicIsInTheHelpFile_data()
{
    QTest::addColumn<QString>("topic");
    for (const QString &topic : topics())
        QTest::newRow(qPrintable(topic)) << topic;
}

void TestHelp::everyTopicIsInTheHelpFile()
{
    QFETCH(QString, topic);
    // A scratch collection file in a temporary folder; setReadOnly(false) lets the engine create
    // it, and registering the built file makes its namespace readable.
    QTemporaryDir dir;
    QHelpEngineCore engine(dir.filePath(QStringLiteral("check.qhc")));
    engine.setReadOnly(false);
    QVERIFY(engine.setupData());
    QVERIFY2(engine.registerDocumentation(builtHelpFile()), qPrintable(engine.error()));
    const QString ns = QHelpEngineCore::namespaceName(builtHelpFile());

    QUrl pageUrl;
    // The last URL whose file name matches is kept; if none matches, pageUrl stays invalid.
    for (const QUrl &url : engine.files(ns, QString()))
        if (url.fileName() == topic) pageUrl = url;
    QVERIFY2(pageUrl.isValid(), qPrintable(topic + " is not in the help file"));
    const QString page = QString::fromUtf8(engine.fileData(pageUrl));
    // The title must be non-empty and appear word for word as the page's h1 heading.
    const auto title = QRegularExpression(QStringLiteral("<title>([^<]+)</title>")).match(page);
    QVERIFY2(title.hasMatch() && !title.captured(1).trimmed().isEmpty(), "page without a title");
    QVERIFY(page.contains(QStringLiteral("<h1>") + title.captured(1) + QStringLiteral("</h1>")));

    // Every link and style sheet of the page is itself in the help file.
    const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#]+)[^\"]*\""));
    // Each href or src value is taken up to the first '#' or quote, so "Backup.htm#top" gives
    // "Backup.htm"; it is resolved against the page's URL, and empty data from the engine means
    // the target is missing.
    for (auto it = link.globalMatch(page); it.hasNext();) {
        const QUrl target = pageUrl.resolved(QUrl(it.next().captured(1)));
        QVERIFY2(!engine.fileData(target).isEmpty(),
                 qPrintable(topic + " links to missing " + target.toString()));
    }
}

void TestHelp::helpIconShowsTopic_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("heading");
    // The heading is expected both as the document title and as the first text of the page.
    QTest::newRow("main window") << "Welcome.htm"
                                 << "Welcome to Penvara";
    QTest::newRow("transactions window") << "Transactions.htm"
                                         << "Recording transactions";
    QTest::newRow("backup password frame") << "Backupfilepassword.htm"
                                           << "The backup file password";
    QTest::newRow("setup, keyboard-layout panel") << "KeyboardLayout.htm"
                                                  << "Keyboard layouts";
}

void TestHelp::helpIconShowsTopic()
{
    QFETCH(QString, topic);
    QFETCH(QString, heading);
    homeWithHelpFile();
    RecordingPrompter prompter;

    QVERIFY(showHelpTopic(topic));

    QVERIFY(prompter.messages.isEmpty());
    HelpWindow *window = HelpViewer::window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QVERIFY(!window->parentWidget()); // no owner window
    QCOMPARE(window->topic(), topic);
    QCOMPARE(window->browser()->documentTitle(), heading);
    QVERIFY(window->browser()->toPlainText().startsWith(heading));
}

void TestHelp::requestsShareOneInstanceAndWindow()
{
    homeWithHelpFile();
    RecordingPrompter prompter;
    // The address is taken first so that later requests can be shown to reach the same object.
    HTMLHelp *const instance = &HTMLHelp::shared();

    QVERIFY(showHelpTopic(QStringLiteral("Setup.htm")));
    HelpWindow *const first = HelpViewer::window();
    first->hide(); // the user closed the help window
    // A second request after the window was hidden must show that same window again with the new
    // page.
    QVERIFY(showHelpTopic(QStringLiteral("ChartReports.htm")));

    QCOMPARE(&HTMLHelp::shared(), instance);
    QCOMPARE(HelpViewer::window(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->topic(), QStringLiteral("ChartReports.htm"));
    // Counting every top-level HelpWindow rules out a hidden second one made along the way.
    int helpWindows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        helpWindows += qobject_cast<HelpWindow *>(w) ? 1 : 0;
    QCOMPARE(helpWindows, 1);
}

void TestHelp::linkOpensItsTopic()
{
    homeWithHelpFile();
    RecordingPrompter prompter;
    QVERIFY(showHelpTopic(QStringLiteral("Backup.htm")));
    HelpWindow *window = HelpViewer::window();

    // A relative link resolves against the current page, and the window's topic follows it even
    // though showHelpTopic was not called.
    window->browser()->setSource(QUrl(QStringLiteral("Backupfilepassword.htm")));

    QCOMPARE(window->topic(), QStringLiteral("Backupfilepassword.htm"));
    QCOMPARE(window->browser()->documentTitle(), QStringLiteral("The backup file password"));
    // Going back returns to Backup.htm, so the history of the first request was kept.
    window->browser()->backward();
    QCOMPARE(window->topic(), QStringLiteral("Backup.htm"));
}

void TestHelp::failuresAfterTheFileCheckArePassedOver_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("topic");
    // Each row spoils one of the three settings (file, window type, topic) and keeps the other two
    // good.
    QTest::newRow("topic not in the file") << "Penvara.qch"
                                           << "Main"
                                           << "NoSuchPage.htm";
    QTest::newRow("unknown window type") << "Penvara.qch"
                                         << "Secondary"
                                         << "Reports.htm";
    QTest::newRow("not a help file") << "notes.txt"
                                     << "Main"
                                     << "Reports.htm";
    QTest::newRow("no file") << "gone.qch"
                             << "Main"
                             << "Reports.htm";
}

void TestHelp::failuresAfterTheFileCheckArePassedOver()
{
    QFETCH(QString, file);
    QFETCH(QString, window);
    QFETCH(QString, topic);
    // notes.txt is a plain text file, the "not a help file" row's target.
    const QString home = homeWithHelpFile();
    QFile notes(home + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a help file\n");
    notes.close();
    RecordingPrompter prompter;
    // A page shown first, which the failing display below must leave in place.
    QVERIFY(showHelpTopic(QStringLiteral("Password.htm")));

    HTMLHelp &help = HTMLHelp::shared();
    // The file, window type and topic are set on the shared object, then displayed; one of them is
    // spoiled by the row.
    help.CHMFile(home + QLatin1Char('/') + file);
    help.HHWindow(window);
    help.HHTopicURL(topic);
    help.HHDisplayTopicURL();

    // Unlike a missing file, a failure found after the file check brings no message.
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(shownTopic(), QStringLiteral("Password.htm"));
    // The viewer still works for the next request.
    QVERIFY(showHelpTopic(QStringLiteral("Reports.htm")));
    QCOMPARE(shownTopic(), QStringLiteral("Reports.htm"));
}

void TestHelp::keywordShowsDefaultPage()
{
    homeWithHelpFile();
    RecordingPrompter prompter;
    QVERIFY(showHelpTopic(QStringLiteral("HomePage.htm")));

    HTMLHelp &help = HTMLHelp::shared();
    // These five display calls are expected to leave the page as it was.
    help.HHDisplaySearch();
    help.HHDisplayIndex();
    help.HHDisplayContents();
    help.HHDisplayALink();
    help.HHDisplayTopicID();
    QCOMPARE(shownTopic(), QStringLiteral("HomePage.htm"));

    // Only the keyword display changes the page, to Welcome.htm.
    help.HHDisplayKeyword();
    QCOMPARE(shownTopic(), QStringLiteral("Welcome.htm"));
    QVERIFY(prompter.messages.isEmpty());
}

void TestHelp::helpFileIsLookedForInProgramFolderOnly()
{
    const QString home = testhome::fresh();
    HTMLHelp &help = HTMLHelp::shared();
    // Argument 1 gives the path in the program folder; 0 and 2 give an empty name.
    QCOMPARE(help.HHSetHelpFile(1), home + QStringLiteral("/Penvara.qch"));
    QVERIFY(help.HHSetHelpFile(0).isEmpty());
    QVERIFY(help.HHSetHelpFile(2).isEmpty());

    const QByteArray saved = qgetenv("PENVARA_HOME");
    // With PENVARA_HOME unset, the path is the one beside the executable; the saved value is put
    // back at once so later tests keep the test's program folder.
    qunsetenv("PENVARA_HOME");
    const QString beside = help.HHSetHelpFile(1);
    qputenv("PENVARA_HOME", saved);
    QCOMPARE(beside, QCoreApplication::applicationDirPath() + QStringLiteral("/Penvara.qch"));
}

// A program folder kept elsewhere ($PENVARA_HOME) still has the help file that the build put
// beside the executable; a copy in the program folder comes first.
void TestHelp::helpFileWhereTheBuildPutIt()
{
    const QString home = testhome::fresh();
    QTemporaryDir build;
    QVERIFY(QFile::copy(builtHelpFile(), build.filePath(QStringLiteral("Penvara.qch"))));
    // Points the executable folder at a temporary build folder; it is reset before any check,
    // because a failing QVERIFY returns early and would leave it set.
    ProgramFolder::setExecutableFolder(build.path());
    RecordingPrompter prompter;
    // The fresh program folder has no help file yet, so it must be found in the build folder,
    // without a message.
    const bool shown = showHelpTopic(QStringLiteral("Backup.htm"));
    const QString found = HTMLHelp::shared().HHSetHelpFile(1);
    // Once a copy is in the program folder, the lookup prefers it to the one in the build folder.
    const bool copied = QFile::copy(builtHelpFile(), home + QStringLiteral("/Penvara.qch"));
    const QString own = HTMLHelp::shared().HHSetHelpFile(1);
    ProgramFolder::setExecutableFolder(QString());

    QVERIFY(shown);
    QCOMPARE(prompter.texts(), QStringList());
    QCOMPARE(shownTopic(), QStringLiteral("Backup.htm"));
    QCOMPARE(found, build.filePath(QStringLiteral("Penvara.qch")));
    QVERIFY(copied);
    QCOMPARE(own, home + QStringLiteral("/Penvara.qch"));
}

// QTEST_MAIN rather than the GUI-less form, because the help window is a widget and needs a
// QApplication.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
