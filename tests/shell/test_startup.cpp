#include "app/PenvaraProgram.h"
#include "grid/List.h"
#include "output/ExportedWorkbooks.h"
#include "platform/FileOwner.h"
#include "platform/SafeFile.h"
#include "platform/WriteRefusal.h"
#include "records/DataGenerator.h"
#include "reports/ui/frmReports.h"
#include "shell/AppFolders.h"
#include "shell/DataGridLayout.h"
#include "shell/LayoutFonts.h"
#include "shell/PasswordHash.h"
#include "shell/ProgramFolder.h"
#include "shell/SpreadsheetProbe.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmPassword.h"
#include "shell/ui/frmSetPassword.h"
#include "shell/ui/frmSettings.h"
#include "shell/ui/frmWelcomeToOrvanta.h"
#include "support/DataGridFixture.h"
#include "support/FixedClock.h"
#include "support/PipeWatchdog.h"
#include "support/RecordingPrompter.h"
#include "support/StandInUser.h"
#include "support/TestHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kWelcome = QStringLiteral("Welcome to Penvara , Basic Personal Finance Tracking Software. \n"
                                        " Please enter your password.");

// One run of the program: started like main() does, with the end recorded instead of taken.
struct Run
{
    QList<int> ends;
    PenvaraProgram app{nullptr, [this](int code) { ends << code; }};

    void start() { app.start(); }
    frmSetPassword *setPassword() { return app.setPasswordWindow(); }
    frmPassword *password() { return app.passwordWindow(); }

