/*
 * Tests how update files are staged and checked before they replace the installed ones. Each file
 * in the release list has a staged path and a signature path. A check with a public key returns
 * Missing, Short, BadSignature or Passed. A commit moves the files into the program folder only
 * after each of them has passed. The signatures come from the test key, and they cover each file's
 * source name as well as its bytes.
 */
#include "shell/UpdateSignature.h"
#include "shell/UpgradeStaging.h"
#include "support/TestHome.h"
#include "support/TestSigningKey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Creates the parent folders first, since the staged paths may lie in folders that do not exist
// yet. A failed open stops the current test through QVERIFY.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, so a comparison against the expected
    // content fails instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray payload(int index)
{
    // Fills exactly the file's minimum size with one letter per index, 'a' for file 0 and 'c' for
    // file 2, so each staged file is as small as it can be and still pass.
    return QByteArray(int(UpgradeStaging::files().at(index).minimumSize), char('a' + index));
}
} // namespace

class TestOnlineStaging : public QObject
{
    Q_OBJECT

private slots:
    void signatureVerifies()
    {
        const QByteArray data = "the new executable";
        const QByteArray signature = testkey::sign(data);
        // After a good signature verifies, each call below changes one thing: the data, the key,
        // the signature's length, or the presence of a signature at all.
        QVERIFY(UpdateSignature::verify(data, signature, testkey::publicKey()));

        QByteArray tampered = data;
        tampered[0] = 'T';
        QVERIFY(!UpdateSignature::verify(tampered, signature, testkey::publicKey()));
        QVERIFY(!UpdateSignature::verify(data, signature, UpdateSignature::builtInPublicKey()));
        // A signature cut to its first 63 bytes.
        QVERIFY(!UpdateSignature::verify(data, signature.left(63), testkey::publicKey()));
        QVERIFY(!UpdateSignature::verify(data, QByteArray(), testkey::publicKey()));
    }

    // A genuine file of the release, served in another file's place, does not pass: the signature
    // covers the file's name as well as its bytes.
    void signedFileInAnotherPlaceIsRefused()
    {
        UpgradeStaging staging(testhome::fresh());
        QVERIFY(staging.prepare());
        // 120000 bytes is enough for file 0: the final check passes and does not report Short.
        const QByteArray help(120000, 'h');
        writeFile(staging.stagedPath(0), help);
        writeFile(staging.stagedSignaturePath(0),
                  testkey::signFile(UpgradeStaging::files().at(1).sourceName, help));
        QCOMPARE(staging.check(0, testkey::publicKey()), UpgradeStaging::Check::BadSignature);
        writeFile(staging.stagedSignaturePath(0),
                  testkey::signFile(UpgradeStaging::files().at(0).sourceName, help));
        QCOMPARE(staging.check(0, testkey::publicKey()), UpgradeStaging::Check::Passed);
    }

    void keySetting()
    {
        qunsetenv("PENVARA_UPDATE_KEY");
        QCOMPARE(UpdateSignature::publicKey(), UpdateSignature::builtInPublicKey());
        QCOMPARE(UpdateSignature::builtInPublicKey().size(), UpdateSignature::PublicKeyBytes);
        // From here on, the installed test key is what publicKey reports.
        testkey::install();
        QCOMPARE(UpdateSignature::publicKey(), testkey::publicKey());
        // A broken setting must not quietly fall back to another key.
        qputenv("PENVARA_UPDATE_KEY", "not a key");
        QVERIFY(!UpdateSignature::publicKey());
        // This is valid base64, but of 31 bytes, so it is rejected for its length rather than for
        // its encoding.
        qputenv("PENVARA_UPDATE_KEY", QByteArray(31, 'k').toBase64());
        QVERIFY(!UpdateSignature::publicKey());
        // Restores the built-in key for the tests that follow.
        qunsetenv("PENVARA_UPDATE_KEY");
    }

