#include "platform/FileOwner.h"
#include "platform/WriteRefusal.h"
#include "support/StandInUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool put(const QString &path, mode_t mode)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1 && (file.close(), true) &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}
} // namespace

// Every message about a write that failed names the place as the user knows it and where a link
// leads it, gives the system's reason, and a command that, typed as shown, mends it.
class TestWriteRefusal : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_tmp;
    QString m_dir; // the user's, where the stand-in user can reach it

    QString filled(QString text) const
    {
        return text.replace(QLatin1String("{dir}"), m_dir)
            .replace(QLatin1String("{user}"),
                     FileOwner::processUser() + QLatin1Char(':') + FileOwner::processGroup());
    }

private slots:
    void init()
    {
        const QString base = openTemporaryBase();
        m_tmp.emplace((base.isEmpty() ? QDir::tempPath() : base) + QStringLiteral("/penvara-refusal-XXXXXX"));
        QVERIFY(m_tmp->isValid());
        m_dir = QFileInfo(m_tmp->path()).canonicalFilePath();
        QVERIFY(::chmod(QFile::encodeName(m_dir).constData(), 0755) == 0);
        QVERIFY(OrdinaryUser::own({m_dir}));
        const OrdinaryUser asUser;
        QVERIFY(asUser.ready());
        QDir dir(m_dir);
        for (const char *folder : {"data", "elsewhere", "shut", "shut it's"})
            QVERIFY(dir.mkdir(QLatin1String(folder)));
        QVERIFY(put(m_dir + QStringLiteral("/elsewhere/money.pnvr"), 0600));
        QVERIFY(put(m_dir + QStringLiteral("/data/mine.pnvr"), 0444));
        QVERIFY(QFile::link(QStringLiteral("../elsewhere/money.pnvr"),
                            m_dir + QStringLiteral("/data/link.pnvr")));
        QVERIFY(QFile::link(m_dir + QStringLiteral("/elsewhere/new.pnvr"),
                            m_dir + QStringLiteral("/data/new.pnvr")));
        QVERIFY(QFile::link(m_dir + QStringLiteral("/elsewhere"), m_dir + QStringLiteral("/Vok")));
        QVERIFY(QFile::link(m_dir + QStringLiteral("/shut"), m_dir + QStringLiteral("/toshut")));
        for (const char *folder : {"shut", "shut it's"})
            QVERIFY(::chmod(QFile::encodeName(dir.filePath(QLatin1String(folder))).constData(), 0555) == 0);
    }

    void cleanup()
    {
        for (const char *folder : {"shut", "shut it's"})
            ::chmod(QFile::encodeName(m_dir + QLatin1Char('/') + QLatin1String(folder)).constData(), 0755);
        m_tmp.reset();
    }

    void placeNamesTheLinkAndWhereItLeads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("named");
        QTest::newRow("a file") << "/data/mine.pnvr"
                                << "{dir}/data/mine.pnvr";
        QTest::newRow("a link to a file") << "/data/link.pnvr"
                                          << "{dir}/data/link.pnvr (a link to {dir}/elsewhere/money.pnvr)";
        QTest::newRow("a link to a file not made yet")
            << "/data/new.pnvr"
            << "{dir}/data/new.pnvr (a link to {dir}/elsewhere/new.pnvr)";
        QTest::newRow("a linked folder") << "/Vok"
                                         << "{dir}/Vok (a link to {dir}/elsewhere)";
        QTest::newRow("a file in a linked folder")
            << "/Vok/0.pnvr"
            << "{dir}/Vok/0.pnvr ({dir}/Vok is a link to {dir}/elsewhere)";
    }

    void placeNamesTheLinkAndWhereItLeads()
    {
        QFETCH(QString, path);
        QFETCH(QString, named);
        QCOMPARE(WriteRefusal::place(m_dir + path), filled(named));
    }

    void whyTellsWhatMendsIt_data()
    {
        QTest::addColumn<QString>("path"); // {dir}: the user's folder
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QString>("said");
        const QString denied = QStringLiteral("The system says: Permission denied. ");
        QTest::newRow("his read-only file")
            << "{dir}/data/mine.pnvr" << EACCES << false
            << denied + "To mend it, run\n\nchmod u+rw {dir}/data/mine.pnvr\n\nand try again.";
        QTest::newRow("his read-only folder")
            << "{dir}/shut/new.pnvr" << EACCES << false
            << denied + "To mend it, run\n\nchmod u+rwx {dir}/shut\n\nand try again.";
        QTest::newRow("his read-only folder, with all in it")
            << "{dir}/shut/new.pnvr" << EACCES << true
            << denied + "To mend it, run\n\nchmod -R u+rwX {dir}/shut\n\nand try again.";
        QTest::newRow("his read-only folder, through a link")
            << "{dir}/toshut/new.pnvr" << EACCES << false
            << denied + "To mend it, run\n\nchmod u+rwx {dir}/shut\n\nand try again.";
        QTest::newRow("a name the shell would read")
            << "{dir}/shut it's/new.pnvr" << EACCES << false
            << denied + "To mend it, run\n\nchmod u+rwx '{dir}/shut it'\\''s'\n\nand try again.";
        // "/" is root's, and so is the folder it lies in.
        QTest::newRow("a folder not his, in a folder not his")
            << "/penvara-nothing-here" << EACCES << false << denied + "Once you may write there, try again.";
        QTest::newRow("disk full")
            << "{dir}/data/new.pnvr" << ENOSPC << false
            << "The system says: No space left on device. Make room on that disk and try again.";
        QTest::newRow("read-only file system")
            << "{dir}/data/new.pnvr" << EROFS << false
            << "The system says: Read-only file system. Make that disk writable and try again.";
        QTest::newRow("folder not there") << "{dir}/gone/new.pnvr" << ENOENT << false
                                          << "The system says: No such file or directory. Once the folder it "
                                             "belongs in is there, try again.";
        QTest::newRow("no reason given") << "{dir}/data/new.pnvr" << 0 << false
                                         << "The system gave no reason. Once it can be written, try again.";
    }

    void whyTellsWhatMendsIt()
    {
        QFETCH(QString, path);
        QFETCH(int, error);
        QFETCH(bool, recursive);
        QFETCH(QString, said);
        const OrdinaryUser asUser;
        QVERIFY(asUser.ready());
        QCOMPARE(WriteRefusal::why(error, WriteRefusal::inTheWay(filled(path)), QStringLiteral("try again"),
                                   recursive),
                 filled(said));
    }

    // What a start as root left in the user's folder is his to take back; root himself is told
    // to take nothing, nor to open the user's files to himself.
    void anotherUsersFileInHisFolder()
    {
        if (!OrdinaryUser::standsIn()) QSKIP("only root can make a file of another user's here");
        if (const QString why = OrdinaryUser::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        const QString roots = m_dir + QStringLiteral("/data/roots.pnvr");
        QVERIFY(put(roots, 0644));
        {
            const OrdinaryUser asUser;
            QVERIFY(asUser.ready());
            QCOMPARE(
                WriteRefusal::why(EACCES, WriteRefusal::inTheWay(roots), QStringLiteral("try again")),
                filled(QStringLiteral("The system says: Permission denied. To mend it, run\n\nsudo chown "
                                      "{user} {dir}/data/roots.pnvr\n\nand try again.")));
        }
        for (const QString &thing : {roots, m_dir + QStringLiteral("/data/mine.pnvr")})
            QCOMPARE(
                WriteRefusal::why(EACCES, thing, QStringLiteral("try again")),
                QStringLiteral("The system says: Permission denied. Once you may write there, try again."));
    }
};

QTEST_GUILESS_MAIN(TestWriteRefusal)
#include "test_write_refusal.moc"
