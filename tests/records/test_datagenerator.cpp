/*
 * Checks the sample-data generator in two ways. First it fills a List in process and checks its
 * layout and totals. Then it runs the penvara-gen tool as a child process and reads back what the
 * tool wrote or printed. The in-process DataGenerator::fill serves as the expected content, so a
 * file written by the tool must match it cell for cell. Each tool test starts in a fresh test home
 * and sets up files, links, locks or permissions there. It then runs the binary from
 * PENVARA_BINARY_DIR and checks the exit code, standard error and what is left on disk.
 */
#include "grid/List.h"
#include "lock/ProgramLock.h"
#include "records/AmountText.h"
#include "records/DataGenerator.h"
#include "support/EverydayLinks.h"
#include "support/StandInUser.h"
#include "support/TestHome.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Turns an amount cell into whole cents so that sums compare exactly. For example, "12.5" gives
// 1250, and "-279.84" gives -27984 once llround removes the double's error; an empty cell counts
// as 0. Text that does not parse returns 2^60, far above any real total, so a bad cell makes the
// later sum comparisons fail instead of quietly adding nothing.
qint64 cents(const QString &amount)
{
    bool ok = false;
    const double value = amount.isEmpty() ? 0.0 : amount.toDouble(&ok);
    if (!amount.isEmpty() && !ok) return qint64(1) << 60; // shows up in any sum
    return qint64(std::llround(value * 100.0));
}

// Builds the arguments for a ten-transaction run into out. --replace is put first when asked, so
// (path, true) yields --replace --transactions 10 path.
QStringList generatorArguments(const QString &out, bool replace = false)
{
    QStringList arguments = {QStringLiteral("--transactions"), QStringLiteral("10"), out};
    if (replace) arguments.prepend(QStringLiteral("--replace"));
    return arguments;
}
} // namespace

