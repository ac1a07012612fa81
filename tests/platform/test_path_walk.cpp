#include "platform/FolderPath.h"
#include "platform/PathWalk.h"
#include "platform/SafeFile.h"
#include "support/StandInUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool makeLink(const QString &target, const QString &at)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
}

// What open() of `path` says: 0 where it opens.
int systemSays(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

// A user whom the system knows by number only, who owns a link in the tests' folders.
constexpr uid_t Other = 4242;

// The file at `folder`/`name` and at `path` are one.
bool sameFile(int folder, const QByteArray &name, const QString &path)
{
    struct stat walked, opened;
    return ::fstatat(folder, name.constData(), &walked, 0) == 0 &&
           ::stat(QFile::encodeName(path).constData(), &opened) == 0 && walked.st_dev == opened.st_dev &&
           walked.st_ino == opened.st_ino;
}
} // namespace

// A path is walked as the system walks it when a program opens it: it lands where open() lands,
// and stops where open() stops, with open()'s reason, naming the place it stopped at.
class TestPathWalk : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_dir; // the test folder, which the stand-in user may pass through
    QString m_top; // the same, every link resolved

    QString at(const QString &below) const { return m_dir + QLatin1Char('/') + below; }

private slots:
    void initTestCase()
    {
        m_tmp = passableTemporaryDir(QStringLiteral("penvara-walk-XXXXXX"));
        QVERIFY(m_tmp->isValid());
        m_dir = m_tmp->path();
        m_top = QDir(m_dir).canonicalPath();
        // The data file's folder, and around it the places that the links users make lead to.
        for (const char *folder :
             {"pv/System/Vok/sub", "pv/System/Over", "elsewhere", "pv/System/Vok/locked"})
            QVERIFY(makeFolders(at(QLatin1String(folder))));
        for (const char *file : {"pv/System/Vok/real.pnvr", "pv/System/Vok/sub/real.pnvr",
                                 "pv/System/Over/real.pnvr", "elsewhere/real.pnvr", "pv/System/Vok/f"}) {
            QFile made(at(QLatin1String(file)));
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        QVERIFY(::chmod(QFile::encodeName(at(QStringLiteral("pv/System/Vok/locked"))).constData(), 0600) ==
                0);
        const QString vok = at(QStringLiteral("pv/System/Vok"));
        QVERIFY(makeLink(QStringLiteral("real.pnvr"), vok + QStringLiteral("/a.pnvr")));
        // Chains of links, each to the one before: thirty to the folder, forty to the file beside.
        QVERIFY(makeLink(QStringLiteral("."), vok + QStringLiteral("/d1")));
        for (int i = 2; i <= 30; ++i)
            QVERIFY(makeLink(QStringLiteral("d%1").arg(i - 1), vok + QStringLiteral("/d%1").arg(i)));
        QVERIFY(makeLink(QStringLiteral("real.pnvr"), vok + QStringLiteral("/k1")));
        for (int i = 2; i <= 40; ++i)
            QVERIFY(makeLink(QStringLiteral("k%1").arg(i - 1), vok + QStringLiteral("/k%1").arg(i)));
        QVERIFY(makeLink(QStringLiteral("loop"), vok + QStringLiteral("/loop")));
    }

    void cleanupTestCase()
    {
        ::chmod(QFile::encodeName(at(QStringLiteral("pv/System/Vok/locked"))).constData(), 0700);
    }

    void cleanup()
    {
        for (const char *link : {"pv/System/Vok/0.pnvr", "linked", "dangling"})
            QFile::remove(at(QLatin1String(link)));
        QDir(at(QStringLiteral("shared"))).removeRecursively();
        PathWalk::setProtectedSymlinks(std::nullopt);
    }

    void landsAndStopsWhereTheSystemDoes_data()
    {
        QTest::addColumn<QString>("walked"); // below the data file's folder
        QTest::addColumn<QString>("link");   // what the data file's link says; {top}: the test folder
        QTest::addColumn<QString>("place");  // where it lands or stops, below the test folder
        QTest::addColumn<int>("error");
        const QString data = QStringLiteral("0.pnvr");
        const QString real = QStringLiteral("pv/System/Vok/real.pnvr");
        QTest::newRow("to a file beside it") << data << "real.pnvr" << real << 0;
        QTest::newRow("to a file beside it, through its own folder") << data << "./real.pnvr" << real << 0;
        QTest::newRow("to a link beside it") << data << "a.pnvr" << real << 0;
        QTest::newRow("into a folder below") << data << "sub/real.pnvr"
                                             << "pv/System/Vok/sub/real.pnvr" << 0;
        QTest::newRow("up and over") << data << "../Over/real.pnvr"
                                     << "pv/System/Over/real.pnvr" << 0;
        QTest::newRow("absolute") << data << "{top}/elsewhere/real.pnvr"
                                  << "elsewhere/real.pnvr" << 0;
        QTest::newRow("not there yet") << data << "later.pnvr"
                                       << "pv/System/Vok/later.pnvr" << ENOENT;
        QTest::newRow("up from a file") << data << "f/../real.pnvr"
                                        << "pv/System/Vok/f" << ENOTDIR;
        QTest::newRow("up from a folder he may not search") << data << "locked/../real.pnvr"
                                                            << "pv/System/Vok/locked" << EACCES;
        QTest::newRow("a folder he may not search, at its own name") << data << "locked/."
                                                                     << "pv/System/Vok/locked" << EACCES;
        QTest::newRow("into a folder not there") << data << "gone/deeper/real.pnvr"
                                                 << "pv/System/Vok/gone/deeper/real.pnvr" << ENOENT;
        // One count for the whole path, as the system keeps it, whether its links are folders on
        // the way or the file at its end: forty in all, and one more, which it stops at.
        QTest::newRow("forty links, thirty of them folders") << "d30/k10" << QString() << real << 0;
        QTest::newRow("forty-one links, thirty of them folders")
            << "d30/k11" << QString() << "pv/System/Vok/k1" << ELOOP;
        QTest::newRow("forty links to the file") << "k40" << QString() << real << 0;
        QTest::newRow("forty-one links, the last to the file") << data << "k40"
                                                               << "pv/System/Vok/k1" << ELOOP;
        QTest::newRow("a loop") << data << "loop"
                                << "pv/System/Vok/loop" << ELOOP;
    }
    void landsAndStopsWhereTheSystemDoes()
    {
        QFETCH(QString, walked);
        QFETCH(QString, link);
        QFETCH(QString, place);
        QFETCH(int, error);
        const QString path = at(QStringLiteral("pv/System/Vok/") + walked);
        if (!link.isEmpty())
            QVERIFY(makeLink(QString(link).replace(QStringLiteral("{top}"), m_top),
                             at(QStringLiteral("pv/System/Vok/0.pnvr"))));
        // Root searches every folder: the stand-in user is the one who may not.
        std::optional<OrdinaryUser> asUser;
        if (error == EACCES && ::geteuid() == 0) {
            if (!OrdinaryUser::missing().isEmpty()) QSKIP(qPrintable(OrdinaryUser::missing()));
            QVERIFY(asUser.emplace().ready());
        }

        QCOMPARE(systemSays(path), error);
        const PathWalk::Reach reach = PathWalk::reach(path);
        QCOMPARE(reach.place, m_top + QLatin1Char('/') + place);
        // Only a file not there yet is no stop: a write makes it there.
        const bool missing = error == ENOENT && !place.contains(QLatin1String("gone"));
        QCOMPARE(reach.error, missing ? 0 : error);
        QCOMPARE(reach.there, !error);
        if (!error) QVERIFY(sameFile(reach.folder.get(), reach.name, path));
        if (!reach.error) QCOMPARE(reach.path, reach.place);
        // The path's last name is a link: where it leads is where the walk went, or stopped.
        QVERIFY(!reach.links.isEmpty());
        QCOMPARE(reach.links.constLast().at, path);
        QVERIFY(reach.links.constLast().last);
        QCOMPARE(reach.links.constLast().leads, reach.place);
        QCOMPARE(reach.links.constLast().error, reach.error);
    }

    // The links that the path's own text names, each as the program names it and where it leads;
    // a link met on another link's way is that link's, and not named.
    void namesTheLinksOfItsOwnText()
    {
        const QString vok = at(QStringLiteral("pv/System/Vok"));
        QVERIFY(makeLink(QStringLiteral("k2"), vok + QStringLiteral("/0.pnvr")));
        const QString through = at(QStringLiteral("through"));
        QVERIFY(makeLink(QStringLiteral("pv/System/Vok/d2"), through));
        const QString path = through + QStringLiteral("/0.pnvr");

        const PathWalk::Reach reach = PathWalk::reach(path);
        QCOMPARE(reach.error, 0);
        QCOMPARE(reach.links.size(), 2);
        QCOMPARE(reach.links.at(0).at, through);
        QCOMPARE(reach.links.at(0).leads, m_top + QStringLiteral("/pv/System/Vok"));
        QVERIFY(!reach.links.at(0).last);
        QCOMPARE(reach.links.at(1).at, path);
        QCOMPARE(reach.links.at(1).leads, m_top + QStringLiteral("/pv/System/Vok/real.pnvr"));
        QVERIFY(reach.links.at(1).last);
        // A write replaces the file the links lead to; a file below a linked folder keeps its name.
        QCOMPARE(reach.path, reach.links.at(1).leads);
        const QString below = through + QStringLiteral("/sub/real.pnvr");
        QCOMPARE(PathWalk::reach(below).path, below);
        QVERIFY(QFile::remove(through));
    }

    // What the system refuses to walk, the walk refuses with the system's reason; what it walks,
    // however many names it has, the walk walks with the few descriptors it needs.
    void takesThePathsTheSystemTakes_data()
    {
        QTest::addColumn<QString>("walked"); // below the data file's folder
        QTest::addColumn<int>("error");
        const QString upAndDown = QStringLiteral("sub/../").repeated(500);
        QTest::newRow("a thousand names") << upAndDown + "real.pnvr" << 0;
        QTest::newRow("longer than the system takes")
            << upAndDown + QStringLiteral("sub/../").repeated(100) + "real.pnvr" << ENAMETOOLONG;
    }
    void takesThePathsTheSystemTakes()
    {
        QFETCH(QString, walked);
        QFETCH(int, error);
        const QString path = at(QStringLiteral("pv/System/Vok/") + walked);
        QCOMPARE(QFile::encodeName(path).size() >= PATH_MAX, error == ENAMETOOLONG);
        QCOMPARE(systemSays(path), error);
        rlimit kept;
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &kept) == 0);
        rlimit few = kept;
        few.rlim_cur = std::min<rlim_t>(kept.rlim_cur, 128);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &few) == 0);
        const PathWalk::Reach reach = PathWalk::reach(path);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &kept) == 0);
        QCOMPARE(reach.error, error);
        if (!error) QCOMPARE(reach.place, m_top + QStringLiteral("/pv/System/Vok/real.pnvr"));
        QCOMPARE(PathWalk::reach(QString()).error, ENOENT);
    }

    // A name, or a link's target, that is no text in this locale is walked as the system has it:
    // a data file kept in such a folder is written there.
    void walksNamesThatAreNoText()
    {
        const QByteArray folder = QFile::encodeName(at(QStringLiteral("pv"))) + "/Finanz\xe4n";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        QVERIFY(::symlink("Finanz\xe4n", QFile::encodeName(at(QStringLiteral("pv/latin"))).constData()) == 0);
        const QString data = at(QStringLiteral("pv/latin/0.pnvr"));
        QVERIFY(writeFileWhole(data, "kept"));
        QVERIFY(::access((folder + "/0.pnvr").constData(), F_OK) == 0);
        QVERIFY(PathWalk::reach(data).there);
        QVERIFY(::unlink((folder + "/0.pnvr").constData()) == 0 && ::rmdir(folder.constData()) == 0);
        QVERIFY(QFile::remove(at(QStringLiteral("pv/latin"))));
    }

    // A link at a path's end is followed out of a folder that everyone may write, with the sticky
    // bit, only where it is this user's or the folder owner's, as the system has it where
    // fs.protected_symlinks is set; a link on the way is followed wherever it lies.
    void followsALinkOfAnotherOnlyWhereTheSystemWould_data()
    {
        QTest::addColumn<QString>("walked"); // below the test folder
        QTest::addColumn<int>("folderOwner");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("linkOwner"); // -1: this user
        QTest::addColumn<bool>("protectedLinks");
        QTest::addColumn<int>("error");
        const int others = int(Other);
        QTest::newRow("another's, in a sticky folder for all")
            << "shared/l" << 0 << 01777 << others << true << EACCES;
        QTest::newRow("another's, in a sticky folder for all, unprotected")
            << "shared/l" << 0 << 01777 << others << false << 0;
        QTest::newRow("another's, in a folder for all without the sticky bit")
            << "shared/l" << 0 << 0777 << others << true << 0;
        QTest::newRow("the folder owner's, in his sticky folder for all")
            << "shared/l" << others << 01777 << others << true << 0;
        QTest::newRow("his own, in a sticky folder for all") << "shared/l" << 0 << 01777 << -1 << true << 0;
        QTest::newRow("another's, on the way") << "shared/d/real.pnvr" << 0 << 01777 << others << true << 0;
    }
    void followsALinkOfAnotherOnlyWhereTheSystemWould()
    {
        QFETCH(QString, walked);
        QFETCH(int, folderOwner);
        QFETCH(int, folderMode);
        QFETCH(int, linkOwner);
        QFETCH(bool, protectedLinks);
        QFETCH(int, error);
        if (::geteuid() != 0) QSKIP("only root can give a link to another user");
        const QString shared = at(QStringLiteral("shared"));
        QVERIFY(makeFolders(shared));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)) == 0 &&
                ::chown(QFile::encodeName(shared).constData(), uid_t(folderOwner), 0) == 0);
        for (const auto &[target, name] :
             {std::pair{"../elsewhere/real.pnvr", "l"}, std::pair{"../elsewhere", "d"}}) {
            const QString link = shared + QLatin1Char('/') + QLatin1String(name);
            QVERIFY(makeLink(QLatin1String(target), link));
            QVERIFY(linkOwner < 0 || ::lchown(QFile::encodeName(link).constData(), uid_t(linkOwner), 0) == 0);
        }
        PathWalk::setProtectedSymlinks(protectedLinks);

        const PathWalk::Reach reach = PathWalk::reach(at(walked));
        QCOMPARE(reach.error, error);
        QCOMPARE(reach.place, error ? m_top + QStringLiteral("/shared/l")
                                    : m_top + QStringLiteral("/elsewhere/real.pnvr"));
        // Where the system itself protects them, it agrees.
        PathWalk::setProtectedSymlinks(std::nullopt);
        QFile setting(QStringLiteral("/proc/sys/fs/protected_symlinks"));
        if (setting.open(QIODevice::ReadOnly) && (setting.readAll().trimmed() != "0") == protectedLinks)
            QCOMPARE(systemSays(at(walked)), error);
    }

    // Folders are made one name of the path at a time on the same walk: never where a link leads
    // nowhere, which the system's own making does not make either. Where the making stops, it
    // names the place and the nearest folder of this user's on the way.
    void makesFoldersOnTheWalk_data()
    {
        QTest::addColumn<QString>("made");    // below the test folder
        QTest::addColumn<QString>("stopped"); // below the test folder; empty: made
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("own"); // below the test folder, where the making stopped
        QTest::newRow("new folders") << "new/a/b" << QString() << 0 << QString();
        QTest::newRow("through a link to a folder") << "linked/x/y" << QString() << 0 << QString();
        QTest::newRow("through a link to nothing") << "dangling/x"
                                                   << "/nothing/there/x" << ENOENT << QString();
        QTest::newRow("through a file") << "pv/System/Vok/f/x"
                                        << "/pv/System/Vok/f" << ENOTDIR << "/pv/System/Vok";
    }
    void makesFoldersOnTheWalk()
    {
        QFETCH(QString, made);
        QFETCH(QString, stopped);
        QFETCH(int, error);
        QFETCH(QString, own);
        QVERIFY(makeLink(QStringLiteral("elsewhere"), at(QStringLiteral("linked"))));
        QVERIFY(makeLink(QStringLiteral("nothing/there"), at(QStringLiteral("dangling"))));

        const std::optional<FolderPath::Stop> stop = FolderPath::make(at(made));
        QCOMPARE(QFileInfo(at(made)).isDir(), !error);
        QCOMPARE(stop.has_value(), error != 0);
        QVERIFY(!QFileInfo::exists(at(QStringLiteral("nothing"))));
        if (!stop) return;
        QCOMPARE(stop->folder, m_top + stopped);
        QCOMPARE(stop->error, error);
        QCOMPARE(stop->own, m_top + own);
    }
};

QTEST_GUILESS_MAIN(TestPathWalk)
#include "test_path_walk.moc"
