#include "app/PenvaraProgram.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramLock.h"
#include "shell/SpreadsheetProbe.h"
#include "support/DataFileMaker.h"
#include "support/RecordingPrompter.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QTimer>
#include <QtTest>

namespace dfm = datafilemaker;

namespace {
// Every file and folder below `folder`: its path, with its size, time and content for a file.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString entry = info.filePath();
        if (info.isFile()) {
            QFile file(info.filePath());
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            entry += QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ') +
                     info.lastModified().toString(Qt::ISODateWithMs) + QLatin1Char(' ') +
                     QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        }
        entries << entry;
    }
    entries.sort();
    return entries;
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

class TestPenvaraProgram : public QObject
{
    Q_OBJECT

private slots:
    // A second start on a program folder where a copy runs says so and ends: it removes none of
    // the running copy's files (its save's temporary file, the workbook the spreadsheet
    // application reads) and reads, makes and writes nothing.
    void secondStartTouchesNothing()
    {
        const QString home = testhome::fresh();
        SpreadsheetProbe::setCheck([] { return false; });
        for (const char *folder : {"System/Temp", "System/Vok/Reports", "System/Vok/Backups", "System/UVEN"})
            QVERIFY(QDir(home).mkpath(QLatin1String(folder)));
        QVERIFY(dfm::write(ProgramFolder::dataFile(), dfm::passwordHash(QStringLiteral("pw")),
                           QStringLiteral("10")));
        put(home + QStringLiteral("/System/Vok/.0.pnvr.penvara-save-aB3dE9"), "being saved");
        put(home + QStringLiteral("/System/Temp/Penvara Report Xy12Zq.xlsx"), "being read");
        put(home + QStringLiteral("/System/Temp/1000.tmp"), "scratch");

        ProgramLock running(home);
        QCOMPARE(running.take(), ProgramLock::Result::Taken);
        const QStringList before = snapshot(home);

        RecordingPrompter prompter;
        // A start that went on would wait in the event loop for the password: this ends it.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        const int code = PenvaraProgram::run(&prompter);
        guard.stop();

        QCOMPARE(code, 1);
        QCOMPARE(prompter.texts(), QStringList(QStringLiteral("Penvara is already running.")));
        QCOMPARE(prompter.last().icon, Prompter::Icon::Information);
        QVERIFY(prompter.last().title.isEmpty()); // the program title
        QCOMPARE(snapshot(home), before);
        QVERIFY(running.held());
        SpreadsheetProbe::setCheck({});
    }
};

QTEST_MAIN(TestPenvaraProgram)
#include "test_penvara_program.moc"
