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
// Makes a one-byte file and sets its mode last, returning false at the first step that fails. The
// file must exist before chmod, and a read-only mode such as 0444 set first would stop the open
// for writing.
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
    // Canonical, so that link targets given resolved, such as {dir}/elsewhere/money.pnvr, begin
    // with the same text as the paths passed in.
    QString m_dir; // the user's, where the stand-in user can reach it

    // Turns an expected text into the real one. {dir} becomes m_dir, and {user} becomes the
    // process's user and group joined by a colon. For example, {dir}/shut becomes m_dir followed
    // by /shut.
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
        // Uses the base from openTemporaryBase when it is not empty, and the system's temporary
        // folder otherwise. QTemporaryDir replaces the XXXXXX tail with a unique name.
        m_tmp.emplace((base.isEmpty() ? QDir::tempPath() : base) + QStringLiteral("/penvara-refusal-XXXXXX"));
        QVERIFY(m_tmp->isValid());
        // The temporary path may itself pass through a link, and the expected messages compare
        // resolved targets against this folder.
        m_dir = QFileInfo(m_tmp->path()).canonicalFilePath();
        // QTemporaryDir makes its folder for its owner alone; 0755 lets others enter it.
        QVERIFY(::chmod(QFile::encodeName(m_dir).constData(), 0755) == 0);
        QVERIFY(OrdinaryUser::own({m_dir}));
        const OrdinaryUser asUser;
        QVERIFY(asUser.ready());
        QDir dir(m_dir);
        // The folder whose name holds a blank and an apostrophe tests how commands quote names for
        // the shell.
        for (const char *folder : {"data", "elsewhere", "shut", "shut it's"})
            QVERIFY(dir.mkdir(QLatin1String(folder)));
        QVERIFY(put(m_dir + QStringLiteral("/elsewhere/money.pnvr"), 0600));
        QVERIFY(put(m_dir + QStringLiteral("/data/mine.pnvr"), 0444));
        // A relative target, read from data/, so this link leads to elsewhere/money.pnvr.
        QVERIFY(QFile::link(QStringLiteral("../elsewhere/money.pnvr"),
                            m_dir + QStringLiteral("/data/link.pnvr")));
        // Nothing is ever made at elsewhere/new.pnvr, so this link leads to nothing.
        QVERIFY(QFile::link(m_dir + QStringLiteral("/elsewhere/new.pnvr"),
                            m_dir + QStringLiteral("/data/new.pnvr")));
        // Links to folders: Vok leads to one that stays writable, and toshut (next) to one made
        // read-only at the end of init.
        QVERIFY(QFile::link(m_dir + QStringLiteral("/elsewhere"), m_dir + QStringLiteral("/Vok")));
        QVERIFY(QFile::link(m_dir + QStringLiteral("/shut"), m_dir + QStringLiteral("/toshut")));
        // A folder link to nothing, for paths that go on below it.
        QVERIFY(QFile::link(m_dir + QStringLiteral("/elsewhere/gone"), m_dir + QStringLiteral("/data/gone")));
        // Seen from a program folder of its own, data: links out of it, one whose aside name is
        // taken, and a file of two names.
        QVERIFY(QFile::link(m_dir + QStringLiteral("/elsewhere"), m_dir + QStringLiteral("/data/out")));
        // A second link out to money.pnvr. Its name with .aside added is taken by the file made
        // next, so the suggested command must choose another name.
        QVERIFY(QFile::link(m_dir + QStringLiteral("/elsewhere/money.pnvr"),
                            m_dir + QStringLiteral("/data/taken.pnvr")));
        QVERIFY(put(m_dir + QStringLiteral("/data/taken.pnvr.aside"), 0600));
        // l2 will lead two levels down inside elsewhere, so that up.pnvr can climb back out
        // through it.
        QVERIFY(dir.mkpath(QStringLiteral("elsewhere/deep/er")));
        QVERIFY(
            QFile::link(m_dir + QStringLiteral("/elsewhere/deep/er"), m_dir + QStringLiteral("/data/l2")));
        // The system resolves l2 first and climbs from there: elsewhere/deep/er, up to
        // elsewhere/deep, up to elsewhere, giving elsewhere/money.pnvr. Read as plain text from
        // data/, the same target would give {dir}/money.pnvr.
        QVERIFY(QFile::link(QStringLiteral("l2/../../money.pnvr"), m_dir + QStringLiteral("/data/up.pnvr")));
        QVERIFY(put(m_dir + QStringLiteral("/data/twice.pnvr"), 0444));
        // A hard link: data/twice.pnvr and elsewhere/twice.pnvr are two names of one 0444 file.
        QVERIFY(::link(QFile::encodeName(m_dir + QStringLiteral("/data/twice.pnvr")).constData(),
                       QFile::encodeName(m_dir + QStringLiteral("/elsewhere/twice.pnvr")).constData()) == 0);
        // Made read-only last, since nothing more could be created inside them afterwards.
        for (const char *folder : {"shut", "shut it's"})
            QVERIFY(::chmod(QFile::encodeName(dir.filePath(QLatin1String(folder))).constData(), 0555) == 0);
    }

    // The read-only folders get 0755 back before reset removes the temporary tree, since entries
    // in a 0555 folder cannot be deleted.
    void cleanup()
    {
        for (const char *folder : {"shut", "shut it's"})
            ::chmod(QFile::encodeName(m_dir + QLatin1Char('/') + QLatin1String(folder)).constData(), 0755);
        m_tmp.reset();
    }

    // Each row gives a path below the test folder and the name place must give for it.
    void placeNamesTheLinkAndWhereItLeads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("named");
        QTest::newRow("a file") << "/data/mine.pnvr"
                                << "{dir}/data/mine.pnvr";
        // A link is named as itself, followed by where it leads.
        QTest::newRow("a link to a file") << "/data/link.pnvr"
                                          << "{dir}/data/link.pnvr (a link to {dir}/elsewhere/money.pnvr)";
        // The target is named even though it does not exist.
        QTest::newRow("a link to a file not made yet")
            << "/data/new.pnvr"
            << "{dir}/data/new.pnvr (a link to {dir}/elsewhere/new.pnvr)";
        QTest::newRow("a linked folder") << "/Vok"
                                         << "{dir}/Vok (a link to {dir}/elsewhere)";
        // When a folder on the way is the link, the note names that folder and its target rather
        // than the file.
        QTest::newRow("a file in a linked folder")
            << "/Vok/0.pnvr"
            << "{dir}/Vok/0.pnvr ({dir}/Vok is a link to {dir}/elsewhere)";
        // Where the link leads, and no further: the names after it are the path's own.
        QTest::newRow("a file below a linked folder that is not there")
            << "/data/gone/a/0.pnvr"
            << "{dir}/data/gone/a/0.pnvr ({dir}/data/gone is a link to {dir}/elsewhere/gone)";
    }

    void placeNamesTheLinkAndWhereItLeads()
    {
        QFETCH(QString, path);
        QFETCH(QString, named);
        // place gets the full real path; only the expected text needs filling.
        QCOMPARE(WriteRefusal::place(m_dir + path), filled(named));
    }

    void whyTellsWhatMendsIt_data()
    {
        // Rows for why: the failed path, the program folder, a folder to mend with all it holds
        // (or empty), the errno value and the expected message.
        QTest::addColumn<QString>("path"); // {dir}: the user's folder
        QTest::addColumn<QString>("home"); // his program folder
        QTest::addColumn<QString>("whole");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("said");
        // Every EACCES message opens with this text; its trailing blank lets the advice follow
        // directly.
        const QString denied = QStringLiteral("The system says: Permission denied. ");
        // The user's own read-only file gets chmod u+rw on the file itself.
        QTest::newRow("his read-only file")
            << "{dir}/data/mine.pnvr"
            << "{dir}"
            << "" << EACCES
            << denied + "To mend it, run\n\nchmod u+rw {dir}/data/mine.pnvr\n\nand try again.";
        // For a missing file in a read-only folder, the folder is named, with x added so it can be
        // entered.
        QTest::newRow("his read-only folder")
            << "{dir}/shut/new.pnvr"
            << "{dir}"
            << "" << EACCES << denied + "To mend it, run\n\nchmod u+rwx {dir}/shut\n\nand try again.";
        // With whole set, the command is recursive and uses capital X, which adds execute to
        // folders but not to plain files.
        QTest::newRow("his read-only folder, with all in it")
            << "{dir}/shut/new.pnvr"
            << "{dir}"
            << "{dir}/shut" << EACCES
            << denied + "To mend it, run\n\nchmod -R u+rwX {dir}/shut\n\nand try again.";
        // The path goes through toshut, yet the command names the resolved folder shut.
        QTest::newRow("his read-only folder, through a link")
            << "{dir}/toshut/new.pnvr"
            << "{dir}"
            << "" << EACCES << denied + "To mend it, run\n\nchmod u+rwx {dir}/shut\n\nand try again.";
        // The name goes in single quotes, and its apostrophe is written as quote, backslash,
        // quote, quote, the way the shell reads one inside single quotes.
        QTest::newRow("a name the shell would read")
            << "{dir}/shut it's/new.pnvr"
            << "{dir}"
            << "" << EACCES
            << denied + "To mend it, run\n\nchmod u+rwx '{dir}/shut it'\\''s'\n\nand try again.";
        // "/" is root's, and so is the folder it lies in.
        QTest::newRow("a folder not his, in a folder not his")
            << "/penvara-nothing-here"
            << "{dir}"
            << "" << EACCES << denied + "Once you may write there, try again.";
        // shut lies outside the program folder, here data, so no command is given even though the
        // folder is his.
        QTest::newRow("his read-only folder outside his program folder")
            << "{dir}/shut/new.pnvr"
            << "{dir}/data"
            << "" << EACCES << denied + "Once you may write there, try again.";
        // A link leading from data to elsewhere is named with its target. The advice moves the
        // link aside rather than changing the file it leads to.
        QTest::newRow("a link out of his program folder, to a file of his")
            << "{dir}/data/link.pnvr"
            << "{dir}/data"
            << "" << EACCES
            << denied + "{dir}/data/link.pnvr is a link that leads out of your program folder, to "
                        "{dir}/elsewhere/money.pnvr. To put the link aside, run\n\nmv {dir}/data/link.pnvr "
                        "{dir}/data/link.pnvr.aside\n\nand try again.";
        // With ENOENT the target is marked as not there, and the same move is offered.
        QTest::newRow("a link out of his program folder, to nothing")
            << "{dir}/data/new.pnvr"
            << "{dir}/data"
            << "" << ENOENT
            << "The system says: No such file or directory. {dir}/data/new.pnvr is a link that leads out of "
               "your program folder, to {dir}/elsewhere/new.pnvr, which is not there. To put the link aside, "
               "run\n\nmv {dir}/data/new.pnvr {dir}/data/new.pnvr.aside\n\nand try again.";
        // Up from where the link l2 leads, as the system goes: not up from l2's own folder.
        QTest::newRow("a link out, through a link and up")
            << "{dir}/data/up.pnvr"
            << "{dir}/data"
            << "" << EACCES
            << denied + "{dir}/data/up.pnvr is a link that leads out of your program folder, to "
                        "{dir}/elsewhere/money.pnvr. To put the link aside, run\n\nmv {dir}/data/up.pnvr "
                        "{dir}/data/up.pnvr.aside\n\nand try again.";
        // The link on the way to the file, not the file itself, is what gets named and moved.
        QTest::newRow("a folder on the way a link out")
            << "{dir}/data/out/0.pnvr"
            << "{dir}/data"
            << "" << EACCES
            << denied +
                   "{dir}/data/out is a link that leads out of your program folder, to {dir}/elsewhere. "
                   "To put the link aside, run\n\nmv {dir}/data/out {dir}/data/out.aside\n\nand try again.";
        QTest::newRow("a folder on the way a link out to nothing")
            << "{dir}/data/gone/a/0.pnvr"
            << "{dir}/data"
            << "" << ENOENT
            << "The system says: No such file or directory. {dir}/data/gone is a link that leads out of "
               "your program folder, to {dir}/elsewhere/gone, which is not there. To put the link aside, "
               "run\n\nmv {dir}/data/gone {dir}/data/gone.aside\n\nand try again.";
        // The .aside name is taken, so -2 is appended.
        QTest::newRow("a link out, its aside name taken")
            << "{dir}/data/taken.pnvr"
            << "{dir}/data"
            << "" << EACCES
            << denied + "{dir}/data/taken.pnvr is a link that leads out of your program folder, to "
                        "{dir}/elsewhere/money.pnvr. To put the link aside, run\n\nmv {dir}/data/taken.pnvr "
                        "{dir}/data/taken.pnvr.aside-2\n\nand try again.";
        // With a full disk the link is still named, but the advice is to make room rather than to
        // move it.
        QTest::newRow("a link out, disk full")
            << "{dir}/data/link.pnvr"
            << "{dir}/data"
            << "" << ENOSPC
            << "The system says: No space left on device. {dir}/data/link.pnvr is a link that leads out of "
               "your program folder, to {dir}/elsewhere/money.pnvr. Make room on that disk and try again.";
        // Even with whole set, a file with a second name is moved aside under this name rather
        // than changed, since a change would reach the other name too.
        QTest::newRow("a file of his with two names")
            << "{dir}/data/twice.pnvr"
            << "{dir}"
            << "{dir}/data" << EACCES
            << denied + "{dir}/data/twice.pnvr has 2 names (hard links), and what is done to it is done "
                        "under every one of them. To put this name aside, run\n\nmv {dir}/data/twice.pnvr "
                        "{dir}/data/twice.pnvr.aside\n\nand try again.";
        // For ENOSPC and EROFS without a link on the way, the advice concerns the disk only.
        QTest::newRow("disk full")
            << "{dir}/data/new.pnvr"
            << "{dir}"
            << "" << ENOSPC
            << "The system says: No space left on device. Make room on that disk and try again.";
        QTest::newRow("read-only file system")
            << "{dir}/data/new.pnvr"
            << "{dir}"
            << "" << EROFS
            << "The system says: Read-only file system. Make that disk writable and try again.";
        // A missing parent folder under ENOENT asks for the folder to exist.
        QTest::newRow("folder not there") << "{dir}/gone/new.pnvr"
                                          << "{dir}"
                                          << "" << ENOENT
                                          << "The system says: No such file or directory. Once the folder it "
                                             "belongs in is there, try again.";
        // An error of 0 gets its own opening sentence with no system reason.
        QTest::newRow("no reason given")
            << "{dir}/data/new.pnvr"
            << "{dir}"
            << "" << 0 << "The system gave no reason. Once it can be written, try again.";
    }

    void whyTellsWhatMendsIt()
    {
        QFETCH(QString, path);
        QFETCH(QString, home);
        QFETCH(QString, whole);
        QFETCH(int, error);
        QFETCH(QString, said);
        const OrdinaryUser asUser;
        QVERIFY(asUser.ready());
        // The closing words are passed in and end every message; W_OK says write access is what
        // failed.
        QCOMPARE(WriteRefusal::why(error, filled(path), filled(home), QStringLiteral("try again"), W_OK,
                                   filled(whole)),
                 filled(said));
    }

    // What a start as root left in the user's program folder is his to take back, by name and
    // never through a link or a file of other names; what lies elsewhere, or in a program folder
    // not his, is not. Root himself is told to take nothing, nor to open the user's files to
    // himself.
    void anotherUsersThings_data()
    {
        // Same columns as above, without the error, which is EACCES in every call here.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("said");
        const QString denied = QStringLiteral("The system says: Permission denied. ");
        const QString nothing = denied + QStringLiteral("Once you may write there, try again.");
        // -h changes a link itself rather than what it leads to, and --from=root leaves alone
        // anything no longer root's. sudo is there because giving a file to another owner needs
        // root.
        QTest::newRow("root's file in his folder")
            << "{dir}/data/roots.pnvr"
            << "{dir}"
            << ""
            << denied + "To mend it, run\n\nsudo chown -h --from=root {user} {dir}/data/roots.pnvr\n\nand "
                        "try again.";
        // The recursive chown lists only root's entries in kept: the folder, a.pnvr and deeper.
        // The link, the second name twice.pnvr and the user's his.pnvr are left out.
        QTest::newRow("root's folder, with all in it")
            << "{dir}/data/kept/new.pnvr"
            << "{dir}"
            << "{dir}/data/kept"
            << denied + "To mend it, run\n\nsudo chown -h --from=root {user} {dir}/data/kept "
                        "{dir}/data/kept/a.pnvr "
                        "{dir}/data/kept/deeper\n\nand try again.";
        // Root's file with a second name is moved aside, not taken back.
        QTest::newRow("root's file with two names")
            << "{dir}/data/kept/twice.pnvr"
            << "{dir}"
            << "{dir}/data/kept"
            << denied +
                   "{dir}/data/kept/twice.pnvr has 2 names (hard links), and what is done to it is done "
                   "under every one of them. To put this name aside, run\n\nmv {dir}/data/kept/twice.pnvr "
                   "{dir}/data/kept/twice.pnvr.aside\n\nand try again.";
        // With the program folder at elsewhere, data/roots.pnvr lies outside it, so nothing is
        // offered.
        QTest::newRow("root's file outside his program folder") << "{dir}/data/roots.pnvr"
                                                                << "{dir}/elsewhere"
                                                                << "" << nothing;
        // rootshome is root's own program folder, so even inside it there is nothing to take.
        QTest::newRow("root's file in a program folder of root's") << "{dir}/rootshome/roots.pnvr"
                                                                   << "{dir}/rootshome"
                                                                   << "" << nothing;
    }

    void anotherUsersThings()
    {
        QFETCH(QString, path);
        QFETCH(QString, home);
        QFETCH(QString, whole);
        QFETCH(QString, said);
        // Needs a root start; the next line skips with the text missing returns whenever that text
        // is not empty.
        if (!OrdinaryUser::standsIn()) QSKIP("only root can make a file of another user's here");
        if (const QString why = OrdinaryUser::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        // Root's: a file and a folder in his, with a file, a folder, a link to a file of root's
        // elsewhere and another name of one in it; and a program folder.
        QDir dir(m_dir);
        // Made before any OrdinaryUser is in scope, so these belong to root.
        for (const char *folder : {"data/kept/deeper", "rootshome"})
            QVERIFY(makeFolders(dir.filePath(QLatin1String(folder))));
        for (const char *file : {"data/roots.pnvr", "data/kept/a.pnvr", "rootshome/roots.pnvr", "roots.txt"})
            QVERIFY(put(dir.filePath(QLatin1String(file)), 0644));
        // kept/link leads to root's roots.txt, and twice.pnvr becomes a second name of that same
        // file.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("roots.txt")),
                            dir.filePath(QStringLiteral("data/kept/link"))));
        QVERIFY(::link(QFile::encodeName(dir.filePath(QStringLiteral("roots.txt"))).constData(),
                       QFile::encodeName(dir.filePath(QStringLiteral("data/kept/twice.pnvr"))).constData()) ==
                0);
        QVERIFY(put(dir.filePath(QStringLiteral("data/kept/deeper/his.pnvr")), 0644));
        QVERIFY(OrdinaryUser::own({dir.filePath(QStringLiteral("data/kept/deeper/his.pnvr"))}));
        {
            // The user's view is checked inside this block; asUser ends before root is asked.
            const OrdinaryUser asUser;
            QVERIFY(asUser.ready());
            QCOMPARE(WriteRefusal::why(EACCES, filled(path), filled(home), QStringLiteral("try again"), W_OK,
                                       filled(whole)),
                     filled(said));
        }
        // Asked as root, the message must offer no command and must end with the plain closing
        // sentence.
        const QString toRoot = WriteRefusal::why(EACCES, filled(path), filled(home),
                                                 QStringLiteral("try again"), W_OK, filled(whole));
        QVERIFY2(!toRoot.contains(QLatin1String("run\n")) &&
                     toRoot.endsWith(QLatin1String("Once you may write there, try again.")),
                 qPrintable(toRoot));
    }
};

// Runs without a GUI application; the moc include supplies the Q_OBJECT code for a class defined
// in a .cpp file.
QTEST_GUILESS_MAIN(TestWriteRefusal)
#include "test_write_refusal.moc"
