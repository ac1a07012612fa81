#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The folders of src/, each above the ones before it.
const QStringList Floors = {QStringLiteral("platform"), QStringLiteral("lock"),    QStringLiteral("grid"),
                            QStringLiteral("shell"),    QStringLiteral("fonts"),   QStringLiteral("records"),
                            QStringLiteral("output"),   QStringLiteral("reports"), QStringLiteral("charts"),
                            QStringLiteral("app")};

QString sourceFolder()
{
    return QStringLiteral(PENVARA_TEST_DATA "/../../src/");
}

QString readSource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The files of a folder of src/, its subfolders included.
QStringList sourceFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(sourceFolder() + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The window classes that the folders above the shell define; a declaration alone defines none.
QStringList windowsAboveShell()
{
    const QRegularExpression definition(QStringLiteral("^\\s*class\\s+(frm\\w+)\\b(?!\\s*;)"),
                                        QRegularExpression::MultilineOption);
    QStringList windows;
    for (qsizetype f = Floors.indexOf(QStringLiteral("shell")) + 1; f < Floors.size(); ++f) {
        for (const QString &path : sourceFiles(Floors[f])) {
            for (auto match = definition.globalMatch(readSource(path)); match.hasNext();)
                windows << match.next().captured(1);
        }
    }
    windows.removeDuplicates();
    return windows;
}
} // namespace

// Each folder of the program builds only on the folders below it: a window that needs one above
// its own is handed what it needs by the program object in src/app.
class TestFloors : public QObject
{
    Q_OBJECT

private slots:
    void folderIncludesOnlyFoldersBelowIt_data()
    {
        QTest::addColumn<QString>("folder");
        for (const QString &folder : Floors)
            QTest::newRow(qPrintable(folder)) << folder;
    }

    void folderIncludesOnlyFoldersBelowIt()
    {
        QFETCH(QString, folder);
        const int floor = int(Floors.indexOf(folder));
        const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/"),
                                         QRegularExpression::MultilineOption);
        // The windows of the folders above the shell, which it must not even name.
        const QStringList windows = windowsAboveShell();
        QVERIFY(windows.contains(QStringLiteral("frmReports")));
        const QRegularExpression aboveShell(QStringLiteral("\\b(") + windows.join(QLatin1Char('|')) +
                                            QStringLiteral(")\\b"));
        int files = 0;
        for (const QString &path : sourceFiles(folder)) {
            const QString text = readSource(path);
            QVERIFY2(!text.isEmpty(), qPrintable(path));
            ++files;
            for (auto match = include.globalMatch(text); match.hasNext();) {
                const QString used = match.next().captured(1);
                if (!Floors.contains(used)) continue;
                QVERIFY2(Floors.indexOf(used) <= floor,
                         qPrintable(path + QStringLiteral(" includes ") + used));
            }
            if (floor <= Floors.indexOf(QStringLiteral("shell"))) {
                const QRegularExpressionMatch named = aboveShell.match(text);
                QVERIFY2(!named.hasMatch(), qPrintable(path + QStringLiteral(" names ") + named.captured(1)));
            }
        }
        QVERIFY(files > 0);
    }
};

QTEST_GUILESS_MAIN(TestFloors)
#include "test_floors.moc"