class TestDataGenerator : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a double with the exact text amountText must give: no thousands separators
    // and no trailing zeros. Negative zero loses its sign, and 0.1 + 0.2, which is not exactly 0.3
    // as a double, still reads "0.3".
    void amountText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 12.5 << "12.5";
        QTest::newRow("whole") << 100.0 << "100";
        QTest::newRow("float noise") << 0.1 + 0.2 << "0.3";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("no grouping") << 1234567.89 << "1234567.89";
        QTest::newRow("negative") << -279.84 << "-279.84";
    }
    void amountText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(DataGenerator::amountText(value), text);
    }

    // Generates 500 rows, with 7 as fill's third argument. It checks the fixed layout first, then
    // walks the transaction log once while keeping running figures in cents.
    void totalsAgree()
    {
        List grid;
        DataGenerator::fill(grid, 500, 7);
        // The grid keeps 14 columns. Rows 1 to 7 of column 1 hold the setting labels, and their
        // values sit beside them in column 2.
        QCOMPARE(grid.ColumnCount, 14);
        QCOMPARE(grid.ListCount, 500);
        const QStringList settings = {"Password:", "Total Balance:", "Total Income:", "Total Expense:",
                                      "Version:",  "Font Name:",     "Font Size:"};
        for (int r = 1; r <= 7; ++r)
            QCOMPARE(grid.GetItem(r, 1), settings.at(r - 1));
        QCOMPARE(grid.GetColumnHeader(13), QStringLiteral("Balance"));
        QCOMPARE(grid.GetWidthColumn(1), 100);
        QCOMPARE(grid.GetWidthColumn(14), 60);

        // perName sums the amounts logged under each name. After row r, income and expense hold
        // the sums of rows 1 to r.
        QHash<QString, qint64> perName;
        qint64 income = 0;
        qint64 expense = 0;
        QDate previous;
        for (int r = 1; r <= 500; ++r) {
            // Dates read as the program reads its own under the same locale.
            const QDate date = AmountText::toDate(grid.GetItem(r, 9));
            QVERIFY2(date.isValid(), qPrintable(grid.GetItem(r, 9)));
            // Dates never go backwards from one row to the next, though equal dates are allowed.
            QVERIFY(!previous.isValid() || previous <= date);
            previous = date;
            const qint64 in = cents(grid.GetItem(r, 11));
            const qint64 out = cents(grid.GetItem(r, 12));
            // Each log row carries exactly one of income (column 11) or expense (column 12); a row
            // with both or with neither fails here.
            QVERIFY((in == 0) != (out == 0));
            income += in;
            expense += out;
            // in + out is the row's single amount, because one side is 0. It is compared below
            // with the current value of the entry bearing that name.
            perName[grid.GetItem(r, 10)] += in + out;
            // Column 13 is the running balance. For example, income 100 followed by expense 30
            // must show 10000 and then 7000 cents.
            QCOMPARE(cents(grid.GetItem(r, 13)), income - expense);
        }
        // Column 2 of rows 2 to 4 holds Total Balance, Total Income and Total Expense, in the
        // order of the labels above.
        QCOMPARE(cents(grid.GetItem(2, 2)), income - expense);
        QCOMPARE(cents(grid.GetItem(3, 2)), income);
        QCOMPARE(cents(grid.GetItem(4, 2)), expense);
        // Incomes keep their name in column 3 and current value in column 5; expenses use columns
        // 6 and 8. Each entry's value must equal what the log booked under its name.
        for (int r = 1; r <= DataGenerator::Incomes; ++r)
            QCOMPARE(cents(grid.GetItem(r, 5)), perName.value(grid.GetItem(r, 3)));
        for (int r = 1; r <= DataGenerator::Expenses; ++r)
            QCOMPARE(cents(grid.GetItem(r, 8)), perName.value(grid.GetItem(r, 6)));
        // fill writes its cells without recording any undo step.
        QCOMPARE(grid.UndoLogCount(), 0);
    }

    // The rows vary three things: encryption, a target whose folders do not exist yet, and an
    // existing file that --replace must overwrite.
    void toolWritesALoadableFile_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("target"); // below the test's folder
        QTest::addColumn<bool>("replace");   // over a file of the user's, with --replace
        QTest::newRow("enciphered") << false << QStringLiteral("/gen.pnvr") << false;
        QTest::newRow("plain") << true << QStringLiteral("/gen.pnvr") << false;
        QTest::newRow("program folder not started in yet")
            << false << QStringLiteral("/System/Vok/0.pnvr") << false;
        QTest::newRow("over a file, replaced on purpose") << false << QStringLiteral("/gen.pnvr") << true;
    }
    void toolWritesALoadableFile()
    {
        QFETCH(bool, plain);
        QFETCH(QString, target);
        QFETCH(bool, replace);
        // target starts with a slash, so it is appended directly to the fresh home's path.
        const QString out = testhome::fresh() + target;
        // For the replace row, the user's file is in place before the tool runs, so success proves
        // the overwrite.
        if (replace) {
            QFile file(out);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("the user's own data\n") > 0);
        }
        QStringList arguments = {QStringLiteral("--transactions"), QStringLiteral("300"), out};
        if (plain) arguments.prepend(QStringLiteral("--plain"));
        if (replace) arguments.prepend(QStringLiteral("--replace"));
        // execute waits for the tool and returns its exit code; 0 means the file was written.
        QCOMPARE(QProcess::execute(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"), arguments), 0);
        List loaded;
        QCOMPARE(loaded.OpenFile(out), ListLoadResult::Loaded);
        // Without --plain the tool enciphers the file, and loading reports this through
        // iIsEncrypted.
        QCOMPARE(loaded.iIsEncrypted, !plain);
        List expected;
        // fill given only a count must reproduce exactly the rows the tool wrote, compared over
        // all 14 columns.
        DataGenerator::fill(expected, 300);
        QCOMPARE(loaded.ListCount, expected.ListCount);
        for (int r = 1; r <= expected.ListCount; ++r)
            for (int c = 1; c <= 14; ++c)
                QCOMPARE(loaded.GetItem(r, c), expected.GetItem(r, c));
    }

    // A data file that is a link, as users make them, is written where the link leads, under the
    // lock that Penvara takes there.
    void toolWritesThroughTheLinksUsersMake_data() { everydaylinks::addRows(); }
    // Each row names a link made under the home and the real file it leads to. The real file holds
    // the user's bytes before the run, so loading it afterwards shows the tool wrote through the
    // link.
    void toolWritesThroughTheLinksUsersMake()
    {
        QFETCH(QString, link);
        QFETCH(QString, real);
        const QString home = testhome::fresh();
        const QString out = home + QStringLiteral("/System/Vok/0.pnvr");
        QVERIFY(everydaylinks::make(home, link));
        QFile file(home + real);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("the user's own data\n") > 0);
        file.close();

        QCOMPARE(QProcess::execute(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"),
                                   generatorArguments(out, true)),
                 0);
        // The link at OUT is still a link; the data landed in the file it points to.
        QVERIFY(QFileInfo(out).isSymLink());
        List loaded;
        QCOMPARE(loaded.OpenFile(home + real), ListLoadResult::Loaded);
        List expected;
        DataGenerator::fill(expected, 10);
        QCOMPARE(loaded.ListCount, expected.ListCount);
        // The data folder holds only what besideData expects, so no extra or temporary file is
        // left beside the data.
        QCOMPARE(
            QDir(home + QStringLiteral("/System/Vok")).entryList(QDir::Files | QDir::Hidden | QDir::System),
            everydaylinks::besideData(real));
        // While Penvara runs on it, its lock beside the file keeps the generator out.
        ProgramLock running(home);
        // The lock Penvara holds lies beside the real file, with links resolved. While it is held,
        // the same run that succeeded above exits 1.
        QCOMPARE(running.take(), ProgramLock::Result::Taken);
        QCOMPARE(running.heldFile(), everydaylinks::really(home + real + QStringLiteral(".lock")));
        QCOMPARE(QProcess::execute(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"),
                                   generatorArguments(out, true)),
                 1);
    }

    // Where a folder of the output cannot be made, the user learns which one and why, and no
    // file is written.
    void toolNamesTheFolderItCannotMake_data()
    {
        QTest::addColumn<QString>("blocker"); // a file put there first; empty: none
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("culprit");
        QTest::addColumn<QString>("reason");
        // This is 300 characters in a single path component; the row expects the system's
        // ENAMETOOLONG text as the reason.
        const QString tooLong(300, QLatin1Char('n'));
        // culprit is the folder that cannot be made, which is not always the target's own parent.
        // Here a file at /System stops the run before /System/Vok is tried.
        QTest::newRow("a file above the data file's folder")
            << QStringLiteral("/System") << QStringLiteral("/System/Vok/0.pnvr") << QStringLiteral("/System")
            << QStringLiteral("a file stands there, not a folder");
        QTest::newRow("a file in the data file's folder's place")
            << QStringLiteral("/System/Vok") << QStringLiteral("/System/Vok/0.pnvr")
            << QStringLiteral("/System/Vok") << QStringLiteral("a file stands there, not a folder");
        QTest::newRow("a name the system refuses")
            << QString() << QStringLiteral("/System/") + tooLong + QStringLiteral("/0.pnvr")
            << QStringLiteral("/System/") + tooLong << qt_error_string(ENAMETOOLONG);
    }
    void toolNamesTheFolderItCannotMake()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, target);
        QFETCH(QString, culprit);
        QFETCH(QString, reason);
        const QString home = testhome::fresh();
        // The blocker is an empty file. Its parent folders are made first, so only that file
        // stands in the way.
        if (!blocker.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(home + blocker).path()));
            QFile file(home + blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The tool is started by hand rather than with execute so that its standard error can be
        // read afterwards; 30 seconds bounds a run that hangs.
        QProcess gen;
        gen.start(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"),
                  {QStringLiteral("--transactions"), QStringLiteral("10"), home + target});
        QVERIFY(gen.waitForFinished(30000));
        QCOMPARE(gen.exitCode(), 1);
        const QString told = QString::fromLocal8Bit(gen.readAllStandardError());
        // The expected line is the stopNamed form of the culprit, then " for ", the full target,
        // ": " and the reason, ending in a newline.
        QVERIFY2(told.contains(testhome::stopNamed(home + culprit) + QStringLiteral(" for ") + home + target +
                               QStringLiteral(": ") + reason + QLatin1Char('\n')),
                 qPrintable(told));
        QVERIFY(!QFileInfo::exists(home + target));
    }

    // Whatever stands at OUT stays as it is unless the user asks for it to be replaced, and a
    // data file that a running copy works on stays whatever he asks: he learns which and why.
    void toolLeavesWhatIsThere_data()
    {
        QTest::addColumn<QString>("there"); // "file", "folder" or "link" (to nothing)
        QTest::addColumn<bool>("held");     // a running copy holds the program folder's lock
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("told"); // %1: OUT
        // %1 is filled with OUT later, by told.arg(out).
        const QString exists = QStringLiteral(
            "%1 already exists and was left as it is. To replace it on purpose, add --replace.\n");
        const QString running = QStringLiteral("%1 was left as it is. ") + ProgramLock::runningText();
        QTest::newRow("a file") << "file" << false << false << exists;
        QTest::newRow("a folder") << "folder" << false << false << exists;
        QTest::newRow("a link to nothing") << "link" << false << false << exists;
        // With --replace over a folder, the tool does attempt the write and reports the system's
        // EISDIR text.
        QTest::newRow("a folder, to be replaced")
            << "folder" << false << true
            << QStringLiteral("could not write %1: ") + qt_error_string(EISDIR) + '\n';
        // A held lock wins over --replace: both held rows expect the same running message.
        QTest::newRow("a held file") << "file" << true << false << running;
        QTest::newRow("a held file, to be replaced") << "file" << true << true << running;
    }
    void toolLeavesWhatIsThere()
    {
        QFETCH(QString, there);
        QFETCH(bool, held);
        QFETCH(bool, replace);
        QFETCH(QString, told);
        const QString home = testhome::fresh();
        const QString out = home + QStringLiteral("/System/Vok/0.pnvr");
        const QString elsewhere = home + QStringLiteral("/elsewhere.pnvr");
        const QByteArray bytes = "the user's own data\n";
        // The data folder is made first, so each branch puts exactly one thing at OUT.
        QVERIFY(QDir().mkpath(QFileInfo(out).path()));
        if (there == QLatin1String("file")) {
            QFile file(out);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        } else if (there == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(out + QStringLiteral("/kept")));
        } else {
            // This link points to elsewhere, which does not exist, so it leads nowhere.
            QVERIFY(QFile::link(elsewhere, out));
        }
        // The lock object exists in every row but is taken only when held is true.
        ProgramLock running(home);
        if (held) QCOMPARE(running.take(), ProgramLock::Result::Taken);

        QProcess gen;
        gen.start(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"), generatorArguments(out, replace));
        QVERIFY(gen.waitForFinished(30000));
        QCOMPARE(gen.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(gen.readAllStandardError());
        // Every message from the tool starts with its name and a colon.
        QVERIFY2(said.contains(QStringLiteral("penvara-gen: ") + told.arg(out)), qPrintable(said));

        // Each branch checks that OUT is as it was: the same bytes, the folder holding only kept,
        // or the link still aiming at elsewhere. The final check shows no file was created through
        // the dangling link.
        const QFileInfo after(out);
        if (there == QLatin1String("file")) {
            QFile file(out);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        } else if (there == QLatin1String("folder")) {
            QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"kept"});
        } else {
            QCOMPARE(after.symLinkTarget(), elsewhere);
            QVERIFY(!QFileInfo::exists(elsewhere));
        }
    }

    // Into a folder that it may not write, or through one that it may not search, the user learns
    // which file, the system's reason and the folder where the system stops.
    void toolSaysWhyItCannotWrite_data()
    {
        QTest::addColumn<QString>("out");    // below the test folder
        QTest::addColumn<QString>("link");   // what OUT says, where it is a link
        QTest::addColumn<QString>("closed"); // the folder that stops it, named in the command
        // In the first row OUT lies in shut, which nobody may write. In the second, OUT is a link
        // whose relative target passes through open/locked, which cannot be searched, so resolving
        // it fails.
        QTest::newRow("a folder he may not write") << "shut/0.pnvr" << QString() << QString();
        QTest::newRow("a link up from a folder he may not search") << "open/0.pnvr"
                                                                   << "locked/../real.pnvr"
                                                                   << "open/locked";
    }
    void toolSaysWhyItCannotWrite()
    {
        QFETCH(QString, out);
        QFETCH(QString, link);
        QFETCH(QString, closed);
        // The test is skipped when OrdinaryUser reports something missing, and the skip message
        // says what.
        if (const QString missing = OrdinaryUser::missing(); !missing.isEmpty()) QSKIP(qPrintable(missing));
        const QString base = openTemporaryBase();
        if (base.isEmpty()) QSKIP("no temporary folder that the stand-in user can reach");
        QTemporaryDir scratch(base + QStringLiteral("/penvara-gen-XXXXXX"));
        QVERIFY(scratch.isValid());
        // This is read and search for owner, group and others, i.e. mode 0555; adding WriteOwner
        // makes 0755.
        const auto open = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        const QString shut = scratch.filePath(QStringLiteral("shut"));
        QVERIFY(QDir().mkdir(shut) && QDir().mkpath(scratch.filePath(QStringLiteral("open/locked"))));
        // scratch gets 0755 and shut gets 0555, so no ordinary user may create anything in shut.
        QVERIFY(QFile::setPermissions(scratch.path(), open | QFileDevice::WriteOwner));
        QVERIFY(QFile::setPermissions(shut, open));
        // open and open/locked are handed to OrdinaryUser first. locked then drops to 0600, which
        // allows read and write but no search, so any path through it fails with EACCES.
        QVERIFY(OrdinaryUser::own(
            {scratch.filePath(QStringLiteral("open")), scratch.filePath(QStringLiteral("open/locked"))}));
        QVERIFY(QFile::setPermissions(scratch.filePath(QStringLiteral("open/locked")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QString path = scratch.filePath(out);
        // The relative target is stored as given, so resolving the link at OUT goes through
        // open/locked.
        if (!link.isEmpty()) QVERIFY(QFile::link(link, path));

        QProcess gen;
        if (OrdinaryUser::standsIn()) {
            const uid_t uid = OrdinaryUser::uid();
            const gid_t gid = OrdinaryUser::gid();
            // This runs in the child before exec. The group is set before the user, because after
            // setuid the process may no longer change its group. If either call fails, the child
            // exits with 127 without ever running the tool.
            gen.setChildProcessModifier([uid, gid] {
                if (::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(127);
            });
        }
        gen.start(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"), generatorArguments(path));
        // If the dropped user cannot start the binary in the build folder, the test skips rather
        // than fails.
        if (!gen.waitForStarted(30000))
            QSKIP("the stand-in user cannot reach the generator in the build folder");
        QVERIFY(gen.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(gen.readAllStandardError());
        QCOMPARE(gen.exitCode(), 1);
        // The tool names the file it could not write and gives the system's EACCES text.
        QVERIFY2(said.contains(QStringLiteral("penvara-gen: could not write ") + path + QStringLiteral(": ") +
                               qt_error_string(EACCES) + QLatin1Char('\n')),
                 qPrintable(said));
        // For the link row, the tool also prints a chmod u+rwx line between blank lines, naming
        // the canonical path of the folder that blocks.
        if (!closed.isEmpty())
            QVERIFY2(said.contains(QStringLiteral("\n\nchmod u+rwx ") +
                                   QFileInfo(scratch.filePath(closed)).canonicalFilePath() +
                                   QStringLiteral("\n\n")),
                     qPrintable(said));
        // Nothing was created in shut or at the link's target.
        QVERIFY(QDir(shut).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        QVERIFY(!QFileInfo::exists(scratch.filePath(QStringLiteral("open/real.pnvr"))));
    }

    // A data file that is a link out of the program folder to a file of root's is named as such,
    // and the one command given puts the link aside: root's file keeps its bytes and mode.
    void toolPutsALinkOutAside()
    {
        // The test needs root, as reported by OrdinaryUser::standsIn; the tool itself then runs as
        // the ordinary user.
        if (!OrdinaryUser::standsIn()) QSKIP("only root can make the file of another user's a link leads to");
        if (const QString why = UsersHome::missing(); !why.isEmpty()) QSKIP(qPrintable(why));
        const UsersHome home;
        QVERIFY(home.ready());
        // The temporary folder is opened to 0755 so the ordinary user can reach the path, while
        // shadow itself stays owned by root with mode 0600.
        QTemporaryDir roots(openTemporaryBase() + QStringLiteral("/penvara-roots-XXXXXX"));
        QVERIFY(roots.isValid() && ::chmod(QFile::encodeName(roots.path()).constData(), 0755) == 0);
        const QString shadow = roots.filePath(QStringLiteral("shadow"));
        QFile file(shadow);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("root:*:19000::::::\n") > 0);
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QString out = home.path() + QStringLiteral("/System/Vok/0.pnvr");
        QVERIFY(QDir().mkpath(QFileInfo(out).path()));
        // giveAll hands the home to the ordinary user. lchown then gives that user the link
        // itself, not the file it points at.
        QVERIFY(home.giveAll());
        QVERIFY(QFile::link(shadow, out));
        QVERIFY(::lchown(QFile::encodeName(out).constData(), uid_t(OrdinaryUser::uid()),
                         gid_t(OrdinaryUser::gid())) == 0);

        QProcess gen;
        const uid_t uid = OrdinaryUser::uid();
        const gid_t gid = OrdinaryUser::gid();
        gen.setChildProcessModifier([uid, gid] {
            if (::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(127);
        });
        // --replace is passed, yet the tool must still refuse and exit 1.
        gen.start(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"), generatorArguments(out, true));
        if (!gen.waitForStarted(30000))
            QSKIP("the stand-in user cannot reach the generator in the build folder");
        QVERIFY(gen.waitForFinished(30000));
        QCOMPARE(gen.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(gen.readAllStandardError());
        // The message names both ends of the link and the mv command that moves the link to
        // OUT.aside.
        QVERIFY2(said.contains(out + QStringLiteral(" is a link that leads out of your program folder, to ") +
                               shadow + QStringLiteral(". To put the link aside, run\n\nmv ") + out +
                               QLatin1Char(' ') + out +
                               QStringLiteral(".aside\n\nand run penvara-gen again.")),
                 qPrintable(said));
        // The file is read back as root: its bytes, owner 0 and permission bits 0600 must be
        // unchanged. & 07777 strips the file-type bits from st_mode.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("root:*:19000::::::\n"));
        struct stat status;
        QVERIFY(::stat(QFile::encodeName(shadow).constData(), &status) == 0);
        QCOMPARE(status.st_uid, uid_t(0));
        QCOMPARE(status.st_mode & 07777, mode_t(0600));
    }
};

// Runs the tests without a GUI. The moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestDataGenerator)
#include "test_datagenerator.moc"
