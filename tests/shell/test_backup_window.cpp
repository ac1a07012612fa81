/*
 * Tests the backup panel frmBackup of a PenvaraProgram whose restart is captured instead of
 * carried out. RecordingPrompter is given the answers and file names to return, and it records
 * every message and file dialog the panel opens. A save runs as: a file dialog, a replace question
 * if the file exists, then the write. A load runs as: a warning question, a file dialog, a "Not
 * Reversible Action" question, then the password frame; pressing Enter there copies the backup,
 * starts the program again and ends this one. init replaces ProgramStarter's starter with a
 * recorder. At each start the recorder notes whether the program folder's lock is free and whether
 * the desktop pipe's write end stays open across exec.
 */
#include "app/PenvaraProgram.h"
#include "lock/ProgramLock.h"
#include "platform/SafeFile.h"
#include "shell/DesktopHold.h"
#include "shell/ProgramStarter.h"
#include "shell/SpreadsheetProbe.h"
#include "shell/ui/frmBackup.h"
#include "support/BackupHome.h"
#include "support/DataFileMaker.h"
#include "support/RecordingPrompter.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace dfm = datafilemaker;
using Answer = Prompter::Answer;

class TestBackupWindow : public QObject
{
    Q_OBJECT

private:
    BackupHome m_files;
    // Exit codes passed to the app's end callback, in order.
    QList<int> m_ends;
    QList<QStringList> m_starts; // program, then its arguments
    // One entry per start: true if a new ProgramLock on home could be taken at that moment.
    QList<bool> m_startsFindFolderFree;
    // One entry per start: true if the desktop pipe's write end would survive into the started
    // program.
    QList<bool> m_startsKeepTheDesktop;
    int m_desktop[2] = {-1, -1}; // the VNC desktop's pipe, as its script hands the write end over
    std::unique_ptr<Penvara> m_app;

    // The panel is shown so that isVisible on its children can become true. isVisible is false
    // while any parent is hidden.
    frmBackup *makePanel()
    {
        frmBackup *panel = m_app->backup();
        panel->show();
        return panel;
    }

    // Both controls are found by object name, so renaming them in the form breaks these tests.
    QFrame *frame(frmBackup *panel) { return panel->findChild<QFrame *>(QStringLiteral("frmPassword")); }
    QLineEdit *box(frmBackup *panel) { return panel->findChild<QLineEdit *>(QStringLiteral("Text1")); }

    // A backup of other data, with its own password; returns its path.
    QString otherBackup(const QString &password = QStringLiteral("Backup pw"))
    {
        const QString path = m_files.backups + QStringLiteral("/Older.pvbk");
        // The backup holds "99" rather than the data file's "10", so a successful restore changes
        // the data file's bytes. An empty return means the write failed.
        if (!dfm::write(path, dfm::passwordHash(password), QStringLiteral("99"))) return QString();
        return path;
    }

    // Scripted through the "Not Reversible Action" question: the frame is up.
    void loadUpTo(frmBackup *panel, RecordingPrompter &prompter, const QString &backup)
    {
        // The answers are queued in the order the load asks for them: yes to the warning, the
        // backup's path in the file dialog, then yes to "Not Reversible Action".
        prompter.answer(Answer::Yes);
        prompter.answerFile(backup);
        prompter.answer(Answer::Yes);
        panel->loadbackup_Click();
        QVERIFY(frame(panel)->isVisible());
    }

private slots:
    void initTestCase()
    {
        // m_desktop[0] is the read end and m_desktop[1] is the write end. Only the write end's
        // number goes into PENVARA_VNC_HOLD.
        QCOMPARE(::pipe(m_desktop), 0);
        qputenv("PENVARA_VNC_HOLD", QByteArray::number(m_desktop[1]));
        // DesktopHold::settle is called after each change to the variable, here and in
        // cleanupTestCase.
        DesktopHold::settle();
    }

    void cleanupTestCase()
    {
        qunsetenv("PENVARA_VNC_HOLD");
        DesktopHold::settle();
        // Both pipe ends are closed once all tests have run.
        for (int fd : m_desktop)
            ::close(fd);
    }

