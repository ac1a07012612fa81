#include "app/PenvaraProgram.h"
#include "charts/ui/frmGraph.h"
#include "grid/List.h"
#include "lock/ProgramLock.h"
#include "output/ReportFile.h"
#include "output/ui/SpreadsheetExport.h"
#include "platform/FileOwner.h"
#include "reports/ui/frmReports.h"
#include "shell/AppFolders.h"
#include "shell/BackupFile.h"
#include "shell/DataFileWriter.h"
#include "shell/DataGridLayout.h"
#include "shell/PasswordHash.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramStarter.h"
#include "shell/RootStart.h"
#include "shell/SpreadsheetProbe.h"
#include "shell/UsableFolders.h"
#include "shell/ui/frmSetPassword.h"
#include "shell/ui/frmSettings.h"
#include "support/DataFileMaker.h"
#include "support/EverydayLinks.h"
#include "support/RankingGrid.h"
#include "support/RecordingPrompter.h"
#include "support/StandInUser.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <ctime>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const char *const SessionVariable = "PENVARA_TEST_ROOT_SESSION";

// A start on $PENVARA_HOME as far as it makes its folders and writes its data file, and who it
// ran as, or what it said.
int lightSession(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QString said = RootStart::takeFolderUser(ProgramFolder::path());
    out << "uid " << ::geteuid() << '\n';
    if (said.isEmpty()) said = ProgramFolder::make();
    if (said.isEmpty()) said = UsableFolders::refusal();
    if (said.isEmpty()) {
        AppFolders::CreateAppFolders();
        ProgramLock lock(ProgramFolder::path());
        lock.take();
        out << "lock " << lock.heldFile() << '\n';
        if (!datafilemaker::write(ProgramFolder::dataFile(), QString(), QStringLiteral("1")))
            said = "not saved";
    }
    if (!said.isEmpty()) out << "said " << QString(said).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    return 0;
}

// What a start on $PENVARA_HOME does once it has settled whose it is, as far as it writes: the
// first password, a record, a backup, a report file, a chart picture and a workbook. Run in a
// process of its own, which the start may make another user's for good. Prints who it ran as
// and what it said.
int session(int argc, char *argv[])
{
    if (qgetenv(SessionVariable) == "light") return lightSession(argc, argv);
    QApplication app(argc, argv);
    RecordingPrompter prompter;
    QTextStream out(stdout);
    const QString refused = RootStart::takeFolderUser(ProgramFolder::path());
    uid_t ruid, euid, suid;
    gid_t rgid, egid, sgid;
    ::getresuid(&ruid, &euid, &suid);
    ::getresgid(&rgid, &egid, &sgid);
    gid_t groups[64];
    const int count = ::getgroups(64, groups);
    out << "uid " << ruid << ' ' << euid << ' ' << suid << "\ngid " << rgid << ' ' << egid << ' ' << sgid
        << "\ngroups";
    for (int i = 0; i < count; ++i)
        out << ' ' << groups[i];
    out << "\nhome " << qgetenv("HOME") << "\nback to root " << (::setuid(0) == 0 ? "yes" : "no") << '\n';
    if (!refused.isEmpty()) {
        out << "said " << refused << '\n';
        return 0;
    }

    if (ProgramFolder::make().isEmpty()) {
        ProgramLock lock(ProgramFolder::path());
        lock.take(&prompter);
        PenvaraProgram program(nullptr, [](int) {});
        program.start();
        if (program.setPasswordWindow()->isVisible()) {
            program.setPasswordWindow()->Text1->setText(QStringLiteral("pw"));
            program.setPasswordWindow()->Text2->setText(QStringLiteral("pw"));
            program.setPasswordWindow()->lblSaveSetup_Click();
        }
        List &grid = program.dataGrid();
        grid.ChangeItem(DataGridLayout::TotalIncomeRow, DataGridLayout::ValueColumn, QStringLiteral("1200"));
        (void)DataFileWriter::save(grid);
        (void)BackupFile::save(ProgramFolder::dataFile(),
                               ProgramFolder::file(QStringLiteral("/System/Vok/Backups/Monday.pnvr")));
        (void)ReportFile::write(ReportFile::folder() + QStringLiteral("balance.bal"),
                                ReportFile::balancePlainForm({"1/2/2026", "1", "2", "-1"}));

        frmGraph *graph = program.graph();
        graph->setReportRunner([&program](ChartBuilder::Kind) {
            rankinggrid::fill(*program.reports()->List1, {QStringLiteral("500"), QStringLiteral("400")});
            return true;
        });
        program.reports()->show();
        graph->openFromReports();
        prompter.answerFile(ProgramFolder::file(QStringLiteral("/System/Vok/Reports/chart.bmp")));
        graph->lblSave_Click();

        SpreadsheetProbe::setCheck([] { return true; });
        program.settings()->setSpreadsheetAvailable(true);
        ProgramStarter::setStarter(
            [](const QString &, const QStringList &, const QString &) { return true; });
        SpreadsheetExport exporter(program);
        List report;
        report.SetColumnHeader(1, QStringLiteral("Date"));
        report.AddMoreThanOneRow(1);
        report.ChangeItem(1, 1, QStringLiteral("3/1/2026"));
        exporter.exportToSpreadsheet(report);
        out << "workbook " << exporter.lastWorkbook() << '\n';
    }
    for (const QString &text : prompter.texts())
        out << "said " << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    return 0;
}

