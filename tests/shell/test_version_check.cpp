/*
 * Tests the update check against its built version, 1.0.8. The check slots feed page text and a
 * running version to VersionCheck::check and compare its outcome and mandatory flag. An HTML page
 * is first reduced to its text with plainText and then read the same way. Separate slots test
 * which addresses WebAddresses lets the program fetch, and that PENVARA_VERSION_URL, when set,
 * replaces the default version page. Each data-driven slot reads the rows of its _data slot
 * through QFETCH.
 */
#include "shell/VersionCheck.h"
#include "shell/WebAddresses.h"

#include <QTest>

using Outcome = VersionCheck::Outcome;
// Outcome must be a registered metatype before addColumn<Outcome> and QFETCH can carry it in test
// rows.
Q_DECLARE_METATYPE(VersionCheck::Outcome)

class TestVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void programVersionIsTheBuiltOne()
    {
        // Tied to the build's version, so changing the version changes this expectation.
        QCOMPARE(VersionCheck::programVersion().toString(), QStringLiteral("1.0.8"));
    }

    void check_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("mandatory");

        QTest::newRow("no marker") << "Welcome to our site" << Outcome::NoVersionPage << false;
        // Without a blank after the colon the marker is not found at all, so the page counts as
        // having no version rather than an unreadable one.
        QTest::newRow("marker without blank") << "Current Version:1.0.9" << Outcome::NoVersionPage << false;
        QTest::newRow("same version") << "Penvara\nCurrent Version: 1.0.8\n" << Outcome::Current << false;
        QTest::newRow("newer revision") << "Current Version: 1.0.9" << Outcome::Newer << false;
        QTest::newRow("newer minor") << "Current Version: 1.1.0" << Outcome::Newer << false;
        QTest::newRow("newer major") << "Current Version: 2.0.0" << Outcome::Newer << false;
        // Numbers, not text: 1.0.80 begins with 1.0.8 but is newer, 1.0.10 sorts before 1.0.8 as text.
        QTest::newRow("revision 80") << "Current Version: 1.0.80" << Outcome::Newer << false;
        QTest::newRow("revision 10") << "Current Version: 1.0.10" << Outcome::Newer << false;
        // A published version older than the running one gives Current; there is no separate
        // outcome for it.
        QTest::newRow("older") << "Current Version: 1.0.7" << Outcome::Current << false;
        // Mandatory is reported from the page even when the version is not newer, so a caller must
        // also look at the outcome.
        QTest::newRow("older mandatory")
            << "Current Version: 0.9.12 Importance: Mandatory" << Outcome::Current << true;
        QTest::newRow("any case") << "CURRENT VERSION: 1.0.9 importance: mandatory" << Outcome::Newer << true;
        // The importance line may come first, lines may end in CRLF, and a full stop after the
        // number still reads as 1.2.3.
        QTest::newRow("mandatory before version")
            << "Importance: Mandatory\r\nCurrent Version: 1.2.3." << Outcome::Newer << true;
        // Once the marker is found, a version that does not read gives Current rather than
        // NoVersionPage.
        QTest::newRow("unreadable version") << "Current Version: soon" << Outcome::Current << false;
        QTest::newRow("four numbers") << "Current Version: 1.0.9.1" << Outcome::Current << false;
        QTest::newRow("letter glued on") << "Current Version: 1.0.9beta" << Outcome::Current << false;
        // Only the first marker is read; the older version after it is ignored.
        QTest::newRow("first marker counts")
            << "Current Version: 1.0.8 (was Current Version: 1.0.7)" << Outcome::Current << false;
    }

    void check()
    {
        QFETCH(QString, page);
        QFETCH(Outcome, outcome);
        QFETCH(bool, mandatory);
        // The running version is passed in, so these rows do not depend on programVersion.
        const VersionCheck::Result result = VersionCheck::check(page, {1, 0, 8});
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.mandatory, mandatory);
    }

    void htmlPageReadsAsItsText()
    {
        const QByteArray html = "<html><body><h1>Penvara</h1><p>Current&nbsp;Version: <b>1.0.9</b></p>"
                                "<p>Importance: Mandatory</p></body></html>";
        // The &nbsp; entity and the tags around the number must not stop the marker and the number
        // from being read.
        const QString text = VersionCheck::plainText(html, QStringLiteral("text/html; charset=utf-8"));
        const VersionCheck::Result result = VersionCheck::check(text, {1, 0, 8});
        QCOMPARE(result.outcome, Outcome::Newer);
        QVERIFY(result.mandatory);
        // published holds the version read from the page, here the same 1.0.9 that made the
        // outcome Newer.
        QCOMPARE(result.published->toString(), QStringLiteral("1.0.9"));
        // A plain-text page keeps its markup-like text as it is.
        QCOMPARE(VersionCheck::plainText("a <b> c", QStringLiteral("text/plain")), QStringLiteral("a <b> c"));
    }

    void onlySafeAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://www.penvara.example/v.html" << true;
        QTest::newRow("http remote") << "http://www.penvara.example/v.html" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/v.html" << true;
        QTest::newRow("http localhost") << "http://localhost/v.html" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]:80/v" << true;
        QTest::newRow("http other 127") << "http://127.0.0.2/v.html" << false;
        QTest::newRow("localhost lookalike") << "http://localhost.evil.example/v" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://www.penvara.example/v" << false;
        QTest::newRow("empty") << "" << false;
    }

    void onlySafeAddressesAreFetched()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(WebAddresses::isAllowed(QUrl(url)), allowed);
    }

    void addressesAreSettings()
    {
        // Cleared first so the default address is tested even if the environment already sets it;
        // it is cleared again below so later tests see the default.
        qunsetenv("PENVARA_VERSION_URL");
        QVERIFY(WebAddresses::versionPage().startsWith(QLatin1String("https://")));
        qputenv("PENVARA_VERSION_URL", "http://127.0.0.1:9/page");
        QCOMPARE(WebAddresses::versionPage(), QStringLiteral("http://127.0.0.1:9/page"));
        qunsetenv("PENVARA_VERSION_URL");
        // The file name is added after the base address, which here ends in a slash.
        QCOMPARE(WebAddresses::upgradeFile(QStringLiteral("https://h/up/"), QStringLiteral("Upgrade.exe")),
                 QUrl(QStringLiteral("https://h/up/Upgrade.exe")));
    }
};

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "test_version_check.moc"