    void init()
    {
        QVERIFY(m_files.make(QStringLiteral("Now"), QStringLiteral("10")));
        m_ends.clear();
        m_starts.clear();
        m_startsFindFolderFree.clear();
        m_startsKeepTheDesktop.clear();
        // SpreadsheetProbe's check answers false in every test.
        SpreadsheetProbe::setCheck([] { return false; });
        ProgramStarter::setStarter(
            [this](const QString &program, const QStringList &arguments, const QString &) {
                // The program and its arguments are recorded instead of started. Returning true
                // tells the panel the start worked.
                m_starts << (QStringList(program) + arguments);
                ProgramLock started(m_files.home);
                // Taking the lock here fails if anything, including the test's own held lock,
                // still holds the home folder when the start is made.
                m_startsFindFolderFree << (started.take() == ProgramLock::Result::Taken);
                // F_GETFD returns the descriptor flags. A clear FD_CLOEXEC bit means the
                // descriptor stays open in the program that is started.
                m_startsKeepTheDesktop << !(::fcntl(m_desktop[1], F_GETFD) & FD_CLOEXEC);
                return true;
            });
        // The end callback records the exit code instead of leaving the test process.
        m_app = std::make_unique<PenvaraProgram>(nullptr, [this](int code) { m_ends << code; });
    }

    void cleanup()
    {
        // The app is destroyed before the starter hook is cleared, so no start made while it shuts
        // down reaches a cleared hook.
        m_app.reset();
        ProgramStarter::setStarter({});
    }

    void controlsKeepTheirNames()
    {
        frmBackup *panel = makePanel();
        // Every named control must exist. The password frame starts hidden and its box hides what
        // is typed.
        for (const char *name : {"Label1", "savebackup", "loadbackup", "Label2", "Text1", "lblEnter",
                                 "lblCancel", "xitload", "imgHelp", "Image1", "Image2"})
            QVERIFY2(panel->findChild<QWidget *>(QLatin1String(name)), name);
        QVERIFY(!frame(panel)->isVisible());
        QCOMPARE(box(panel)->echoMode(), QLineEdit::Password);
    }

    void saveWritesTheDataFileUnderTheNameGiven()
    {
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        const QString target = m_files.backups + QStringLiteral("/Backup File.pvbk");
        prompter.answerFile(target);
        panel->savebackup_Click();
        // A save to a new name asks nothing and reports nothing.
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(dfm::read(target), m_files.dataBytes);
        // After the save, home holds the entry System/UVEN.
        QVERIFY(QFileInfo::exists(m_files.home + QStringLiteral("/System/UVEN")));
        const Prompter::FileRequest &request = prompter.fileRequests.constFirst();
        // The title ends in a blank and the offered name has no extension. The folder path ends in
        // a slash.
        QCOMPARE(request.title, QStringLiteral("Save Backup File "));
        QCOMPARE(request.fileName, QStringLiteral("Backup File"));
        QCOMPARE(request.directory, m_files.home + QStringLiteral("/System/Vok/Backups/"));
        QCOMPARE(request.filters, QStringList(QStringLiteral("Penvara Backups(*.pvbk)")));
    }

    // The backup took its name, only the folder's sync failed: the backup is there, and the user
    // hears the one warning for such files, not that it was not saved.
    void unsyncedFolderStillSavesTheBackup()
    {
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        const QString target = m_files.backups + QStringLiteral("/Backup File.pvbk");
        // The name is typed without the extension, and the backup lands at target, which has
        // ".pvbk".
        prompter.answerFile(m_files.backups + QStringLiteral("/Backup File"));
        // The folder sync fails with errno EIO. The hook is reset right after the click so later
        // tests sync normally.
        SafeFile::setFolderSyncFunction([](int) { return errno = EIO, -1; });
        panel->savebackup_Click();
        SafeFile::setFolderSyncFunction(nullptr);
        // Pending events are handled so that a message posted through the event loop reaches the
        // prompter before the check.
        QCoreApplication::processEvents();
        QCOMPARE(prompter.texts(), QStringList{Penvara::unsyncedWriteText()});
        QCOMPARE(dfm::read(target), m_files.dataBytes);
    }

