#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The folders of src/, each above the ones before it.
const QStringList Floors = {QStringLiteral("platform"), QStringLiteral("grid"),    QStringLiteral("shell"),
                            QStringLiteral("fonts"),    QStringLiteral("records"), QStringLiteral("output"),
                            QStringLiteral("reports"),  QStringLiteral("charts"),  QStringLiteral("app")};

QString sourceFolder()
{
    return QStringLiteral(PENVARA_TEST_DATA "/../../src/");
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
        const QRegularExpression aboveShell(
            QStringLiteral("\\b(frmIncome|frmTransactions|frmReports|frmGraph)\\b"));
        int files = 0;
        QDirIterator it(sourceFolder() + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            ++files;
            for (auto match = include.globalMatch(text); match.hasNext();) {
                const QString used = match.next().captured(1);
                if (!Floors.contains(used)) continue;
                QVERIFY2(Floors.indexOf(used) <= floor,
                         qPrintable(path + QStringLiteral(" includes ") + used));
            }
            if (floor <= Floors.indexOf(QStringLiteral("shell")))
                QVERIFY2(!aboveShell.match(text).hasMatch(), qPrintable(path));
        }
        QVERIFY(files > 0);
    }
};

QTEST_GUILESS_MAIN(TestFloors)
#include "test_floors.moc"