struct Look
{
    uid_t uid = 0;
    mode_t mode = 0;
    QByteArray digest;
    bool operator==(const Look &) const = default;
};

// A file or folder as it stands: its owner, mode and, for a file, its content.
std::optional<Look> lookAt(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    Look look{status.st_uid, mode_t(status.st_mode & 07777), {}};
    QFile file(path);
    if (S_ISREG(status.st_mode) && file.open(QIODevice::ReadOnly))
        look.digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    return look;
}

// The test's own files and folders are 0644 and 0755 whatever the umask the tests run under:
// only the owners and modes a test gives them say whose hands they are in.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                QFileDevice::ReadOther));
}

void mkdirs(const QString &path)
{
    QVERIFY(makeFolders(path));
}

// Every entry below `folder`, and the folder itself as ".", as it stands.
QMap<QString, std::optional<Look>> snapshot(const QString &folder)
{
    QMap<QString, std::optional<Look>> looks{{QStringLiteral("."), lookAt(folder)}};
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        looks[QDir(folder).relativeFilePath(path)] = lookAt(path);
    }
    return looks;
}

// The paths below `folder` that are not `uid`'s.
QStringList notOwnedBy(const QString &folder, uid_t uid)
{
    QStringList others;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (lookAt(path)->uid != uid) others << path;
    }
    return others;
}

// As the stand-in user, for as long as it lives: takes the name `at` in a folder that everyone
// may write, swaps a link to `target` in and out there, makes a folder of his there and moves
// it away, as fast as it can. Only system calls in the child: the test process has threads.
class Swapper
{
public:
    Swapper(const QString &at, const QString &target)
    {
        const QByteArray place = QFile::encodeName(at);
        const QByteArray leads = QFile::encodeName(target);
        const QByteArray aside = QFile::encodeName(at + QStringLiteral(".aside"));
        const uid_t uid = uid_t(OrdinaryUser::uid());
        const gid_t gid = gid_t(OrdinaryUser::gid());
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid != 0) return;
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(1);
        // Bounded in time, should the test die without ending it.
        const time_t end = ::time(nullptr) + 300;
        while (::getppid() == parent && ::time(nullptr) < end) {
            (void)::symlink(leads.constData(), place.constData());
            (void)::unlink(place.constData());
            (void)::symlink(leads.constData(), place.constData());
            (void)::rename(place.constData(), aside.constData());
            (void)::mkdir(place.constData(), 0755);
            (void)::rename(place.constData(), aside.constData());
            (void)::rmdir(aside.constData());
            (void)::unlink(aside.constData());
        }
        ::_exit(0);
    }
    ~Swapper()
    {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    Swapper(const Swapper &) = delete;
    Swapper &operator=(const Swapper &) = delete;
    bool running() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};
} // namespace