    // Whatever name is typed, the backup is saved where "Load backup file" lists it: under the
    // backups' extension, asked about under that name when a file of it is there already.
    void saveUnderTheBackupExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("existing");
        // ".pvbk" is added unless the name already ends in it. For example, "May.bak" becomes
        // "May.bak.pvbk" and "May.pvbk" stays as it is.
        QTest::newRow("a name of his own") << "dec14"
                                           << "dec14.pvbk" << false;
        QTest::newRow("the name offered") << "Backup File"
                                          << "Backup File.pvbk" << false;
        QTest::newRow("with the extension") << "May.pvbk"
                                            << "May.pvbk" << false;
        QTest::newRow("another extension") << "May.bak"
                                           << "May.bak.pvbk" << false;
        QTest::newRow("over a backup of that name") << "dec14"
                                                    << "dec14.pvbk" << true;
    }

    void saveUnderTheBackupExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(bool, existing);
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        const QString target = m_files.backups + QLatin1Char('/') + saved;
        if (existing) QVERIFY(dfm::writeBytes(target, "old backup"));
        prompter.answerFile(m_files.backups + QLatin1Char('/') + typed);
        panel->savebackup_Click();
        // The replace question names the path with the extension added, not the name as typed.
        const QStringList asked = existing ? QStringList(QStringLiteral("Backup ") + target +
                                                         QStringLiteral(" already exist. Replace this file?"))
                                           : QStringList();
        QCOMPARE(prompter.texts(), asked);
        QCOMPARE(dfm::read(target), m_files.dataBytes);
        // Nothing else is written; the load dialog's filter lists the backup.
        QCOMPARE(QDir(m_files.backups).entryList(QDir::Files), QStringList(saved));
        QCOMPARE(QDir(m_files.backups).entryList({QStringLiteral("*.pvbk")}, QDir::Files),
                 QStringList(saved));
    }

    void saveCancelled()
    {
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        // No file name stands for a cancelled dialog. That gives one exclamation message and
        // writes nothing.
        prompter.answerFile(std::nullopt);
        panel->savebackup_Click();
        QCOMPARE(prompter.texts(), QStringList(QStringLiteral("Backup was not saved!")));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Exclamation);
        QCOMPARE(prompter.last().title, QStringLiteral("Backup File"));
        QCOMPARE(QDir(m_files.backups).entryList(QDir::Files), QStringList());
    }

    void saveOverAnExistingFile_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("keep") << Answer::No;
        QTest::newRow("replace") << Answer::Yes;
    }

    void saveOverAnExistingFile()
    {
        QFETCH(Answer, answer);
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        const QString target = m_files.backups + QStringLiteral("/Old.pvbk");
        QVERIFY(dfm::writeBytes(target, "old backup"));
        prompter.answerFile(target);
        // The answer to the replace question decides whether the old file's bytes stay or the data
        // file's bytes replace them.
        prompter.answer(answer);
        panel->savebackup_Click();
        QCOMPARE(prompter.texts(), QStringList(QStringLiteral("Backup ") + target +
                                               QStringLiteral(" already exist. Replace this file?")));
        QCOMPARE(prompter.last().buttons, Prompter::Buttons::YesNo);
        // Answering No keeps "old backup" untouched.
        QCOMPARE(dfm::read(target), answer == Answer::Yes ? m_files.dataBytes : QByteArray("old backup"));
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("reason"); // the system's, for a write that failed; 0 for a refusal
        // Both spellings of the data file are refused without a system reason. The two
        // missing-folder rows fail with ENOENT.
        QTest::newRow("the data file itself") << "/System/Vok/0.pnvr" << 0;
        QTest::newRow("the data file by another name") << "/System/Vok/Backups/../0.pnvr" << 0;
        QTest::newRow("a folder that is not there") << "/gone/Backup File.pvbk" << ENOENT;
        QTest::newRow("a link into a folder that is not there") << "/System/Vok/Backups/link.pvbk" << ENOENT;
    }

    // A failed write names the backup, and where its link leads, with the system's reason.
    void saveRefusals()
    {
        QFETCH(QString, relative);
        QFETCH(int, reason);
        const QString target = m_files.home + relative;
        // The link dangles: it points into home/gone, which does not exist.
        if (relative.contains(QLatin1String("link")))
            QVERIFY(QFile::link(m_files.home + QStringLiteral("/gone/Backup File.pvbk"), target));
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        prompter.answerFile(target);
        panel->savebackup_Click();
        QCOMPARE(prompter.texts(),
                 QStringList(reason ? frmBackup::deviceMessage(target, reason) : frmBackup::deviceMessage()));
        if (relative.contains(QLatin1String("link")))
            // Where the link leads, as the system walks it, every link on the way resolved.
            QVERIFY(prompter.last().text.contains(target + QStringLiteral(" (a link to ") +
                                                  QFileInfo(m_files.home).canonicalFilePath() +
                                                  QStringLiteral("/gone/Backup File.pvbk)\n")));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
        QCOMPARE(prompter.last().title, QStringLiteral("Backup was not saved!"));
        QCOMPARE(dfm::read(m_files.dataFile), m_files.dataBytes);
    }

    void loadDeclinedOpensNoDialog()
    {
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        // Answering No to the first warning ends the load after one message. No file dialog opens.
        prompter.answer(Answer::No);
        panel->loadbackup_Click();
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
        // The warning's default button is No.
        QCOMPARE(prompter.last().defaultAnswer, std::optional<Answer>(Answer::No));
        QCOMPARE(prompter.last().title,
                 QStringLiteral("Attention! This action permanently erase all current data! "));
        QVERIFY(prompter.fileRequests.isEmpty());
    }

    void loadRefusesWhatIsNoDataFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x7f\x01 nothing");
        QTest::newRow("another grid") << QByteArray("Name|100\r\n1\r\n1|1|Salary\r\n");
        // Restoring a backup cut short would make its loss permanent.
        QTest::newRow("data file cut at 60 %") << QByteArray("cut");
    }

    void loadRefusesWhatIsNoDataFile()
    {
        QFETCH(QByteArray, content);
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        const QString backup = m_files.backups + QStringLiteral("/bad.pvbk");
        // The cut file is made from a real, long data file and truncated to 60 % of its size
        // before it is written.
        if (content == "cut") {
            // Long enough that a cut at 60 % keeps the signature rows whole.
            QVERIFY(dfm::write(backup, dfm::passwordHash(QStringLiteral("pw")), QStringLiteral("1"), 200));
            content = dfm::read(backup);
            content.truncate(content.size() * 6 / 10);
        }
        QVERIFY(dfm::writeBytes(backup, content));
        prompter.answer(Answer::Yes);
        prompter.answerFile(backup);
        panel->loadbackup_Click();
        // Each bad file ends in "Invalid File Format!". The frame stays hidden and the data file
        // is unchanged.
        QCOMPARE(prompter.texts().last(), QStringLiteral("Invalid File Format!"));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
        QCOMPARE(prompter.fileRequests.constFirst().title, QStringLiteral("Load Backup File"));
        QVERIFY(!frame(panel)->isVisible());
        QCOMPARE(dfm::read(m_files.dataFile), m_files.dataBytes);
    }

    void loadCancelledOrMissingIsSilent()
    {
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        // The first load is cancelled in the file dialog. The second names a file that does not
        // exist.
        prompter.answer(Answer::Yes);
        prompter.answerFile(std::nullopt);
        panel->loadbackup_Click();
        prompter.answer(Answer::Yes);
        prompter.answerFile(m_files.backups + QStringLiteral("/not there.pvbk"));
        panel->loadbackup_Click();
        // Neither case adds a message after its opening warning.
        QCOMPARE(prompter.messages.size(), 2); // the two first questions only
        QVERIFY(!frame(panel)->isVisible());
    }

    void loadFindsTheNameTypedForTheSave_data()
    {
        QTest::addColumn<QString>("typed");
        // "May.2026" has a dot, so a name can look as if it has an extension and still get ".pvbk"
        // added.
        QTest::newRow("a bare name") << "before-rent";
        QTest::newRow("a dot in the name") << "May.2026";
    }
    // The backup saved under a typed name, which the save gave the backups' extension, is loaded
    // by that same name; the open dialog looks for it there too.
    void loadFindsTheNameTypedForTheSave()
    {
        QFETCH(QString, typed);
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        const QString path = m_files.backups + QLatin1Char('/') + typed;
        prompter.answerFile(path);
        panel->savebackup_Click();
        // The save added ".pvbk", so only the file with the extension exists.
        QVERIFY(QFileInfo::exists(path + QStringLiteral(".pvbk")));
        QVERIFY(!QFileInfo::exists(path));

        // The load is given the typed name without the extension and still loads the backup.
        loadUpTo(panel, prompter, path);
        QVERIFY(panel->restore().isLoaded());
        // The open dialog's default suffix is what lets the bare name find the file.
        QCOMPARE(prompter.fileRequests.constLast().defaultSuffix, QStringLiteral("pvbk"));
    }

    void wrongPasswordKeepsTheData()
    {
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        loadUpTo(panel, prompter, otherBackup());
        // The last question before the frame appeared was "Not Reversible Action".
        QCOMPARE(prompter.last().title, QStringLiteral("Not Reversible Action"));
        // The case differs from "Backup pw", so the password is refused.
        box(panel)->setText(QStringLiteral("backup pw"));
        panel->lblEnter_Click();
        QCOMPARE(prompter.texts().last(),
                 QStringLiteral("Your Password is invalid. Backup file was not loaded!"));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
        QVERIFY(!frame(panel)->isVisible());
        // A wrong password starts nothing, ends nothing and keeps the data file.
        QVERIFY(m_starts.isEmpty());
        QVERIFY(m_ends.isEmpty());
        QCOMPARE(dfm::read(m_files.dataFile), m_files.dataBytes);
        // The box keeps what was typed for the next attempt.
        QCOMPARE(box(panel)->text(), QStringLiteral("backup pw"));
    }

    void rightPasswordRestoresAndRestarts()
    {
        // Held as the running program holds it: the program started again must find the folder
        // free, or it would take itself for a second copy.
        ProgramLock running(m_files.home);
        // Taken here means this test holds the lock. The starter's check still finding the folder
        // free shows the lock no longer holds it when the new program is started.
        QCOMPARE(running.take(), ProgramLock::Result::Taken);
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        const QString backup = otherBackup();
        loadUpTo(panel, prompter, backup);
        box(panel)->setText(QStringLiteral("Backup pw"));
        panel->lblEnter_Click();
        QCOMPARE(prompter.texts().last(),
                 QStringLiteral("Application needs to be restarted before backup can take effect"));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Information);
        QCOMPARE(m_starts.size(), 1);
        // The new program is this executable, started with no arguments.
        QCOMPARE(m_starts.constFirst(), QStringList(QCoreApplication::applicationFilePath()));
        QCOMPARE(m_startsFindFolderFree, QList<bool>({true}));
        // On the VNC desktop, the new one keeps the desktop that this one held.
        QCOMPARE(m_startsKeepTheDesktop, QList<bool>({true}));
        // This program ends once, with code 0, after the start.
        QCOMPARE(m_ends, QList<int>({0}));
        QVERIFY(!frame(panel)->isVisible());
        // The data file now holds the backup's bytes.
        QCOMPARE(dfm::read(m_files.dataFile), dfm::read(backup));
    }

    void closingTheFrameAbandonsTheRestore()
    {
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        loadUpTo(panel, prompter, otherBackup());
        // Closing the frame hides it and drops the loaded backup.
        panel->xitload_Click();
        QVERIFY(!frame(panel)->isVisible());
        QVERIFY(!panel->restore().isLoaded());
        box(panel)->setText(QStringLiteral("Backup pw"));
        panel->lblEnter_Click(); // nothing is waiting for a password any more
        QCOMPARE(dfm::read(m_files.dataFile), m_files.dataBytes);
    }

    void failedCopyDoesNotRestart()
    {
        RecordingPrompter prompter;
        frmBackup *panel = makePanel();
        loadUpTo(panel, prompter, otherBackup());
        // The data file's place is taken by a folder: nothing can be written there.
        QVERIFY(QFile::remove(m_files.dataFile));
        QVERIFY(QDir().mkpath(m_files.dataFile));
        box(panel)->setText(QStringLiteral("Backup pw"));
        panel->lblEnter_Click();
        // The message carries EISDIR, the system's reason for writing to a folder.
        QCOMPARE(prompter.texts().last(), frmBackup::copyFailedMessage(EISDIR));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
        // A failed copy neither starts a new program nor ends this one.
        QVERIFY(m_starts.isEmpty());
        QVERIFY(m_ends.isEmpty());
    }
};

// The panel's widgets need a full application object.
QTEST_MAIN(TestBackupWindow)
#include "test_backup_window.moc"
