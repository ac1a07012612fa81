#include "platform/PathWalk.h"
#include "platform/WriteRefusal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool makeLink(const QString &target, const QString &at)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
}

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

    QTemporaryDir m_dir;
    QString m_top; // the test folder, every link resolved

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_top = QDir(m_dir.path()).canonicalPath();
        // The data file's folder, and around it the places that the links users make lead to.
        for (const char *folder :
             {"pv/System/Vok/sub", "pv/System/Over", "elsewhere", "pv/System/Vok/locked"})
            QVERIFY(QDir().mkpath(m_dir.filePath(QLatin1String(folder))));
        for (const char *file : {"pv/System/Vok/real.pnvr", "pv/System/Vok/sub/real.pnvr",
                                 "pv/System/Over/real.pnvr", "elsewhere/real.pnvr", "pv/System/Vok/f"}) {
            QFile made(m_dir.filePath(QLatin1String(file)));
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        QVERIFY(::chmod(QFile::encodeName(m_dir.filePath(QStringLiteral("pv/System/Vok/locked"))).constData(),
                        0600) == 0);
        const QString vok = m_dir.filePath(QStringLiteral("pv/System/Vok"));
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
        ::chmod(QFile::encodeName(m_dir.filePath(QStringLiteral("pv/System/Vok/locked"))).constData(), 0700);
    }

    void cleanup() { QFile::remove(m_dir.filePath(QStringLiteral("pv/System/Vok/0.pnvr"))); }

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
        if (error == EACCES && ::geteuid() == 0) QSKIP("root searches every folder");
        const QString path = m_dir.filePath(QStringLiteral("pv/System/Vok/") + walked);
        if (!link.isEmpty())
            QVERIFY(makeLink(QString(link).replace(QStringLiteral("{top}"), m_top),
                             m_dir.filePath(QStringLiteral("pv/System/Vok/0.pnvr"))));

        const int opened = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        const int system = opened < 0 ? errno : 0;
        if (opened >= 0) ::close(opened);
        QCOMPARE(system, error);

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
    }

    // The links that the path's own text names, each as the program names it and where it leads;
    // a link met on another link's way is that link's, and not named.
    void namesTheLinksOfItsOwnText()
    {
        const QString vok = m_dir.filePath(QStringLiteral("pv/System/Vok"));
        QVERIFY(makeLink(QStringLiteral("k2"), vok + QStringLiteral("/0.pnvr")));
        const QString through = m_dir.filePath(QStringLiteral("through"));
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
        // A write replaces the file the links lead to, and names the link nearest to it.
        QCOMPARE(reach.path, reach.links.at(1).leads);
        QCOMPARE(WriteRefusal::place(path),
                 path + QStringLiteral(" (a link to ") + m_top + QStringLiteral("/pv/System/Vok/real.pnvr)"));
        const QString below = through + QStringLiteral("/sub/real.pnvr");
        QCOMPARE(PathWalk::reach(below).path, below);
        QCOMPARE(WriteRefusal::place(below), below + QStringLiteral(" (") + through +
                                                 QStringLiteral(" is a link to ") + m_top +
                                                 QStringLiteral("/pv/System/Vok)"));
        QVERIFY(QFile::remove(through));
    }
};

QTEST_GUILESS_MAIN(TestPathWalk)
#include "test_path_walk.moc"