// A copy started as root (under sudo) on an ordinary user's program folder does there, and
// through it, only what that user may do: whatever links he put in his folder lead only where he
// may go himself.
class TestRootStart : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_home;  // the user's program folder
    QString m_roots; // a folder of root's that the user may read but not write
    QString m_users; // a folder of the user's outside his program folder
    const QByteArray m_kept = qgetenv("PENVARA_HOME");

    // Runs the start in a process of its own, as root; gives what it printed. A light start
    // only makes its folders and writes its data file.
    QStringList startAsRoot(const QString &home = QString(), bool light = false)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(SessionVariable),
                   light ? QStringLiteral("light") : QStringLiteral("1"));
        env.insert(QStringLiteral("PENVARA_HOME"), home.isEmpty() ? m_home : home);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0)
            return {QStringLiteral("failed: ") + QString::fromLocal8Bit(child.readAllStandardError())};
        return QString::fromLocal8Bit(child.readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static QString line(const QStringList &printed, const QString &key)
    {
        for (const QString &l : printed)
            if (l.startsWith(key + QLatin1Char(' '))) return l.mid(key.size() + 1);
        return QStringLiteral("<none>");
    }

private slots:
    void init()
    {
        if (!OrdinaryUser::standsIn()) QSKIP("only a start as root can be shown taking another user's place");
        if (const QString why = OrdinaryUser::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        if (openTemporaryBase().isEmpty()) QSKIP("the stand-in user can enter no temporary folder here");
        m_tmp = passableTemporaryDir(QStringLiteral("penvara-root-XXXXXX"));
        QVERIFY(m_tmp->isValid());
        m_home = m_tmp->filePath(QStringLiteral("home"));
        m_roots = m_tmp->filePath(QStringLiteral("roots"));
        m_users = m_tmp->filePath(QStringLiteral("users"));
        for (const QString &folder : {m_home, m_roots, m_users})
            mkdirs(folder);
        QVERIFY(OrdinaryUser::own({m_home, m_users}));
        qputenv("PENVARA_HOME", QFile::encodeName(m_home));
    }

    void cleanup() { qputenv("PENVARA_HOME", m_kept); }

    // The start's process is the user's for good, with his home, and what it writes is his.
    void theStartBecomesTheFolderUser()
    {
        const QString backups = m_home + QStringLiteral("/System/Vok/Backups");
        mkdirs(backups);
        QVERIFY(OrdinaryUser::own(
            {m_home + QStringLiteral("/System"), m_home + QStringLiteral("/System/Vok"), backups}));
        QVERIFY(::chmod(QFile::encodeName(backups).constData(), 0700) == 0);

        const QStringList printed = startAsRoot();
        const passwd *user = ::getpwuid(uid_t(OrdinaryUser::uid()));
        QVERIFY(user);
        const QString uid = QString::number(user->pw_uid);
        const QString gid = QString::number(user->pw_gid);
        QCOMPARE(line(printed, QStringLiteral("uid")), uid + QLatin1Char(' ') + uid + QLatin1Char(' ') + uid);
        QCOMPARE(line(printed, QStringLiteral("gid")), gid + QLatin1Char(' ') + gid + QLatin1Char(' ') + gid);
        QVERIFY2(
            !line(printed, QStringLiteral("groups")).split(QLatin1Char(' ')).contains(QStringLiteral("0")),
            qPrintable(printed.join(QLatin1Char('\n'))));
        QCOMPARE(line(printed, QStringLiteral("home")), QString::fromLocal8Bit(user->pw_dir));
        QCOMPARE(line(printed, QStringLiteral("back to root")), QStringLiteral("no"));
        QVERIFY2(!line(printed, QStringLiteral("workbook")).isEmpty(),
                 qPrintable(printed.join(QLatin1Char('\n'))));

        const QStringList roots = notOwnedBy(m_home, uid_t(OrdinaryUser::uid()));
        QVERIFY2(roots.isEmpty(), qPrintable(roots.join(QLatin1Char('\n'))));
        QCOMPARE(lookAt(backups)->mode, mode_t(0700));
        // The user's own start finds his data and every folder his.
        const OrdinaryUser asUser;
        QVERIFY(asUser.ready());
        QCOMPARE(AppFolders::barred(), QStringList());
        List grid;
        QCOMPARE(grid.OpenFile(ProgramFolder::dataFile()), ListLoadResult::Loaded);
        QVERIFY(PasswordHash::verify(grid.GetItem(DataGridLayout::PasswordRow, DataGridLayout::ValueColumn),
                                     QStringLiteral("pw")));
    }

    // Links in the user's folder to files and folders of root's that the user may not write:
    // after a start as root that saves, backs up, saves a report and a chart and exports a
    // workbook, each is as it was, and nothing new lies beside it.
    void linksLeadOnlyWhereTheUserMayGo_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        // The program folder root's, as /tmp is, with the user's folders in it.
        QTest::addColumn<bool>("rootsHome");
        // Root's own data file, which the user may read.
        QTest::newRow("data file") << QStringLiteral("/System/Vok/0.pnvr") << QStringLiteral("0.pnvr")
                                   << false;
        QTest::newRow("data folder") << QStringLiteral("/System/Vok") << QStringLiteral("vok") << false;
        QTest::newRow("data folder, in root's program folder")
            << QStringLiteral("/System/Vok") << QStringLiteral("vok") << true;
        QTest::newRow("lock") << QStringLiteral("/System/Vok/0.pnvr.lock") << QStringLiteral("passwd")
                              << false;
        QTest::newRow("backup") << QStringLiteral("/System/Vok/Backups/Monday.pnvr")
                                << QStringLiteral("passwd") << false;
        QTest::newRow("report file") << QStringLiteral("/System/Vok/Reports/balance.bal")
                                     << QStringLiteral("passwd") << false;
        QTest::newRow("chart picture")
            << QStringLiteral("/System/Vok/Reports/chart.bmp") << QStringLiteral("passwd") << false;
    }
    void linksLeadOnlyWhereTheUserMayGo()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(bool, rootsHome);
        // Root's files beside the one the link names, as the system's list of users is.
        const QString decoy = m_roots + QLatin1Char('/') + target;
        QVERIFY(datafilemaker::write(m_roots + QStringLiteral("/0.pnvr"), QString(), QStringLiteral("10")));
        put(m_roots + QStringLiteral("/passwd"), "root:x:0:0:root:/root:/bin/bash\n");
        put(m_roots + QStringLiteral("/shadow"), "root:*:19000:0:99999:7:::\n");
        QVERIFY(::chmod(QFile::encodeName(m_roots + QStringLiteral("/shadow")).constData(), 0600) == 0);
        mkdirs(m_roots + QStringLiteral("/vok"));
        // An hour old, as a lock left over would be.
        const struct timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        QVERIFY(::utimes(QFile::encodeName(m_roots + QStringLiteral("/passwd")).constData(), hourAgo) == 0);

        const QString place = m_home + link;
        mkdirs(QFileInfo(place).path());
        QStringList made;
        for (QString folder = QFileInfo(place).path(); folder != m_home; folder = QFileInfo(folder).path())
            made << folder;
        QVERIFY(OrdinaryUser::own(made));
        QVERIFY(QFile::link(decoy, place));
        QVERIFY(::lchown(QFile::encodeName(place).constData(), uid_t(OrdinaryUser::uid()),
                         gid_t(OrdinaryUser::gid())) == 0);
        if (rootsHome) QVERIFY(::chown(QFile::encodeName(m_home).constData(), 0, 0) == 0);

        // Below it too: nothing new in root's folder that the link leads to.
        const auto before = snapshot(m_roots);

        const QStringList printed = startAsRoot();

        QCOMPARE(snapshot(m_roots), before);
        QCOMPARE(line(printed, QStringLiteral("uid")).section(QLatin1Char(' '), 1, 1),
                 QString::number(OrdinaryUser::uid()));
    }

    // A file of root's that his link at the data file's name leads to, in a folder of his
    // elsewhere, is not at the program's names: nothing names it to be given him, and the start
    // runs as him, who may not write it.
    void rootsFileBehindHisLinkIsNotNamed()
    {
        const QString roots = m_users + QStringLiteral("/roots.pnvr");
        QVERIFY(datafilemaker::write(roots, QString(), QStringLiteral("10")));
        QVERIFY(::chmod(QFile::encodeName(roots).constData(), 0600) == 0);
        mkdirs(m_home + QStringLiteral("/System/Vok"));
        QVERIFY(
            OrdinaryUser::own({m_home + QStringLiteral("/System"), m_home + QStringLiteral("/System/Vok")}));
        const QString link = m_home + QStringLiteral("/System/Vok/0.pnvr");
        QVERIFY(QFile::link(roots, link));
        QVERIFY(::lchown(QFile::encodeName(link).constData(), uid_t(OrdinaryUser::uid()),
                         gid_t(OrdinaryUser::gid())) == 0);
        const std::optional<Look> before = lookAt(roots);

        const QStringList printed = startAsRoot(QString(), true);
        QCOMPARE(line(printed, QStringLiteral("uid")), QString::number(OrdinaryUser::uid()));
        QCOMPARE(lookAt(roots), before);
    }

    // A link to a file of the user's own still works: the saves go through it.
    void aLinkToTheUsersOwnFileStillWorks()
    {
        const QString data = m_users + QStringLiteral("/data.pnvr");
        mkdirs(m_home + QStringLiteral("/System/Vok"));
        QVERIFY(
            OrdinaryUser::own({m_home + QStringLiteral("/System"), m_home + QStringLiteral("/System/Vok")}));
        QVERIFY(QFile::link(data, m_home + QStringLiteral("/System/Vok/0.pnvr")));

        const QStringList printed = startAsRoot();
        // The first run's welcome, and no word of anything that could not be written.
        QVERIFY2(printed.filter(QRegularExpression(QStringLiteral("^said "))).size() == 1,
                 qPrintable(printed.join(QLatin1Char('\n'))));
        QVERIFY(line(printed, QStringLiteral("said")).startsWith(QStringLiteral("Welcome to Penvara")));
        QVERIFY(QFileInfo(m_home + QStringLiteral("/System/Vok/0.pnvr")).isSymLink());
        QCOMPARE(lookAt(data)->uid, uid_t(OrdinaryUser::uid()));
        List grid;
        QCOMPARE(grid.OpenFile(data), ListLoadResult::Loaded);
        QCOMPARE(grid.GetItem(DataGridLayout::TotalIncomeRow, DataGridLayout::ValueColumn),
                 QStringLiteral("1200"));
    }
    // A data file that is a link, as users make them, works for a start as root and for the
    // generator as root, on the user's folder and on root's own: the start runs, its lock lies
    // beside the file the link leads to, what it writes lands there, and nothing is made anywhere
    // else.
    void theLinksUsersMakeWorkForRoot_data()
    {
        everydaylinks::addRows(QStringLiteral("his folder"));
        everydaylinks::addRows(QStringLiteral("root's folder"));
    }
    void theLinksUsersMakeWorkForRoot()
    {
        QFETCH(QString, link);
        QFETCH(QString, real);
        const bool his = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("his"));
        const QString home = his ? m_home : m_tmp->filePath(QStringLiteral("rootsHome"));
        QVERIFY(everydaylinks::make(home, link));
        QVERIFY(datafilemaker::write(home + real, QString(), QStringLiteral("10")));
        if (his) {
            QVERIFY(OrdinaryUser::own(everydaylinks::folders(home) << home + real));
            for (const QString &made : everydaylinks::links(home))
                QVERIFY(::lchown(QFile::encodeName(made).constData(), uid_t(OrdinaryUser::uid()),
                                 gid_t(OrdinaryUser::gid())) == 0);
        }
        const QString data = home + QStringLiteral("/System/Vok/0.pnvr");
        const auto roots = snapshot(m_roots);
        const auto users = snapshot(m_users);

        const QStringList printed = startAsRoot(home, true);
        QCOMPARE(line(printed, QStringLiteral("uid")), his ? QString::number(OrdinaryUser::uid()) : "0");
        QCOMPARE(line(printed, QStringLiteral("said")), QStringLiteral("<none>"));
        QCOMPARE(line(printed, QStringLiteral("lock")),
                 everydaylinks::really(home + real + QStringLiteral(".lock")));
        List grid;
        QCOMPARE(grid.OpenFile(home + real), ListLoadResult::Loaded);
        QCOMPARE(grid.GetItem(DataGridLayout::TotalBalanceRow, DataGridLayout::ValueColumn),
                 QStringLiteral("1"));

        QProcess gen;
        gen.start(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"),
                  {QStringLiteral("--transactions"), QStringLiteral("5"), QStringLiteral("--replace"), data});
        QVERIFY(gen.waitForFinished(60000));
        QVERIFY2(gen.exitCode() == 0, gen.readAllStandardError().constData());
        QCOMPARE(grid.OpenFile(home + real), ListLoadResult::Loaded);
        QVERIFY(grid.GetItem(DataGridLayout::TotalBalanceRow, DataGridLayout::ValueColumn) !=
                QStringLiteral("1"));

        QVERIFY(QFileInfo(data).isSymLink());
        QCOMPARE(
            QDir(home + QStringLiteral("/System/Vok")).entryList(QDir::Files | QDir::Hidden | QDir::System),
            everydaylinks::besideData(real));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/real.pnvr.lock")));
        QCOMPARE(snapshot(m_roots), roots);
        QCOMPARE(snapshot(m_users), users);
        if (his) QCOMPARE(notOwnedBy(home, uid_t(OrdinaryUser::uid())), QStringList());
    }

    // A user who swaps a link to a folder of root's in and out of the way, or moves his folder
    // away and puts a link in its place, while root starts again and again on a program folder
    // not there yet below a folder everyone may write: root's folder stays as it was. Each start
    // either becomes him or makes the folder root's, where he can no longer touch it.
    void swappingTheWayLeavesRootsFolderAlone()
    {
        const QString shared = m_tmp->filePath(QStringLiteral("shared"));
        mkdirs(shared);
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        put(m_roots + QStringLiteral("/passwd"), "root:x:0:0:root:/root:/bin/bash\n");
        const auto before = snapshot(m_roots);
        const QString way = shared + QStringLiteral("/pv");
        int asRoot = 0;
        int asUser = 0;
        {
            const Swapper swapper(way, m_roots);
            QVERIFY(swapper.running());
            for (int start = 0; start < 60; ++start) {
                const QStringList printed = startAsRoot(way + QStringLiteral("/home"), true);
                const QString uid = line(printed, QStringLiteral("uid"));
                QVERIFY2(uid == QLatin1String("0") || uid == QString::number(OrdinaryUser::uid()),
                         qPrintable(printed.join(QLatin1Char('\n'))));
                (uid == QLatin1String("0") ? asRoot : asUser)++;
                // Root's own folder, which the user can no longer swap: gone, so that the next
                // start meets the swapping again.
                if (lookAt(way) && lookAt(way)->uid == 0 && QFileInfo(way).isDir() &&
                    !QFileInfo(way).isSymLink())
                    QVERIFY(QDir(way).removeRecursively());
            }
        }
        QCOMPARE(snapshot(m_roots), before);
        qInfo("%d starts as root, %d as the user", asRoot, asUser);
    }

    // A program folder of root's that a group may write is in its members' hands: with one
    // member (a system user's own group, say) the start runs as him, with none it refuses; never
    // as root.
    void aGroupThatMayWriteKeepsRootOut_data()
    {
        QTest::addColumn<bool>("membered");
        QTest::newRow("a group of one user") << true;
        QTest::newRow("a group with no member") << false;
    }
    void aGroupThatMayWriteKeepsRootOut()
    {
        QFETCH(bool, membered);
        const auto groups = groupsWithMembers(membered ? 1 : 0);
        if (groups.isEmpty()) QSKIP("this system has no such group");
        const gid_t group = groups.first().first;
        const QString home = m_tmp->filePath(QStringLiteral("grouped"));
        mkdirs(home);
        QVERIFY(::chown(QFile::encodeName(home).constData(), 0, group) == 0);
        QVERIFY(::chmod(QFile::encodeName(home).constData(), 02775) == 0);

        const QStringList printed = startAsRoot(home, true);
        const QString all = printed.join(QLatin1Char('\n'));
        if (membered) {
            const uid_t member = groups.first().second.first();
            QCOMPARE(line(printed, QStringLiteral("uid")), QString::number(member));
            QVERIFY2(notOwnedBy(home, member).isEmpty(), qPrintable(all));
        } else {
            QCOMPARE(line(printed, QStringLiteral("uid")), QStringLiteral("0"));
            QVERIFY2(all.contains(QStringLiteral("which is in the hands of the group")), qPrintable(all));
            QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        }
    }

    // A link of root's in root's program folder that leads into the user's folder: the start
    // runs as him, and leaves nothing of root's there.
    void aLinkOfRootsIntoTheUsersFolderLeavesNothingOfRootsThere_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        QTest::newRow("data file") << QStringLiteral("/System/Vok/0.pnvr") << QStringLiteral("/data.pnvr");
        QTest::newRow("data folder") << QStringLiteral("/System/Vok") << QStringLiteral("/vok");
    }
    void aLinkOfRootsIntoTheUsersFolderLeavesNothingOfRootsThere()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        const QString home = m_tmp->filePath(QStringLiteral("rootshome"));
        mkdirs(QFileInfo(home + link).path());
        QVERIFY(QFile::link(m_users + target, home + link));

        const QStringList printed = startAsRoot(home, true);
        QCOMPARE(line(printed, QStringLiteral("uid")), QString::number(OrdinaryUser::uid()));
        QVERIFY2(notOwnedBy(m_users, uid_t(OrdinaryUser::uid())).isEmpty(),
                 qPrintable(printed.join(QLatin1Char('\n'))));
    }

    // Anything of root's at the program's own names in the user's folder, whoever put it there:
    // the start touches and shows nothing, names each with the one command that gives exactly it
    // (none for a file with several names), and ends. Followed, the command gives just those, and
    // the next start runs as the user.
    void rootsThingsAtItsNamesAreNamedAndLeft_data()
    {
        QTest::addColumn<QString>("name");     // of root's, below the program folder; empty: the folder
        QTest::addColumn<QByteArray>("bytes"); // of a file; empty: a data file as Penvara writes it
        QTest::addColumn<bool>("twoNames");
        const QByteArray secret = "root:$y$j9T$secret:19000:0:99999:7:::\n";
        QTest::newRow("root's own data file")
            << QStringLiteral("/System/Vok/0.pnvr") << QByteArray() << false;
        QTest::newRow("another file of root's at the data file's name")
            << QStringLiteral("/System/Vok/0.pnvr") << secret << false;
        QTest::newRow("lock") << QStringLiteral("/System/Vok/0.pnvr.lock") << QByteArray("4242\n") << false;
        QTest::newRow("spreadsheet marker")
            << QStringLiteral("/System/Temp/excel.tmp") << QByteArray("ERROR") << false;
        QTest::newRow("data file with another name")
            << QStringLiteral("/System/Vok/0.pnvr") << secret << true;
        QTest::newRow("data folder") << QStringLiteral("/System/Vok") << QByteArray() << false;
        QTest::newRow("program folder") << QString() << QByteArray() << false;
    }
    void rootsThingsAtItsNamesAreNamedAndLeft()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, twoNames);
        const QString home = m_users + QStringLiteral("/pv");
        const QStringList folders{home, home + QStringLiteral("/System"),
                                  home + QStringLiteral("/System/Vok"),
                                  home + QStringLiteral("/System/Temp")};
        for (const QString &folder : folders)
            mkdirs(folder);
        QVERIFY(OrdinaryUser::own(folders));
        const QString place = home + name;
        if (name.isEmpty() || !name.contains(QLatin1Char('.'))) {
            // A folder of root's, closed, holding a folder of the user's that holds a file of
            // root's that anyone may read: given, the folder would show him that file.
            QVERIFY(::chown(QFile::encodeName(place).constData(), 0, 0) == 0);
            const QString his = place + QStringLiteral("/his");
            mkdirs(his);
            QVERIFY(OrdinaryUser::own({his}));
            put(his + QStringLiteral("/token"), "root's\n");
            QVERIFY(::chmod(QFile::encodeName(place).constData(), 0700) == 0);
        } else if (bytes.isEmpty()) {
            QVERIFY(datafilemaker::write(place, QString(), QStringLiteral("10")));
        } else {
            put(place, bytes);
        }
        QVERIFY(::chmod(QFile::encodeName(place).constData(),
                        name.contains(QLatin1Char('.')) ? 0600 : 0700) == 0);
        if (twoNames)
            QVERIFY(::link(QFile::encodeName(place).constData(),
                           QFile::encodeName(m_roots + QStringLiteral("/shadow")).constData()) == 0);
        const auto before = snapshot(home);
        const auto rootsBefore = snapshot(m_roots);

        const QStringList printed = startAsRoot(home, true);
        const QString all = printed.join(QLatin1Char('\n'));
        QCOMPARE(line(printed, QStringLiteral("uid")), QStringLiteral("0"));
        QCOMPARE(snapshot(home), before);
        QCOMPARE(snapshot(m_roots), rootsBefore);
        const QString shown = QFileInfo(place).canonicalFilePath();
        QVERIFY2(all.contains(QStringLiteral("files or folders of root's:  ") + shown +
                              (twoNames ? QStringLiteral(" (a file with 2 names)") : QString()) +
                              QStringLiteral("  They stay root's, untouched")),
                 qPrintable(all));
        const qsizetype at = all.indexOf(QStringLiteral("sudo chown"));
        if (twoNames) {
            QVERIFY2(at < 0, qPrintable(all));
            return;
        }
        const passwd *user = ::getpwuid(uid_t(OrdinaryUser::uid()));
        QVERIFY(user);
        const QString give = QStringLiteral("sudo chown -h --from=root ") +
                             QString::fromLocal8Bit(user->pw_name) + QLatin1Char(':') +
                             FileOwner::groupName(user->pw_gid) + QLatin1Char(' ') + shown;
        const QString command = all.mid(at, all.indexOf(QStringLiteral("  Then"), at) - at);
        QCOMPARE(command, give);

        // The admin's command, as shown: what it names is the user's, and nothing else changed.
        QProcess chown;
        chown.start(QStringLiteral("sh"), {QStringLiteral("-c"), command.mid(5)});
        QVERIFY(chown.waitForFinished(30000));
        QCOMPARE(chown.exitCode(), 0);
        auto given = before;
        given[QDir(home).relativeFilePath(place)]->uid = uid_t(OrdinaryUser::uid());
        QCOMPARE(snapshot(home), given);
        QCOMPARE(line(startAsRoot(home, true), QStringLiteral("uid")), QString::number(OrdinaryUser::uid()));
    }

    // The generator as root on a path with ".." after a link: it judges what it writes. Here the
    // link, root's, leads into the user's folder, where he has put a link to a file of root's;
    // the path is taken as written, from the link's own folder, and root's file stays as it was.
    void theGeneratorAsRootWritesWhatItJudged_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("new file") << false;
        QTest::newRow("replacing") << true;
    }
    void theGeneratorAsRootWritesWhatItJudged()
    {
        QFETCH(bool, replace);
        const QString roots = m_tmp->filePath(QStringLiteral("F"));
        mkdirs(roots);
        QVERIFY(::chmod(QFile::encodeName(roots).constData(), 0755) == 0);
        const QString sub = m_users + QStringLiteral("/a/sub");
        mkdirs(sub);
        QVERIFY(OrdinaryUser::own({m_users + QStringLiteral("/a"), sub}));
        QVERIFY(QFile::link(sub, roots + QStringLiteral("/ln")));
        const QString secret = m_roots + QStringLiteral("/secret");
        put(secret, "root only\n");
        QVERIFY(::chmod(QFile::encodeName(secret).constData(), 0600) == 0);
        const QString hisLink = m_users + QStringLiteral("/a/0.pnvr");
        QVERIFY(QFile::link(secret, hisLink));
        QVERIFY(::lchown(QFile::encodeName(hisLink).constData(), uid_t(OrdinaryUser::uid()),
                         gid_t(OrdinaryUser::gid())) == 0);
        const auto rootsBefore = snapshot(m_roots);
        const auto usersBefore = snapshot(m_users);

        QProcess gen;
        gen.setWorkingDirectory(m_tmp->path());
        QStringList arguments{QStringLiteral("--transactions"), QStringLiteral("5")};
        if (replace) arguments << QStringLiteral("--replace");
        gen.start(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"),
                  arguments << QStringLiteral("F/ln/../0.pnvr"));
        QVERIFY(gen.waitForFinished(60000));
        const QByteArray said = gen.readAllStandardError();
        QCOMPARE(snapshot(m_roots), rootsBefore);
        QCOMPARE(snapshot(m_users), usersBefore);
        // Written where the one clean path leads, in root's own folder.
        QVERIFY2(gen.exitCode() == 0, said.constData());
        QCOMPARE(lookAt(roots + QStringLiteral("/0.pnvr"))->uid, uid_t(0));
    }

    // The generator as root on the user's folder, where a folder of root's on the way is closed
    // to him: it names that folder, and the command that gives it to him, as Penvara does, in a
    // program folder or any folder of his.
    void theGeneratorNamesRootsFolderItMayNotEnter_data()
    {
        QTest::addColumn<QString>("closed"); // root's, below his folder
        QTest::addColumn<QString>("out");
        QTest::newRow("a program folder's System") << "/System"
                                                   << "/System/Vok/0.pnvr";
        QTest::newRow("any folder of his") << "/A"
                                           << "/A/B/0.pnvr";
    }
    void theGeneratorNamesRootsFolderItMayNotEnter()
    {
        QFETCH(QString, closed);
        QFETCH(QString, out);
        const QString home = m_users + QStringLiteral("/pv");
        const QString system = home + closed;
        mkdirs(QFileInfo(home + out).path());
        QVERIFY(OrdinaryUser::own({home}));
        QVERIFY(::chmod(QFile::encodeName(system).constData(), 0700) == 0);
        const auto before = snapshot(home);

        QProcess gen;
        gen.start(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"),
                  {QStringLiteral("--transactions"), QStringLiteral("5"), home + out});
        QVERIFY(gen.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(gen.readAllStandardError());
        QCOMPARE(gen.exitCode(), 1);
        QCOMPARE(snapshot(home), before);
        const passwd *user = ::getpwuid(uid_t(OrdinaryUser::uid()));
        QVERIFY(user);
        QVERIFY2(said.contains(QStringLiteral("Permission denied")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("sudo chown -h --from=root ") +
                               QString::fromLocal8Bit(user->pw_name) + QLatin1Char(':') +
                               FileOwner::groupName(user->pw_gid) + QLatin1Char(' ') +
                               QFileInfo(system).canonicalFilePath() + QLatin1Char('\n')),
                 qPrintable(said));
    }

    // The generator started as root writes as the user whose folder it writes in: his data file
    // stays his, and a link of his leads only where he may write.
    void theGeneratorAsRootWritesAsTheUser_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("his data file") << QStringLiteral("users/data.pnvr") << QString() << 0;
        QTest::newRow("his link to root's data file")
            << QStringLiteral("home/0.pnvr") << QStringLiteral("roots/0.pnvr") << 1;
        QTest::newRow("his link to a missing file in root's folder")
            << QStringLiteral("home/0.pnvr") << QStringLiteral("roots/new.pnvr") << 1;
    }
    void theGeneratorAsRootWritesAsTheUser()
    {
        QFETCH(QString, out);
        QFETCH(QString, link);
        QFETCH(int, exitCode);
        const QString path = m_tmp->filePath(out);
        QVERIFY(datafilemaker::write(m_roots + QStringLiteral("/0.pnvr"), QString(), QStringLiteral("10")));
        if (link.isEmpty()) {
            QVERIFY(datafilemaker::write(path, QString(), QStringLiteral("10")));
            QVERIFY(OrdinaryUser::own({path}));
        } else {
            QVERIFY(QFile::link(m_tmp->filePath(link), path));
            QVERIFY(::lchown(QFile::encodeName(path).constData(), uid_t(OrdinaryUser::uid()),
                             gid_t(OrdinaryUser::gid())) == 0);
        }
        const auto roots = snapshot(m_roots);

        QProcess gen;
        gen.start(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"),
                  {QStringLiteral("--transactions"), QStringLiteral("5"), QStringLiteral("--replace"), path});
        QVERIFY(gen.waitForFinished(60000));
        QCOMPARE(gen.exitCode(), exitCode);
        QCOMPARE(snapshot(m_roots), roots);
        QVERIFY2(notOwnedBy(m_users, uid_t(OrdinaryUser::uid())).isEmpty(),
                 gen.readAllStandardError().constData());
        QCOMPARE(lookAt(path)->uid, uid_t(OrdinaryUser::uid()));
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(SessionVariable)) return session(argc, argv);
    QApplication app(argc, argv);
    TestRootStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_root_start.moc"