    void nothingIsPutInPlaceUntilAllPassed()
    {
        const QString home = testhome::fresh();
        writeFile(home + QStringLiteral("/Penvara.qch"), "old help");
        UpgradeStaging staging(home);
        QVERIFY(staging.prepare());
        // The staging folder lies inside the home's System/Temp folder.
        QVERIFY(staging.folder().startsWith(home + QStringLiteral("/System/Temp/")));

        for (int i = 0; i < 3; ++i) {
            writeFile(staging.stagedPath(i), payload(i));
            writeFile(staging.stagedSignaturePath(i),
                      testkey::signFile(UpgradeStaging::files().at(i).sourceName, payload(i)));
        }
        QCOMPARE(staging.check(0, testkey::publicKey()), UpgradeStaging::Check::Passed);
        QCOMPARE(staging.check(1, testkey::publicKey()), UpgradeStaging::Check::Passed);
        // The third file is signed by another key.
        QCOMPARE(staging.check(2, UpdateSignature::builtInPublicKey()), UpgradeStaging::Check::BadSignature);
        // One failed check is enough to refuse the commit, and the refused commit changes nothing
        // in the program folder.
        QVERIFY(!staging.commit());
        QCOMPARE(readFile(home + QStringLiteral("/Penvara.qch")), QByteArray("old help"));
        QVERIFY(!QFile::exists(home + QStringLiteral("/Upgrade.exe")));

        // A new passing check replaces the failed one, and that is enough for the commit to go
        // through.
        QCOMPARE(staging.check(2, testkey::publicKey()), UpgradeStaging::Check::Passed);
        QVERIFY(staging.commit());
        QCOMPARE(readFile(home + QStringLiteral("/Upgrade.exe")), payload(0));
        QCOMPARE(readFile(home + QStringLiteral("/Penvara.qch")), payload(1));
        // File 2 goes to System/Temp/1.tmp and not to the program folder's top level.
        QCOMPARE(readFile(home + QStringLiteral("/System/Temp/1.tmp")), payload(2));
        QVERIFY(QFileInfo(home + QStringLiteral("/Upgrade.exe")).isExecutable());
        // A successful commit removes the staging folder.
        QVERIFY(!QDir(staging.folder()).exists());
    }

    void aLinkInTheStagingFolderPlace_data()
    {
        QTest::addColumn<bool>("discard");
        QTest::newRow("prepared") << false;
        QTest::newRow("discarded") << true;
    }

    // A link where the staging folder belongs goes as a link: the folder it leads to is neither
    // emptied nor downloaded into.
    void aLinkInTheStagingFolderPlace()
    {
        QFETCH(bool, discard);
        UpgradeStaging staging(testhome::fresh());
        QTemporaryDir outside;
        writeFile(outside.filePath(QStringLiteral("mine")), "mine");
        QVERIFY(QDir().mkpath(QFileInfo(staging.folder()).absolutePath()));
        // The staging folder's place is taken by a link to another folder, which holds a file that
        // must survive.
        QVERIFY(QFile::link(outside.path(), staging.folder()));
        if (discard)
            staging.discard();
        else
            QVERIFY(staging.prepare());
        QCOMPARE(readFile(outside.filePath(QStringLiteral("mine"))), QByteArray("mine"));
        const QFileInfo folder(staging.folder());
        QVERIFY(!folder.isSymLink());
        // After prepare, a real empty folder stands in the link's place. After discard, nothing
        // remains there.
        QCOMPARE(folder.isDir(), !discard);
        QVERIFY(folder.isDir() ? QDir(staging.folder()).isEmpty() : !folder.exists());
    }

    void checkTellsMissingFromShortFromForged_data()
    {
        // Columns for the staged file's length, whether a valid signature is written, and the
        // check result expected.
        QTest::addColumn<int>("length"); // -1: no file
        QTest::addColumn<bool>("signature");
        QTest::addColumn<UpgradeStaging::Check>("expected");
        const int minimum = int(UpgradeStaging::files().at(0).minimumSize);
        QTest::newRow("no file") << -1 << true << UpgradeStaging::Check::Missing;
        // A file one byte under the minimum reports Short even with a valid signature over its
        // bytes.
        QTest::newRow("one byte short") << minimum - 1 << true << UpgradeStaging::Check::Short;
        // A file of full length without its signature file counts as Missing, the same as an
        // absent file.
        QTest::newRow("no signature") << minimum << false << UpgradeStaging::Check::Missing;
        QTest::newRow("exact minimum") << minimum << true << UpgradeStaging::Check::Passed;
    }

    void checkTellsMissingFromShortFromForged()
    {
        QFETCH(int, length);
        QFETCH(bool, signature);
        QFETCH(UpgradeStaging::Check, expected);
        UpgradeStaging staging(testhome::fresh());
        QVERIFY(staging.prepare());
        // qMax turns the -1 of "no file" into an empty array, and that empty array is still what
        // gets signed.
        const QByteArray bytes(qMax(length, 0), 'u');
        if (length >= 0) writeFile(staging.stagedPath(0), bytes);
        if (signature)
            writeFile(staging.stagedSignaturePath(0),
                      testkey::signFile(UpgradeStaging::files().at(0).sourceName, bytes));
        QCOMPARE(staging.check(0, testkey::publicKey()), expected);
    }
};

QTEST_GUILESS_MAIN(TestOnlineStaging)
#include "test_online_staging.moc"