    void typeNewPassword(const QString &first, const QString &second)
    {
        setPassword()->Text1->setText(first);
        setPassword()->Text2->setText(second);
        setPassword()->lblSaveSetup_Click();
    }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the data file's last byte away, as a disk that filled up or a copy that stopped would;
// gives what is left, or nothing when the file could not be rewritten.
QByteArray cutDataFileShort()
{
    QByteArray cut = readAll(ProgramFolder::dataFile());
    cut.chop(1);
    QFile f(ProgramFolder::dataFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(cut) != cut.size()) return {};
    return cut;
}

// The data file as the program would read it, without any window.
QString storedPassword()
{
    List grid;
    if (grid.OpenFile(ProgramFolder::dataFile()) != ListLoadResult::Loaded)
        return QStringLiteral("<unreadable>");
    return grid.GetItem(DataGridLayout::PasswordRow, DataGridLayout::ValueColumn);
}

// The sync that SafeFile calls: the files written into the data file's folder are synced
// normally up to the one numbered s_failingSync (1 the first), which fails, as all after it do.
// Syncs of other folders' files, and of folders, pass. The folder is told by its device and
// inode, not by its name: the kernel names the synced file with every link resolved, and the
// data file's own name may lead through one.
int s_failingSync = 1;
int s_vokSyncs = 0;
bool sameFile(const QString &one, const QString &other)
{
    struct stat a, b;
    return ::stat(QFile::encodeName(one).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(other).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}
int failingSync(int fd)
{
    const QString synced = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
    if (sameFile(QFileInfo(synced).path(), QFileInfo(ProgramFolder::dataFile()).path()) &&
        ++s_vokSyncs >= s_failingSync)
        return -1;
    return ::fdatasync(fd);
}

// The update addresses left at their built-in placeholders while it lives.
struct NoUpdateAddress
{
    static constexpr const char *Names[] = {"PENVARA_VERSION_URL", "PENVARA_UPGRADE_URL",
                                            "PENVARA_COMMUNITY_URL"};
    QList<QByteArray> kept;
    NoUpdateAddress()
    {
        for (const char *name : Names) {
            kept << qgetenv(name);
            qunsetenv(name);
        }
    }
    ~NoUpdateAddress()
    {
        for (int i = 0; i < kept.size(); ++i)
            qputenv(Names[i], kept[i]);
    }
};

void saveFirstPassword(const QString &password)
{
    RecordingPrompter prompter;
    Run run;
    run.start();
    run.typeNewPassword(password, password);
}

// Starts `run` as the ordinary user; gives him as the texts name him ("user:group"), or nothing
// where the stand-in could not be become.
QString startAsUser(Run &run)
{
    const OrdinaryUser asUser;
    if (!asUser.ready()) return QString();
    const QString user = FileOwner::processUser() + QLatin1Char(':') + FileOwner::processGroup();
    run.start();
    return user;
}

struct Ownership
{
    uid_t uid = 0;
    mode_t mode = 0;
    bool operator==(const Ownership &) const = default;
};

std::optional<Ownership> ownershipOf(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return Ownership{status.st_uid, mode_t(status.st_mode & 07777)};
}

bool setOwnership(const QString &path, uid_t uid, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), uid, gid_t(uid == 0 ? 0 : OrdinaryUser::gid())) == 0 &&
           ::chmod(name.constData(), mode) == 0;
}
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testhome::fresh();
        SpreadsheetProbe::setCheck([] { return false; });
    }

    void firstRunWelcomesAndAsksForAPassword()
    {
        RecordingPrompter prompter;
        Run run;
        run.start();

        QCOMPARE(prompter.texts(), QStringList{kWelcome});
        QCOMPARE(prompter.last().icon, Prompter::Icon::Information);
        QVERIFY(run.setPassword()->isVisible());
        QVERIFY(!run.app.mainWindow()->isVisible());
        QVERIFY(!run.password()->isVisible());
        QVERIFY(run.app.online()->isVisible());
        QCOMPARE(run.app.mainWindow()->LabelVersion->text(), QStringLiteral("Version 1.0.8"));
        QVERIFY(run.ends.isEmpty());

        // The new data grid: fourteen columns, seven settings rows, nothing saved yet.
        List &grid = run.app.dataGrid();
        QCOMPARE(grid.ColumnCount, 14);
        QCOMPARE(grid.ListCount, 7);
        QCOMPARE(grid.GetColumnHeader(1), QStringLiteral("Property Name"));
        QCOMPARE(grid.GetColumnHeader(14), QStringLiteral("Note"));
        QCOMPARE(grid.GetItem(2, 2), QStringLiteral("0"));
        QCOMPARE(grid.GetItem(1, 2), QString());
        QCOMPARE(QFileInfo(ProgramFolder::dataFile()).size(), 0);
        for (const QString &folder : AppFolders::folders())
            QVERIFY2(QFileInfo(ProgramFolder::file(folder)).isDir(), qPrintable(folder));
    }

    void savedPasswordIsStoredAsHashAndAskedForNextTime()
    {
        {
            RecordingPrompter prompter;
            Run run;
            run.start();
            run.typeNewPassword(QStringLiteral("Secret7"), QStringLiteral("Secret7"));
            QCOMPARE(prompter.texts(), QStringList{kWelcome}); // no confirmation
            QVERIFY(!run.setPassword()->isVisible());
            QVERIFY(run.app.mainWindow()->isVisible());
            const QString current = run.app.settings()->CURRENTPASSWORD->text();
            QVERIFY(current.startsWith(QLatin1String("$argon2id$")));
            QVERIFY(run.setPassword()->saved());
            QVERIFY(run.setPassword()->password.isEmpty());
        }
        const QString stored = storedPassword();
        QVERIFY2(stored.startsWith(QLatin1String("$argon2id$")), qPrintable(stored));
        QVERIFY(PasswordHash::verify(stored, QStringLiteral("Secret7")));
        QVERIFY(!readAll(ProgramFolder::dataFile()).contains("Secret7"));

        RecordingPrompter prompter;
        Run run;
        run.start();
        QVERIFY(prompter.messages.isEmpty());
        QVERIFY(run.password()->isVisible());
        QVERIFY(!run.app.mainWindow()->isVisible());
        QVERIFY(!run.setPassword()->isVisible());
        QCOMPARE(run.app.settings()->CURRENTPASSWORD->text(), stored);

        run.password()->Text1->setText(QStringLiteral("secret7")); // case counts
        run.password()->lblSaveSetup_Click();
        QCOMPARE(prompter.texts(),
                 QStringList{QStringLiteral("Your password is incorrect. Please try again!")});
        QCOMPARE(prompter.last().icon, Prompter::Icon::None);
        QVERIFY(run.password()->Text1->text().isEmpty());
        QVERIFY(run.password()->isVisible());

        run.app.online()->hide();
        run.password()->Text1->setText(QStringLiteral("Secret7"));
        run.password()->lblSaveSetup_Click();
        QVERIFY(!run.password()->isVisible());
        QVERIFY(run.app.mainWindow()->isVisible());
        QVERIFY(run.app.online()->isVisible());
        QVERIFY(run.ends.isEmpty());
    }

    // A data file whose password is empty (no first run: its rows are all there) still shows a
    // window: the password window, whose Open takes the empty box.
    void dataFileWithoutPasswordStillShowsAWindow()
    {
        {
            List grid;
            DataGridLayout::firstRunSetup(grid);
            AppFolders::CreateAppFolders();
            QVERIFY(grid.SaveFileAs(ProgramFolder::dataFile(), true));
        }
        RecordingPrompter prompter;
        Run run;
        run.start();
        QVERIFY(prompter.messages.isEmpty());
        QVERIFY(run.password()->isVisible());
        run.password()->lblSaveSetup_Click();
        QVERIFY(!run.password()->isVisible());
        QVERIFY(run.app.mainWindow()->isVisible());
        QVERIFY(run.ends.isEmpty());
    }

    void fifthOpenEndsTheProgram()
    {
        saveFirstPassword(QStringLiteral("right"));
        RecordingPrompter prompter;
        Run run;
        run.start();
        for (int i = 0; i < 4; ++i) {
            run.password()->Text1->setText(QStringLiteral("wrong"));
            QTest::keyClick(run.password()->Text1, Qt::Key_Return);
        }
        QCOMPARE(prompter.messages.size(), 4);
        QCOMPARE(run.password()->Text1->toolTip(), QStringLiteral("4"));
        QVERIFY(run.ends.isEmpty());

        run.password()->Text1->setText(QStringLiteral("right")); // too late
        run.password()->lblSaveSetup_Click();
        QCOMPARE(prompter.last().text, QStringLiteral("Your password was incorrect several times!"));
        QCOMPARE(run.ends.size(), 1);
        QVERIFY(!run.app.mainWindow()->isVisible());
    }

    // The tool tip shows the count; whatever text it carries, the count is the window's own.
    void failureCountIsKeptApartFromTheToolTip()
    {
        saveFirstPassword(QStringLiteral("right"));
        RecordingPrompter prompter;
        Run run;
        run.start();
        for (int i = 0; i < 4; ++i) {
            run.password()->Text1->setToolTip(QStringLiteral("0"));
            run.password()->Text1->setText(QStringLiteral("wrong"));
            run.password()->lblSaveSetup_Click();
        }
        QCOMPARE(run.password()->failures(), 4);
        QCOMPARE(run.password()->Text1->toolTip(), QStringLiteral("4"));
        run.password()->lblSaveSetup_Click();
        QCOMPARE(prompter.last().text, QStringLiteral("Your password was incorrect several times!"));
        QCOMPARE(run.ends.size(), 1);
    }

    // With the program folder elsewhere ($PENVARA_HOME) the start still finds the layout fonts
    // that the build made beside the executable; the program folder's own file comes first.
    void layoutFontsWhereTheBuildPutThem()
    {
        QTemporaryDir build;
        const QString relative = QStringLiteral("/System/UVEN/ORVR2.ovf");
        QVERIFY(QDir().mkpath(build.path() + QStringLiteral("/System/UVEN")));
        QVERIFY(QFile::copy(QStringLiteral(PENVARA_BINARY_DIR) + relative, build.path() + relative));
        ProgramFolder::setExecutableFolder(build.path());
        RecordingPrompter prompter;
        Run run;
        QStringList links;
        connect(&run.app, &Penvara::layoutFontsFound, this,
                [&links](const QStringList &found) { links << found; });
        run.start();
        const bool installed = LayoutFonts::isInstalled(build.path() + relative);
        const bool copied = QFile::copy(build.path() + relative, ProgramFolder::file(relative));
        const QString own = LayoutFonts::fontPath(LayoutFonts::layouts().at(2));
        ProgramFolder::setExecutableFolder(QString());
        LayoutFonts::removeAll();

        QVERIFY(installed);
        QVERIFY(links.contains(QStringLiteral("Russian2")));
        QVERIFY(copied);
        QCOMPARE(own, ProgramFolder::file(relative));
    }

    void passwordWindowEnds_data()
    {
        QTest::addColumn<int>("way"); // 0 Escape, 1 Close link, 2 close box answered Yes
        QTest::addColumn<bool>("fontsRemoved");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Escape") << 0 << false << QStringList();
        QTest::newRow("Close") << 1 << true << QStringList();
        QTest::newRow("close box") << 2 << true << QStringList{QStringLiteral("Exit Penvara?")};
    }

    void passwordWindowEnds()
    {
        QFETCH(int, way);
        QFETCH(bool, fontsRemoved);
        QFETCH(QStringList, messages);
        saveFirstPassword(QStringLiteral("pw"));
        const QString font = ProgramFolder::file(QStringLiteral("/System/UVEN/ORVE1.ovf"));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), font));

        RecordingPrompter prompter;
        Run run;
        run.start();
        QVERIFY(LayoutFonts::isInstalled(font));
        if (way == 0)
            QTest::keyClick(run.password()->Text1, Qt::Key_Escape);
        else if (way == 1)
            run.password()->lblCancelSetup_Click();
        else
            run.password()->close();
        QCOMPARE(run.ends.size(), 1);
        QCOMPARE(prompter.texts(), messages);
        QCOMPARE(LayoutFonts::isInstalled(font), !fontsRemoved);
        LayoutFonts::removeAll();
    }

    void exitQuestionNoKeepsThePasswordWindow()
    {
        saveFirstPassword(QStringLiteral("pw"));
        RecordingPrompter prompter;
        prompter.answer(Prompter::Answer::No);
        Run run;
        run.start();
        QVERIFY(!run.password()->close());
        QCOMPARE(prompter.last().buttons, Prompter::Buttons::YesNo);
        QCOMPARE(prompter.last().icon, Prompter::Icon::None);
        QVERIFY(run.password()->isVisible());
        QVERIFY(run.ends.isEmpty());
    }

    void closingSetPasswordOnFirstRunEnds()
    {
        {
            RecordingPrompter prompter;
            Run run;
            run.start();
            run.setPassword()->lblCancelSetup_Click();
            QCOMPARE(prompter.last().text,
                     QStringLiteral(" You must set a password before working with Penvara"));
            QCOMPARE(run.ends.size(), 1);
        }
        QCOMPARE(QFileInfo(ProgramFolder::dataFile()).size(), 0);
        RecordingPrompter prompter;
        Run run;
        run.start();
        QCOMPARE(prompter.texts(), QStringList{kWelcome}); // a first run again
    }

    void setPasswordRefusals_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("differ") << "abc"
                                << "abd"
                                << "The passwords are not the same. Please try again!";
        QTest::newRow("empty") << ""
                               << ""
                               << "You must set up a password";
    }

    void setPasswordRefusals()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        RecordingPrompter prompter;
        Run run;
        run.start();
        prompter.reset();
        run.typeNewPassword(first, second);
        QCOMPARE(prompter.texts(), QStringList{message});
        QCOMPARE(run.setPassword()->Text1->text(), first);
        QCOMPARE(run.setPassword()->Text2->text(), second);
        QVERIFY(run.setPassword()->isVisible());
        QVERIFY(!run.setPassword()->saved());
        QCOMPARE(QFileInfo(ProgramFolder::dataFile()).size(), 0);
    }

    void failedSaveKeepsTheOldPassword()
    {
        saveFirstPassword(QStringLiteral("old"));
        const QByteArray before = readAll(ProgramFolder::dataFile());
        RecordingPrompter prompter;
        Run run;
        run.start();
        run.password()->Text1->setText(QStringLiteral("old"));
        run.password()->lblSaveSetup_Click();
        const QString current = run.app.settings()->CURRENTPASSWORD->text();

        // The data file's folder is gone: the save cannot be written.
        QVERIFY(QDir(ProgramFolder::file(QStringLiteral("/System/Vok"))).removeRecursively());
        run.app.showSetPasswordOver();
        run.typeNewPassword(QStringLiteral("new"), QStringLiteral("new"));
        // Named as every refused write names its file: with a link on its way and where it leads.
        QCOMPARE(prompter.last().text,
                 QStringLiteral("The password could not be saved to the data file:\n\n") +
                     WriteRefusal::place(ProgramFolder::dataFile()) +
                     QStringLiteral(
                         "\n\nThe system says: No such file or directory. Once the folder it belongs in "
                         "is there, try again."));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
        QVERIFY(run.setPassword()->isVisible());
        QCOMPARE(run.setPassword()->Text1->text(), QStringLiteral("new"));
        QCOMPARE(run.app.settings()->CURRENTPASSWORD->text(), current);
        QCOMPARE(run.app.dataGrid().GetItem(1, 2), current);
        QVERIFY(!run.setPassword()->saved());

        // Once the folder is back the same window saves.
        QVERIFY(QDir().mkpath(ProgramFolder::file(QStringLiteral("/System/Vok"))));
        run.setPassword()->lblSaveSetup_Click();
        QVERIFY(!run.setPassword()->isVisible());
        QVERIFY(PasswordHash::verify(storedPassword(), QStringLiteral("new")));
        QVERIFY(before != readAll(ProgramFolder::dataFile()));
    }

    void unusableDataFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a grid file") << QByteArray("this is not a grid\r\n\r\n\r\nreally not\r\n");
        QTest::newRow("foreign grid") << QByteArray("1\r\nName,100\r\n1\r\nhello,1,1,0,0,0,0\r\n");
    }

    void unusableDataFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        AppFolders::CreateAppFolders();
        {
            QFile f(ProgramFolder::dataFile());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5)));
        RecordingPrompter prompter;
        Run run;
        run.start();
        const QString kept = ProgramFolder::file(QStringLiteral("/System/Vok/0.pnvr.invalid-20260314093005"));
        QCOMPARE(readAll(kept), content);
        // He is told, before the first-run welcome, where his file went.
        QCOMPARE(prompter.texts(),
                 (QStringList{QStringLiteral("Your data file could not be read. It was kept as:\n\n") + kept +
                                  QStringLiteral("\n\nPenvara starts with a new data file. You can load a "
                                                 "backup to restore your data."),
                              kWelcome}));
        QCOMPARE(prompter.messages.constFirst().icon, Prompter::Icon::Critical);
        QCOMPARE(run.app.dataGrid().ColumnCount, 14);
        QVERIFY(DataGridLayout::signatureValid(run.app.dataGrid()));
    }

    // A pipe in the data file's place would hold the start-up until a writer came: it is refused
    // as any unreadable data file is, put aside and named, and the program starts anew.
    void dataFileThatIsAPipeIsKeptAside()
    {
        AppFolders::CreateAppFolders();
        QVERIFY(QFile::remove(ProgramFolder::dataFile()));
        const PipeWatchdog pipe(ProgramFolder::dataFile());
        QVERIFY(pipe.made());
        FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5)));
        RecordingPrompter prompter;
        Run run;
        run.start();
        QVERIFY(!pipe.fired());
        const QString kept = ProgramFolder::file(QStringLiteral("/System/Vok/0.pnvr.invalid-20260314093005"));
        QVERIFY(QFileInfo::exists(kept));
        QCOMPARE(prompter.texts(),
                 (QStringList{QStringLiteral("Your data file could not be read. It was kept as:\n\n") + kept +
                                  QStringLiteral("\n\nPenvara starts with a new data file. You can load a "
                                                 "backup to restore your data."),
                              kWelcome}));
        QVERIFY(run.ends.isEmpty());
        QVERIFY(DataGridLayout::signatureValid(run.app.dataGrid()));
    }

    // A data file cut short loads what it can; before anything saves over it the file is copied
    // byte for byte, and the user is told where the copy is.
    void damagedDataFileIsCopiedAndReported()
    {
        saveFirstPassword(QStringLiteral("pw"));
        const QByteArray cut = cutDataFileShort();
        QVERIFY(!cut.isEmpty());
        FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5)));
        RecordingPrompter prompter;
        Run run;
        run.start();
        const QString copy = ProgramFolder::file(QStringLiteral("/System/Vok/0.pnvr.damaged-20260314093005"));
        QCOMPARE(readAll(copy), cut);
        QCOMPARE(
            prompter.texts(),
            QStringList{QStringLiteral("Your data file is damaged: part of it could not be read. The file "
                                       "as it was is kept as:\n\n") +
                        copy +
                        QStringLiteral("\n\nPenvara goes on with what could be read. What could be read is "
                                       "now saved as your data file. You can load a backup to restore your "
                                       "data.")});
        QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
        // The program goes on as usual with what could be read, and the data file holds just that.
        QVERIFY(DataGridLayout::signatureValid(run.app.dataGrid()));
        QVERIFY(run.password()->isVisible());
        QVERIFY(run.ends.isEmpty());
        List file;
        QCOMPARE(file.OpenFile(ProgramFolder::dataFile()), ListLoadResult::Loaded);
        QVERIFY(!file.lastLoadDamaged());
        QVERIFY(file.iIsEncrypted);
        QCOMPARE(file.ListCount, run.app.dataGrid().ListCount);
        QCOMPARE(storedPassword(), run.app.dataGrid().GetItem(1, 2));
    }

    // Cut inside its last line, "...#13#1000" would read as "...#13#100": row 1000's balance in
    // row 100. The cut line is lost whole, and every other cell is as the whole file has it.
    void dataFileCutInsideItsLastLine()
    {
        AppFolders::CreateAppFolders();
        QVERIFY(DataGenerator::write(ProgramFolder::dataFile(), 1000, false));
        List whole;
        QCOMPARE(whole.OpenFile(ProgramFolder::dataFile()), ListLoadResult::Loaded);
        QCOMPARE(whole.GetItem(100, 13), QStringLiteral("64257.89"));
        QByteArray cut = readAll(ProgramFolder::dataFile());
        cut.chop(3);
        {
            QFile f(ProgramFolder::dataFile());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(cut), cut.size());
        }
        RecordingPrompter prompter;
        Run run;
        run.start();
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY(prompter.last().text.startsWith(QStringLiteral("Your data file is damaged")));
        const List &grid = run.app.dataGrid();
        QCOMPARE(grid.ListCount, whole.ListCount);
        QCOMPARE(grid.GetItem(1000, 13), QString());
        for (qint32 r = 1; r <= whole.ListCount; ++r) {
            for (int c = 1; c <= whole.ColumnCount; ++c) {
                if (r != 1000 || c != 13) QCOMPARE(grid.GetItem(r, c), whole.GetItem(r, c));
            }
        }
    }

    // Every report reads the data file as saved; after a damaged start that is what could be read.
    void damagedStartReadsEveryReport()
    {
        saveFirstPassword(QStringLiteral("pw"));
        {
            List grid;
            QCOMPARE(grid.OpenFile(ProgramFolder::dataFile()), ListLoadResult::Loaded);
            datagrid::putIncome(grid, 1, QStringLiteral("Salary"), QStringLiteral("300"));
            datagrid::putLog(grid, 1, QStringLiteral("3/1/2026|Salary|300||300|"));
            datagrid::putLog(grid, 2, QStringLiteral("3/2/2026|Salary|5||305|"));
            QVERIFY(grid.SaveFile(ProgramFolder::dataFile(), true));
        }
        QVERIFY(!cutDataFileShort().isEmpty());
        RecordingPrompter prompter;
        Run run;
        run.start();
        frmReports *reports = run.app.reports();
        for (void (frmReports::*build)() :
             {&frmReports::lbltransactions_Click, &frmReports::lbltransactionsfirstlast_Click,
              &frmReports::lbltransactionsperincome_Click, &frmReports::lbltransactionsperexpense_Click,
              &frmReports::lbltransactionsperbalance_Click, &frmReports::lblIncomeReport_Click,
              &frmReports::lblExpenseReport_Click}) {
            (reports->*build)();
            QVERIFY(run.ends.isEmpty());
            reports->Reports_Click();
        }
        QCOMPARE(prompter.messages.size(), 1); // the warning at start-up, nothing after it
        reports->lbltransactionsperincome_Click();
        QCOMPARE(datagrid::cells(*reports->List1, 1, 1, 2), QStringLiteral("3/1/2026|Salary"));
    }

    void damagedDataFileNotKeptSafeEndsTheStart_data()
    {
        QTest::addColumn<int>("failingSync"); // the copy is written first, then the data file
        QTest::addColumn<QString>("message");
        QTest::newRow("no copy") << 1 << "Your data file is damaged and could not be copied aside:";
        QTest::newRow("no save")
            << 2 << "Your data file is damaged, and what could be read of it could not be saved:";
    }

    void damagedDataFileNotKeptSafeEndsTheStart()
    {
        QFETCH(int, failingSync);
        QFETCH(QString, message);
        saveFirstPassword(QStringLiteral("pw"));
        const QByteArray cut = cutDataFileShort();
        QVERIFY(!cut.isEmpty());
        s_failingSync = failingSync;
        s_vokSyncs = 0;
        SafeFile::setSyncFunction(::failingSync);
        RecordingPrompter prompter;
        Run run;
        run.start();
        SafeFile::setSyncFunction(nullptr);
        QCOMPARE(run.ends.size(), 1);
        QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
        QVERIFY2(prompter.last().text.startsWith(message), qPrintable(prompter.last().text));
        QCOMPARE(readAll(ProgramFolder::dataFile()), cut);
    }

    // A data file that this user may not open (one that a start as root saved, or one of his
    // own that he may not read) says nothing of its content: it is never set aside or replaced.
    // The user learns whose it is and how to have it back, and the program ends.
    void dataFileThatMayNotBeOpenedStaysAsItIs_data()
    {
        QTest::addColumn<bool>("roots");
        QTest::addColumn<int>("mode");
        QTest::newRow("root's, after a start under sudo") << true << 0600;
        QTest::newRow("the user's own, mode 000") << false << 0000;
    }
    void dataFileThatMayNotBeOpenedStaysAsItIs()
    {
        QFETCH(bool, roots);
        QFETCH(int, mode);
        if (const QString why = UsersHome::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        if (roots && !OrdinaryUser::standsIn())
            QSKIP("a file of root's can be made only where the tests run as root");
        const UsersHome home;
        QVERIFY(home.ready());
        saveFirstPassword(QStringLiteral("pw"));
        QVERIFY(home.giveAll());
        const QString data = ProgramFolder::dataFile();
        const QByteArray before = readAll(data);
        QVERIFY(!before.isEmpty());
        const uid_t owner = roots ? 0 : uid_t(OrdinaryUser::uid());
        QVERIFY(setOwnership(data, owner, mode_t(mode)));
        // What the same start as root left besides: a start that ends says only why it ends.
        if (roots) QVERIFY(setOwnership(ProgramFolder::file(QStringLiteral("/System/Vok/Backups")), 0, 0700));
        const QStringList vok = QDir(QFileInfo(data).path()).entryList(QDir::AllEntries | QDir::Hidden);

        RecordingPrompter prompter;
        Run run;
        const QString user = startAsUser(run);
        QVERIFY(!user.isEmpty());
        const QString fix =
            roots ? QStringLiteral("To make it yours again, run\n\nsudo chown -h --from=root ") + user +
                        QLatin1Char(' ') + data
                  : QStringLiteral("To open it again, run\n\nchmod u+rw ") + data;
        QCOMPARE(
            prompter.texts(),
            QStringList{
                QStringLiteral("Your data file could not be opened:\n\n") + data + QStringLiteral("\n\n") +
                (roots ? QStringLiteral("It belongs to the user \"root\"") : QStringLiteral("It is yours")) +
                QStringLiteral(", and the system says: Permission denied.\n\nPenvara leaves it as it is and "
                               "ends. ") +
                fix + QStringLiteral("\n\nand start Penvara again.")});
        QCOMPARE(prompter.messages.constFirst().icon, Prompter::Icon::Critical);
        QCOMPARE(run.ends.size(), 1);
        QCOMPARE(ownershipOf(data), std::make_optional(Ownership{owner, mode_t(mode)}));
        QCOMPARE(QDir(QFileInfo(data).path()).entryList(QDir::AllEntries | QDir::Hidden), vok);
        // Read as its owner may once he has given himself the right again.
        QVERIFY(::chmod(QFile::encodeName(data).constData(), 0600) == 0);
        QCOMPARE(readAll(data), before);
    }

    // What a start as root made its own before root's starts kept the user the owner is no
    // reason to fail: the user's start names what it may not use and whose it is, says how to
    // have it back, and goes on.
    void whatRootLeftIsNamedAndPassedOver()
    {
        if (!OrdinaryUser::standsIn()) QSKIP("only a start as root can make files of another user's");
        if (const QString why = UsersHome::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        const UsersHome home;
        QVERIFY(home.ready());
        saveFirstPassword(QStringLiteral("pw"));
        QVERIFY(home.giveAll());
        const QString backups = ProgramFolder::file(QStringLiteral("/System/Vok/Backups"));
        const QString data = ProgramFolder::dataFile();
        QVERIFY(setOwnership(backups, 0, 0700));
        QVERIFY(setOwnership(data, 0, 0644));
        const QString marker = ProgramFolder::file(QStringLiteral("/System/Temp/excel.tmp"));
        QVERIFY(setOwnership(marker, 0, 0600));

        RecordingPrompter prompter;
        Run run;
        const QString user = startAsUser(run);
        QVERIFY(!user.isEmpty());
        QCOMPARE(prompter.texts(),
                 QStringList{QStringLiteral("Penvara may not use these of its folders and files:\n\n") +
                             backups + QStringLiteral(" (belongs to the user \"root\")\n") + data +
                             QStringLiteral(
                                 " (belongs to the user \"root\")\n\nWhat goes there cannot be saved until "
                                 "you may write there again. To use them again, close Penvara "
                                 "and run\n\nsudo chown -h --from=root ") +
                             user + QLatin1Char(' ') + backups + QLatin1Char(' ') + data +
                             QStringLiteral("\n\nUntil then Penvara goes on with what it may use.")});
        QCOMPARE(prompter.messages.constFirst().icon, Prompter::Icon::Exclamation);
        QVERIFY(run.ends.isEmpty());
        QVERIFY(run.password()->isVisible());
        QCOMPARE(ownershipOf(data), std::make_optional(Ownership{0, 0644}));
        // The program's own file goes back to the user at its next write.
        QCOMPARE(ownershipOf(marker), std::make_optional(Ownership{uid_t(OrdinaryUser::uid()), 0600}));
    }

    // Folders and a data file of the user's own that he made read-only are named with the
    // command that opens them to him again: they are already his, and no chown would change
    // anything. The start goes on with what it may use.
    void hisOwnReadOnlyPlacesAreOpenedWithChmod()
    {
        if (const QString why = UsersHome::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        const UsersHome home;
        QVERIFY(home.ready());
        const QString reports = ProgramFolder::file(QStringLiteral("/System/Vok/Reports"));
        const QString backups = ProgramFolder::file(QStringLiteral("/System/Vok/Backups"));
        const QString data = ProgramFolder::dataFile();
        {
            const OrdinaryUser asUser;
            QVERIFY(asUser.ready());
            saveFirstPassword(QStringLiteral("pw"));
            for (const QString &folder : {reports, backups})
                QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
            QVERIFY(::chmod(QFile::encodeName(data).constData(), 0444) == 0);
        }

        RecordingPrompter prompter;
        Run run;
        QVERIFY(!startAsUser(run).isEmpty());
        QCOMPARE(prompter.texts(),
                 QStringList{
                     QStringLiteral("Penvara may not use these of its folders and files:\n\n") + reports +
                     QLatin1Char('\n') + backups + QLatin1Char('\n') + data +
                     QStringLiteral("\n\nWhat goes there cannot be saved until you may write there again. To "
                                    "use them again, close Penvara and run\n\nchmod u+rwX ") +
                     reports + QLatin1Char(' ') + backups + QLatin1Char(' ') + data +
                     QStringLiteral("\n\nUntil then Penvara goes on with what it may use.")});
        QVERIFY(run.ends.isEmpty());
        QVERIFY(run.password()->isVisible());
    }

    // A save killed between writing its temporary file and renaming it left a copy of the data
    // file under the save's own hidden name; the start-up removes that, and nothing else: the
    // user's own copies beside the data file, whatever their names, and the copies the start-up
    // set aside itself stay.
    void saveLeftoversGoAtStartUp()
    {
        saveFirstPassword(QStringLiteral("pw"));
        const QString vok = ProgramFolder::file(QStringLiteral("/System/Vok/"));
        const QByteArray data = readAll(ProgramFolder::dataFile());
        const QString leftover = QStringLiteral(".0.pnvr.penvara-save-qWeRtY");
        const QStringList kept = {QStringLiteral("0.pnvr.backup"), QStringLiteral("0.pnvr.before"),
                                  // An earlier form of the save's name, and a name a user may give.
                                  QStringLiteral("0.pnvr.qWeRtY"),
                                  QStringLiteral("0.pnvr.invalid-20260101000000")};
        for (const QString &name : kept + QStringList{leftover}) {
            QFile f(vok + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        }
        RecordingPrompter prompter;
        Run run;
        run.start();
        for (const QString &name : kept)
            QVERIFY2(readAll(vok + name) == data, qPrintable(name));
        QVERIFY(!QFileInfo::exists(vok + leftover));
        QVERIFY(prompter.messages.isEmpty());
    }

    // The placeholders mean that no update address is set: no start brings up the Online
    // window with a page that could not be loaded; its icon opens it, and it says what to set.
    void placeholderAddressesLeaveTheOnlineWindowToItsIcon()
    {
        const NoUpdateAddress placeholders;
        RecordingPrompter prompter;
        {
            Run first;
            first.start();
            QVERIFY(!first.app.online()->isVisible());
            first.typeNewPassword(QStringLiteral("pw"), QStringLiteral("pw"));
            QVERIFY(!first.app.online()->isVisible());
        }
        Run run;
        run.start();
        run.password()->Text1->setText(QStringLiteral("pw"));
        run.password()->lblSaveSetup_Click();
        QVERIFY(run.app.mainWindow()->isVisible());
        frmWelcomeToOrvanta *online = run.app.online();
        QVERIFY(!online->isVisible());

        run.app.mainWindow()->ImageOnline_Click();
        QVERIFY(online->isVisible());
        const QString shown = online->WebBrowser1->toPlainText();
        QVERIFY2(shown.contains(QLatin1String("No update address is set")), qPrintable(shown));
        for (const char *name : NoUpdateAddress::Names)
            QVERIFY2(shown.contains(QLatin1String(name)), name);
        QVERIFY(online->ImageVerifyVersion->isHidden());
        QCOMPARE(online->IsInternetON->text(), QStringLiteral("DONT KNOW"));
        QVERIFY(online->location().isEmpty()); // nothing was fetched
        QCOMPARE(prompter.texts(), QStringList{kWelcome});
        QVERIFY(run.ends.isEmpty());
    }

    void spreadsheetProbe()
    {
        AppFolders::CreateAppFolders();
        RecordingPrompter prompter;
        {
            Run run;
            QCOMPARE(run.app.settings()->lblEXCELSTATUS->text(), QStringLiteral("NERADI"));
            QCOMPARE(readAll(ProgramFolder::file(QStringLiteral("/System/Temp/excel.tmp"))),
                     QByteArray("ERROR"));
            QCOMPARE(QFile::permissions(ProgramFolder::file(QStringLiteral("/System/Temp/excel.tmp"))),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                         QFileDevice::WriteUser);
        }
        SpreadsheetProbe::setCheck([] { return true; });
        {
            Run run;
            QVERIFY(run.app.settings()->spreadsheetAvailable());
            QCOMPARE(run.app.settings()->lblEXCELSTATUS->text(), QStringLiteral("RADI"));
        }

        // A marker that cannot be written leaves the export refused, which the user is told.
        SpreadsheetProbe::setCheck([] { return false; });
        const QString temp = ProgramFolder::tempFolder();
        QVERIFY(QDir(temp).removeRecursively());
        QFile blocker(temp);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Run run;
        QVERIFY(!run.app.settings()->spreadsheetAvailable());
        QCOMPARE(run.app.settings()->lblEXCELSTATUS->text(), QStringLiteral("NERADI"));
        QVERIFY(QFileInfo(temp).isFile());
    }

    void probeMarkerReplacesALink_data()
    {
        QTest::addColumn<bool>("toAFile");
        QTest::newRow("to a file") << true;
        QTest::newRow("to nothing") << false;
    }

    // A link in the marker's place gives way to the marker; what it led to stays as it was.
    void probeMarkerReplacesALink()
    {
        QFETCH(bool, toAFile);
        AppFolders::CreateAppFolders();
        QTemporaryDir outside;
        const QString elsewhere = outside.filePath(QStringLiteral("mine"));
        if (toAFile) QVERIFY(writeFileWhole(elsewhere, "mine"));
        const QString marker = ProgramFolder::file(QStringLiteral("/System/Temp/excel.tmp"));
        QVERIFY(QFile::link(elsewhere, marker));
        QVERIFY(!SpreadsheetProbe::run());
        QVERIFY(!QFileInfo(marker).isSymLink());
        QCOMPARE(readAll(marker), QByteArray("ERROR"));
        QCOMPARE(QFileInfo::exists(elsewhere), toAFile);
        if (toAFile) QCOMPARE(readAll(elsewhere), QByteArray("mine"));
    }

    // Workbooks that earlier sessions exported for the spreadsheet application go at start-up.
    void earlierWorkbooksGo()
    {
        AppFolders::CreateAppFolders();
        const QDir temp(ProgramFolder::tempFolder());
        for (const char *name : {"Penvara Report q7Rx2A.xlsx", "Penvara Report.xlsx", "mine.xlsx"}) {
            QFile f(temp.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(ExportedWorkbooks::remember(temp.filePath(QStringLiteral("Penvara Report q7Rx2A.xlsx"))));
        RecordingPrompter prompter;
        Run run;
        run.start();
        QCOMPARE(temp.entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("Penvara Report.xlsx"), QStringLiteral("excel.tmp"),
                              QStringLiteral("mine.xlsx")}));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
