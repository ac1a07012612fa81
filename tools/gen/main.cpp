#include "lock/ProgramLock.h"
#include "platform/FileOwner.h"
#include "platform/FolderPath.h"
#include "platform/SafeFile.h"
#include "platform/WriteRefusal.h"
#include "records/DataGenerator.h"
#include "shell/RootStart.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {
int fail(const QString &text)
{
    std::fprintf(stderr, "penvara-gen: %s\n", qPrintable(text));
    return 1;
}

int unwritten(const QString &out, const QString &reason)
{
    return fail(QStringLiteral("could not write ") + out +
                (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
}

// The system's reason, then what the user may do about it, judged as Penvara judges it in the
// program folder OUT lies in: that of a System/Vok/0.pnvr, else OUT's own folder.
int refused(const QString &out, int error)
{
    unwritten(out, qt_error_string(error));
    QString home = QFileInfo(out).absolutePath();
    if (home.endsWith(QLatin1String("/System/Vok"))) home.chop(11);
    std::fprintf(stderr, "%s\n",
                 qPrintable(WriteRefusal::advice(error, out, home, QStringLiteral("run penvara-gen again"))));
    return 1;
}
} // namespace

// penvara-gen --transactions N [--plain] [--seed S] [--replace] OUT
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("penvara-gen"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes a generated Penvara data file to OUT, enciphered as Penvara writes it.\n"
        "Penvara reads its data from System/Vok/0.pnvr below its program folder: $PENVARA_HOME\n"
        "when set, else the folder of the executable (for ./run.sh: build/System/Vok/0.pnvr,\n"
        "your own data). To try Penvara with a lot of data, write into a program folder of its own:\n"
        "  build/penvara-gen --transactions 100000 /tmp/penvara-try/System/Vok/0.pnvr\n"
        "  PENVARA_HOME=/tmp/penvara-try ./run.sh\n"
        "Whatever is at OUT already is left as it is unless --replace is given, and a data file\n"
        "that a running Penvara works on is never replaced.\n"
        "A generated file has no password: press Open with the password box empty."));
    parser.addHelpOption();
    const QCommandLineOption transactions(QStringLiteral("transactions"),
                                          QStringLiteral("Number of transactions in the log."),
                                          QStringLiteral("N"));
    const QCommandLineOption plain(QStringLiteral("plain"),
                                   QStringLiteral("Write the plain form, not enciphered."));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the generator (default 1)."), QStringLiteral("S"),
                                  QStringLiteral("1"));
    const QCommandLineOption replace(
        QStringLiteral("replace"),
        QStringLiteral("Replace the file at OUT, if there is one (never while Penvara runs on it)."));
    parser.addOptions({transactions, plain, seed, replace});
    parser.addPositionalArgument(QStringLiteral("OUT"),
                                 QStringLiteral("The data file to write, with the folders it needs."));
    parser.process(app);

    bool countOk = false;
    const int count = parser.value(transactions).toInt(&countOk);
    bool seedOk = false;
    const uint seedValue = parser.value(seed).toUInt(&seedOk);
    if (!parser.isSet(transactions) || !countOk || count < 0 || !seedOk ||
        parser.positionalArguments().size() != 1) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    // One path, absolute and clean, for the judging as root and for every use after it: a ".."
    // after a link would otherwise be taken from the link's folder by the one and from where the
    // link leads by the other.
    const QString out =
        QDir::cleanPath(QDir::current().absoluteFilePath(parser.positionalArguments().first()));
    // As root, before anything is made, opened or locked: a folder in a user's hands is written as
    // him, so that his file stays his and a link of his leads only where he may go.
    std::optional<FolderPath::Stop> stop;
    if (const QString refused = RootStart::takeDataFileUser(out, stop); !refused.isEmpty())
        return fail(refused);
    // The data file's place in a program folder that Penvara has not started in yet.
    if (!stop) stop = FolderPath::make(QFileInfo(out).absolutePath());
    if (stop) {
        // A folder on the way that he may not enter, there or not: whose it is, and what gives
        // it to him.
        const bool denied = stop->error == EACCES || stop->error == EPERM;
        std::fprintf(stderr, "penvara-gen: could not %s the folder %s for %s: %s\n",
                     denied ? "reach or make" : "make", qPrintable(stop->folder), qPrintable(out),
                     qPrintable(stop->reason));
        // Judged as Penvara judges its program folder: here the nearest folder of his on the way,
        // where there is one.
        if (denied)
            std::fprintf(stderr, "%s\n",
                         qPrintable(WriteRefusal::advice(
                             stop->error, stop->folder, stop->own.isEmpty() ? QStringLiteral("/") : stop->own,
                             QStringLiteral("run penvara-gen again"))));
        return 1;
    }
    // The lock is made where the file is written: a folder that refuses the one refuses the
    // other, and only the system's word on the folder says why.
    int walked = 0;
    const QString folder = SafeFile::replacedFile(out, &walked).absolutePath();
    if (walked) return refused(out, walked);
    if (const int error = FileOwner::refusal(folder, W_OK | X_OK)) return refused(out, error);
    // Held for the whole write, so that no copy of Penvara starts on the file meanwhile. A lock
    // whose holder cannot be seen counts as held.
    ProgramLock lock = ProgramLock::ofDataFile(out);
    switch (lock.take()) {
    case ProgramLock::Result::Taken:
        break;
    case ProgramLock::Result::HeldElsewhere:
    case ProgramLock::Result::LeftToItsCopy:
        return fail(out + QStringLiteral(" was left as it is. ") + ProgramLock::runningText() +
                    QStringLiteral(" End the copy of Penvara that works on this data file first."));
    case ProgramLock::Result::Unavailable:
        return unwritten(out,
                         QStringLiteral("no lock can be made beside it (something else may stand in the "
                                        "lock's place, or the disk may be full), and without one Penvara "
                                        "could start on it meanwhile."));
    }
    const QFileInfo there(out);
    if (!parser.isSet(replace) && (there.exists() || there.isSymLink()))
        return fail(out + QStringLiteral(" already exists and was left as it is. To replace it on purpose, "
                                         "add --replace."));
    int error = 0;
    if (!DataGenerator::write(out, count, parser.isSet(plain), seedValue, &error))
        return error ? refused(out, error) : unwritten(out, QString());
    return 0;
}
