#include "platform/FolderPath.h"
#include "records/DataGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

// penvara-gen --transactions N [--plain] OUT
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("penvara-gen"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes a generated Penvara data file to OUT, enciphered as Penvara writes it.\n"
        "Penvara reads its data from System/Vok/0.pnvr below its program folder: $PENVARA_HOME\n"
        "when set, else the folder of the executable (for ./run.sh: build/System/Vok/0.pnvr).\n"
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
    parser.addOptions({transactions, plain, seed});
    parser.addPositionalArgument(
        QStringLiteral("OUT"),
        QStringLiteral("The data file to write, with the folders it needs; an existing one is replaced."));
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
    const QString out = parser.positionalArguments().first();
    // The data file's place in a program folder that Penvara has not started in yet.
    if (const auto stop = FolderPath::make(QFileInfo(out).absolutePath())) {
        std::fprintf(stderr, "penvara-gen: could not make the folder %s for %s: %s\n",
                     qPrintable(stop->folder), qPrintable(out), qPrintable(stop->reason));
        return 1;
    }
    if (!DataGenerator::write(out, count, parser.isSet(plain), seedValue)) {
        std::fprintf(stderr, "penvara-gen: could not write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
