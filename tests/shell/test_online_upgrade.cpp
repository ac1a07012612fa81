/*
 * Runs the whole online upgrade against a loopback HTTP server. Each test starts from a fresh home
 * that holds a help file in use, installs the test key, and serves every file in the release list
 * next to its signature. Tests then break single routes to show where each kind of failure leads.
 * A successful download places the files and starts a stub updater, which leaves a record of its
 * working folder and arguments. A failure leaves the program folder as it was, and endProgram
 * fires in every case, which is what the tests wait on.
 */
#include "shell/UpgradeStaging.h"
#include "shell/ui/UpgradeDownload.h"
#include "shell/ui/WebDownload.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingPrompter.h"
#include "support/TestHome.h"
#include "support/TestSigningKey.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stub updater, padded to the updater's minimum size; an ELF file runs with bytes after it.
QByteArray updaterBytes()
{
    // The stub's path is given to the build as PENVARA_UPDATER_STUB.
    QByteArray bytes = readFile(QStringLiteral(PENVARA_UPDATER_STUB));
    // For example, a 30000-byte stub gets 15017 zero bytes, which makes 45017.
    if (bytes.size() < 45000) bytes.append(QByteArray(45000 - bytes.size() + 17, '\0'));
    return bytes;
}

const QString upgradePath = QStringLiteral("/penvara/upgrade/");
} // namespace

class TestOnlineUpgrade : public QObject
{
    Q_OBJECT

private:
    // Fresh home folder for each test, set in init.
    QString m_home;
    // Made with this test object as parent, but deleted in cleanup, so routes changed by one test
    // never reach the next.
    LoopbackHttpServer *m_server = nullptr;
    // One payload per release file, in the order of UpgradeStaging::files().
    QList<QByteArray> m_payloads;

    // Serves every file and its .sig under the upgrade path, each signed over the file's name and
    // bytes. Calling it again puts back any route a test has broken.
    void serveAll()
    {
        const auto &files = UpgradeStaging::files();
        for (int i = 0; i < files.size(); ++i) {
            m_server->serve(upgradePath + files.at(i).sourceName, m_payloads.at(i));
            m_server->serve(upgradePath + files.at(i).sourceName + QStringLiteral(".sig"),
                            testkey::signFile(files.at(i).sourceName, m_payloads.at(i)));
        }
    }

    std::unique_ptr<UpgradeDownload> makeDownload()
    {
        // Points the download at the loopback server's upgrade path.
        auto download = std::make_unique<UpgradeDownload>(m_home, m_server->baseUrl() + upgradePath);
        // A short stall timeout lets the "stall" row end quickly.
        download->setStallTimeout(400);
        // The updater receives this name as its argument, as the record checked in the first test
        // shows.
        download->setExecutableName(QStringLiteral("penvara"));
        return download;
    }

