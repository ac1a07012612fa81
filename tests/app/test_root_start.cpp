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
#include "shell/ui/frmSetPassword.h"
#include "shell/ui/frmSettings.h"
#include "support/DataFileMaker.h"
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

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {
const char *const SessionVariable = "PENVARA_TEST_ROOT_SESSION";

// What a start on $PENVARA_HOME does once it has settled whose it is, as far as it writes: the
// first password, a record, a backup, a report file, a chart picture and a workbook. Run in a
// process of its own, which the start may make another user's for good. Prints who it ran as
// and what it said.
int session(int argc, char *argv[])
{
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
        ProgramStarter::setStarter([](const QString &, const QStringList &, const QString &) { return true; });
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

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void mkdirs(const QString &path)
{
    QVERIFY(QDir().mkpath(path));
}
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

    // Runs the start in a process of its own, as root; gives what it printed.
    QStringList startAsRoot()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(SessionVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("PENVARA_HOME"), m_home);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0)
            return {QStringLiteral("failed: ") + QString::fromLocal8Bit(child.readAllStandardError())};
        return QString::fromLocal8Bit(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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
        const QString base = openTemporaryBase();
        if (base.isEmpty()) QSKIP("the stand-in user can enter no temporary folder here");
        m_tmp = std::make_unique<QTemporaryDir>(base + QStringLiteral("/penvara-root-XXXXXX"));
        QVERIFY(m_tmp->isValid());
        QVERIFY(::chmod(QFile::encodeName(m_tmp->path()).constData(), 0755) == 0);
        m_home = m_tmp->filePath(QStringLiteral("home"));
        m_roots = m_tmp->filePath(QStringLiteral("roots"));
        m_users = m_tmp->filePath(QStringLiteral("users"));
        for (const QString &folder : {m_home, m_roots, m_users})
            mkdirs(folder);
        QVERIFY(OrdinaryUser::own({m_home, m_users}));
        qputenv("PENVARA_HOME", QFile::encodeName(m_home));
    }

    void cleanup() { qputenv("PENVARA_HOME", m_kept); }

    // The start's process is the user's for good, with his home; what his folders held of root's
    // from older versions is his again.
    void theStartBecomesTheFolderUser()
    {
        // Left root's by a copy as root before: the folder and the data file go back to the user.
        const QString backups = m_home + QStringLiteral("/System/Vok/Backups");
        mkdirs(backups);
        QVERIFY(OrdinaryUser::own({m_home + QStringLiteral("/System"), m_home + QStringLiteral("/System/Vok")}));
        QVERIFY(::chmod(QFile::encodeName(backups).constData(), 0700) == 0);

        const QStringList printed = startAsRoot();
        const passwd *user = ::getpwuid(uid_t(OrdinaryUser::uid()));
        QVERIFY(user);
        const QString uid = QString::number(user->pw_uid);
        const QString gid = QString::number(user->pw_gid);
        QCOMPARE(line(printed, QStringLiteral("uid")), uid + QLatin1Char(' ') + uid + QLatin1Char(' ') + uid);
        QCOMPARE(line(printed, QStringLiteral("gid")), gid + QLatin1Char(' ') + gid + QLatin1Char(' ') + gid);
        QVERIFY2(!line(printed, QStringLiteral("groups")).split(QLatin1Char(' ')).contains(QStringLiteral("0")),
                 qPrintable(printed.join(QLatin1Char('\n'))));
        QCOMPARE(line(printed, QStringLiteral("home")), QString::fromLocal8Bit(user->pw_dir));
        QCOMPARE(line(printed, QStringLiteral("back to root")), QStringLiteral("no"));
        QVERIFY2(!line(printed, QStringLiteral("workbook")).isEmpty(), qPrintable(printed.join(QLatin1Char('\n'))));

        QStringList roots;
        for (QDirIterator it(m_home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            if (lookAt(path)->uid != uid_t(OrdinaryUser::uid())) roots << path;
        }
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
        QTest::newRow("data file") << QStringLiteral("/System/Vok/0.pnvr") << QStringLiteral("0.pnvr") << false;
        QTest::newRow("data folder") << QStringLiteral("/System/Vok") << QStringLiteral("vok") << false;
        QTest::newRow("data folder, in root's program folder")
            << QStringLiteral("/System/Vok") << QStringLiteral("vok") << true;
        QTest::newRow("lock") << QStringLiteral("/System/Vok/0.pnvr.lock") << QStringLiteral("passwd") << false;
        QTest::newRow("backup") << QStringLiteral("/System/Vok/Backups/Monday.pnvr") << QStringLiteral("passwd")
                                << false;
        QTest::newRow("report file") << QStringLiteral("/System/Vok/Reports/balance.bal")
                                     << QStringLiteral("passwd") << false;
        QTest::newRow("chart picture") << QStringLiteral("/System/Vok/Reports/chart.bmp")
                                       << QStringLiteral("passwd") << false;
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

        const QStringList before = QDir(m_roots).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                           QDir::NoDotAndDotDot);
        QMap<QString, std::optional<Look>> looks;
        for (const QString &name : before)
            looks[name] = lookAt(m_roots + QLatin1Char('/') + name);
        looks[QStringLiteral(".")] = lookAt(m_roots);

        const QStringList printed = startAsRoot();

        QCOMPARE(QDir(m_roots).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 before);
        QCOMPARE(QDir(m_roots + QStringLiteral("/vok")).entryList(QDir::AllEntries | QDir::Hidden |
                                                                   QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        for (auto it = looks.cbegin(); it != looks.cend(); ++it)
            QVERIFY2(lookAt(m_roots + QLatin1Char('/') + it.key()) == it.value(), qPrintable(it.key()));
        QCOMPARE(line(printed, QStringLiteral("uid")).section(QLatin1Char(' '), 1, 1),
                 QString::number(OrdinaryUser::uid()));
    }

    // A link to a file of the user's own still works: the saves go through it.
    void aLinkToTheUsersOwnFileStillWorks()
    {
        const QString data = m_users + QStringLiteral("/data.pnvr");
        mkdirs(m_home + QStringLiteral("/System/Vok"));
        QVERIFY(OrdinaryUser::own({m_home + QStringLiteral("/System"), m_home + QStringLiteral("/System/Vok")}));
        QVERIFY(QFile::link(data, m_home + QStringLiteral("/System/Vok/0.pnvr")));

        const QStringList printed = startAsRoot();
        // The first run's welcome, and no word of anything that could not be written.
        QVERIFY2(printed.filter(QRegularExpression(QStringLiteral("^said "))).size() == 1, qPrintable(printed.join(QLatin1Char('\n'))));
        QVERIFY(line(printed, QStringLiteral("said")).startsWith(QStringLiteral("Welcome to Penvara")));
        QVERIFY(QFileInfo(m_home + QStringLiteral("/System/Vok/0.pnvr")).isSymLink());
        QCOMPARE(lookAt(data)->uid, uid_t(OrdinaryUser::uid()));
        List grid;
        QCOMPARE(grid.OpenFile(data), ListLoadResult::Loaded);
        QCOMPARE(grid.GetItem(DataGridLayout::TotalIncomeRow, DataGridLayout::ValueColumn), QStringLiteral("1200"));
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
