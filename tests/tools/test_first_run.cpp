#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// What a new user meets before the first window: ./run.sh and the data generator's help.
class TestFirstRun : public QObject
{
    Q_OBJECT

private:
    static QString sourceRoot() { return QDir(QStringLiteral(PENVARA_TEST_DATA "/../..")).canonicalPath(); }

    static void writeScript(const QString &path, const QByteArray &body)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }

    static QStringList linesOf(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    // The first run must not wait for every test and benchmark to build: only the program, its
    // help file, the layout fonts and the data generator that the README's big-file step runs,
    // and then the program starts.
    void runScriptBuildsOnlyTheProgram()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString bin = scratch.filePath(QStringLiteral("bin"));
        const QString build = scratch.filePath(QStringLiteral("build"));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(build));
        QFile ninja(build + QStringLiteral("/build.ninja"));
        QVERIFY(ninja.open(QIODevice::WriteOnly));
        ninja.close();

        const QByteArray calls = scratch.filePath(QStringLiteral("calls")).toUtf8();
        writeScript(bin + QStringLiteral("/cmake"), "echo \"cmake $*\" >> " + calls + "\n");
        writeScript(bin + QStringLiteral("/dpkg-query"), "printf 'install ok installed'\n");
        writeScript(bin + QStringLiteral("/locale"), "echo en_US.utf8\n");
        writeScript(build + QStringLiteral("/penvara"), "echo \"penvara $*\" >> " + calls + "\n");

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("BUILD_DIR"), build);
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
        env.insert(QStringLiteral("CMAKE_BUILD_PARALLEL_LEVEL"), QStringLiteral("2"));
        run.setProcessEnvironment(env);
        run.start(QStringLiteral("bash"), {sourceRoot() + QStringLiteral("/run.sh"), QStringLiteral("--x")});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);

        const QStringList made = linesOf(QString::fromUtf8(calls));
        QCOMPARE(made.size(), 2);
        QCOMPARE(made.at(0),
                 QStringLiteral(
                     "cmake --build %1 --parallel 2 --target penvara help_file layout_fonts penvara-gen")
                     .arg(build));
        QCOMPARE(made.at(1), QStringLiteral("penvara --x"));

        // The targets it names are the real build's.
        QProcess query;
        query.start(QStringLiteral("ninja"),
                    {QStringLiteral("-C"), QStringLiteral(PENVARA_BINARY_DIR), QStringLiteral("-t"),
                     QStringLiteral("query"), QStringLiteral("penvara"), QStringLiteral("help_file"),
                     QStringLiteral("layout_fonts"), QStringLiteral("penvara-gen")});
        QVERIFY(query.waitForFinished(60000));
        QCOMPARE(query.exitCode(), 0);
    }

    // Someone who generates a data file must learn where the program looks for it, how to get
    // past the password window, and that a file already there is replaced only on purpose.
    void generatorHelpSaysWhereAndWhichPassword()
    {
        QProcess gen;
        gen.start(QStringLiteral(PENVARA_BINARY_DIR "/penvara-gen"), {QStringLiteral("--help")});
        QVERIFY(gen.waitForFinished(30000));
        const QString help = QString::fromUtf8(gen.readAllStandardOutput());
        QVERIFY2(help.contains(QLatin1String("System/Vok/0.pnvr")), qPrintable(help));
        QVERIFY2(help.contains(QLatin1String("PENVARA_HOME")), qPrintable(help));
        QVERIFY2(help.contains(QLatin1String("no password")), qPrintable(help));
        QVERIFY2(help.contains(QLatin1String("--replace")), qPrintable(help));
    }
};

QTEST_GUILESS_MAIN(TestFirstRun)
#include "test_first_run.moc"