    // Checks every trace a failed upgrade could leave: the updater, the replaced help file, the
    // large temp file, and the updater's record.
    void verifyProgramFolderUntouched()
    {
        QVERIFY(!QFile::exists(m_home + QStringLiteral("/Upgrade.exe")));
        QCOMPARE(readFile(m_home + QStringLiteral("/Penvara.qch")), QByteArray("help in use"));
        QVERIFY(!QFile::exists(m_home + QStringLiteral("/System/Temp/1.tmp")));
        QVERIFY(!QFile::exists(m_home + QStringLiteral("/updater-args.txt")));
    }

private slots:
    void init()
    {
        m_home = testhome::fresh();
        QDir().mkpath(m_home + QStringLiteral("/System/Temp"));
        QFile help(m_home + QStringLiteral("/Penvara.qch"));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.write("help in use");
        help.close();
        testkey::install();
        m_server = new LoopbackHttpServer(this);
        QVERIFY(m_server->listen());
        // The payload sizes are the updater, 110000 bytes of help, and 1500000 bytes for the third
        // file.
        m_payloads = {updaterBytes(), QByteArray(110000, 'h'), QByteArray(1500000, 'x')};
        serveAll();
    }

    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
    }

    void newerVersionIsDownloadedCheckedAndHandedOver()
    {
        RecordingPrompter prompter;
        auto download = makeDownload();
        QSignalSpy ended(download.get(), &UpgradeDownload::endProgram);
        QSignalSpy progress(download.get(), &UpgradeDownload::progressText);
        download->start();
        // endProgram fires once the download has finished and handed over. The wait allows up to
        // 20000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);

        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(readFile(m_home + QStringLiteral("/Upgrade.exe")), m_payloads.at(0));
        QCOMPARE(readFile(m_home + QStringLiteral("/Penvara.qch")), m_payloads.at(1));
        QCOMPARE(readFile(m_home + QStringLiteral("/System/Temp/1.tmp")), m_payloads.at(2));
        QStringList captions;
        for (const auto &args : progress)
            captions << args.at(0).toString();
        // Progress is reported in steps, and the last caption is 95 % and not 100 %.
        QVERIFY(captions.contains(QStringLiteral("25 % Done")));
        QCOMPARE(captions.last(), QStringLiteral("95 % Done"));

        // The updater was started from the program folder with the executable's name.
        const QString record = m_home + QStringLiteral("/updater-args.txt");
        // The stub updater runs as its own process, so its record may appear only after endProgram
        // has fired.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        const QStringList lines =
            QString::fromUtf8(readFile(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Uses the canonical path so that a home reached through links still matches the working
        // folder the stub reports.
        QCOMPARE(lines, QStringList({QStringLiteral("cwd=") + QDir(m_home).canonicalPath(),
                                     QStringLiteral("penvara")}));
    }

    void failedDownloadsTakeTheirPath_data()
    {
        // The file name is relative to the upgrade path, and its .sig is broken by adding that
        // suffix.
        QTest::addColumn<QString>("file");  // the route to break
        QTest::addColumn<QString>("fault"); // 404, short, truncated, stall, forged
        QTest::addColumn<bool>("retryQuestion");

        // A file or signature that is missing altogether gives the error message. The other faults
        // lead to the retry question.
        QTest::newRow("updater missing (404)") << "Upgrade.exe"
                                               << "404" << false;
        QTest::newRow("signature missing (404)") << "Penvara.exe.sig"
                                                 << "404" << false;
        QTest::newRow("help file one byte short") << "Penvara.qch"
                                                  << "short" << true;
        QTest::newRow("executable broken off") << "Penvara.exe"
                                               << "truncated" << true;
        QTest::newRow("executable stalls") << "Penvara.exe"
                                           << "stall" << true;
        QTest::newRow("help file forged") << "Penvara.qch"
                                          << "forged" << true;
    }

    void failedDownloadsTakeTheirPath()
    {
        QFETCH(QString, file);
        QFETCH(QString, fault);
        QFETCH(bool, retryQuestion);
        const QString route = upgradePath + file;
        if (fault == QLatin1String("404")) {
            m_server->removeRoute(route);
        } else if (fault == QLatin1String("short")) {
            // One byte under the 110000 bytes of help, with a valid signature, so only the size
            // check can fail.
            const QByteArray bytes(110000 - 1, 'h');
            m_server->serve(route, bytes);
            m_server->serve(route + QStringLiteral(".sig"), testkey::signFile(file, bytes));
        } else if (fault == QLatin1String("truncated")) {
            LoopbackHttpServer::Route broken;
            broken.body = m_payloads.at(2);
            // The server sends every byte but the last of the 1500000-byte body.
            broken.sendOnly = broken.body.size() - 1;
            m_server->setRoute(route, broken);
        } else if (fault == QLatin1String("stall")) {
            LoopbackHttpServer::Route stalled;
            stalled.body = m_payloads.at(2);
            // The server stops sending, and the download ends through its stall timeout.
            stalled.stall = true;
            m_server->setRoute(route, stalled);
        } else if (fault == QLatin1String("forged")) {
            QByteArray forged = m_payloads.at(1);
            // Changes one byte but keeps the signature served for the original, so only the
            // signature check fails.
            forged[500] = 'F';
            m_server->serve(route, forged);
        }

        RecordingPrompter prompter;
        // Answering No to the retry question ends the attempt.
        prompter.answer(Prompter::Answer::No);
        auto download = makeDownload();
        QSignalSpy ended(download.get(), &UpgradeDownload::endProgram);
        QSignalSpy failed(download.get(), &UpgradeDownload::failed);
        download->start();
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);

        // Exactly one prompt each time: either the retry question or the error message, never
        // both.
        QCOMPARE(prompter.messages.size(), 1);
        if (retryQuestion) {
            QCOMPARE(prompter.last().text, UpgradeDownload::retryQuestion());
            QCOMPARE(prompter.last().buttons, Prompter::Buttons::YesNo);
            QCOMPARE(prompter.last().icon, Prompter::Icon::None);
            // A declined retry is not reported through the failed signal. Only the error path
            // emits it.
            QCOMPARE(failed.count(), 0);
        } else {
            QCOMPARE(prompter.last().text, UpgradeDownload::errorMessage());
            QCOMPARE(prompter.last().icon, Prompter::Icon::Critical);
            QCOMPARE(failed.count(), 1);
        }
        verifyProgramFolderUntouched();
        // The staging folder under System/Temp is removed after a failure as well.
        QVERIFY(!QDir(m_home + QStringLiteral("/System/Temp/Upgrade")).exists());
    }

    void retryDownloadsEverythingAgain()
    {
        LoopbackHttpServer::Route broken;
        broken.body = m_payloads.at(2);
        // Only the first 1000 bytes of the third file are sent, so the first attempt fails.
        broken.sendOnly = 1000;
        m_server->setRoute(upgradePath + QStringLiteral("Penvara.exe"), broken);

        RecordingPrompter prompter;
        prompter.answer(Prompter::Answer::Yes);
        auto download = makeDownload();
        QSignalSpy ended(download.get(), &UpgradeDownload::endProgram);
        // The server recovers before the second attempt begins.
        connect(download.get(), &UpgradeDownload::downloading, this, [this, &download] {
            // Restores every route just as the second attempt starts. download is the local
            // unique_ptr, which outlives the connection.
            if (download->attempts() == 2) serveAll();
        });
        download->start();
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);

        QCOMPARE(prompter.texts(), QStringList({UpgradeDownload::retryQuestion()}));
        // The updater is fetched twice, so a retry downloads every file again and not only the
        // broken one.
        QCOMPARE(m_server->requests.count(upgradePath + QStringLiteral("Upgrade.exe")), 2);
        QCOMPARE(readFile(m_home + QStringLiteral("/System/Temp/1.tmp")), m_payloads.at(2));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_home + QStringLiteral("/updater-args.txt")), 10000);
    }

    void plainHttpToAnotherHostIsRefused()
    {
        WebDownload download;
        QSignalSpy finished(&download, &WebDownload::finished);
        // A plain http address that is not the loopback server. The fetch must end as Failed.
        download.fetch(QUrl(QStringLiteral("http://www.penvara.example/current-version.html")));
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).value<WebDownload::Outcome>(), WebDownload::Outcome::Failed);
    }
};

QTEST_MAIN(TestOnlineUpgrade)
#include "test_online_upgrade.moc"
