/*
 * Checks, through Qt Test's data-driven rows, two path helpers used when a user types a file name.
 * ensure must append the kind's extension unless the last name already ends in a dot and that
 * extension in any letter case, keeping what was typed. saved must find a file in a real temporary
 * folder: the name as typed first, then that name with the extension, otherwise nothing. Each
 * _data slot fills columns that its same-named test slot reads back with QFETCH.
 */
#include "platform/FileExtension.h"

#include <QTemporaryDir>
#include <QtTest>

class TestFileExtension : public QObject
{
    Q_OBJECT

private slots:
    void ensure_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "/r/March"
                                      << "pvtr"
                                      << "/r/March.pvtr";
        QTest::newRow("the extension") << "/r/March.pvtr"
                                       << "pvtr"
                                       << "/r/March.pvtr";
        // The match ignores case and the typed letters stay, so .PVTR is not rewritten to .pvtr.
        QTest::newRow("in upper case") << "/r/March.PVTR"
                                       << "pvtr"
                                       << "/r/March.PVTR";
        // Another kind's or another program's extension is part of the name: only the kind's own
        // makes the file show in the kind's open dialog.
        QTest::newRow("another extension") << "/r/x.txt"
                                           << "pvtr"
                                           << "/r/x.txt.pvtr";
        QTest::newRow("another kind") << "/r/x.pvir"
                                      << "pvtr"
                                      << "/r/x.pvir.pvtr";
        QTest::newRow("a dot in the name") << "/r/May.2026"
                                           << "pvbr"
                                           << "/r/May.2026.pvbr";
        // Only the last path part counts: the folder old.pvtr has the extension but the file March
        // does not, so .pvtr is still appended.
        QTest::newRow("a dot in a folder") << "/r/old.pvtr/March"
                                           << "pvtr"
                                           << "/r/old.pvtr/March.pvtr";
        // March.pvtrx ends in .pvtrx rather than .pvtr, so it gets the extension too, giving
        // March.pvtrx.pvtr.
        QTest::newRow("only the end counts") << "/r/March.pvtrx"
                                             << "pvtr"
                                             << "/r/March.pvtrx.pvtr";
        QTest::newRow("no dot before it") << "/r/Marchpvtr"
                                          << "pvtr"
                                          << "/r/Marchpvtr.pvtr";
        QTest::newRow("a picture") << "/p/Income"
                                   << "bmp"
                                   << "/p/Income.bmp";
        // A path ending in a slash has no file name, so nothing is appended.
        QTest::newRow("no file name") << "/r/"
                                      << "pvtr"
                                      << "/r/";
        QTest::newRow("a bare name") << "March"
                                     << "pvtr"
                                     << "March.pvtr";
    }

    void ensure()
    {
        QFETCH(QString, typed);
        QFETCH(QString, extension);
        QFETCH(QString, saved);
        QCOMPARE(FileExtension::ensure(typed, extension), saved);
    }

    void saved_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("saved with the extension added") << QStringList{"May.2026.pvtr"} << "May.2026"
                                                        << "May.2026.pvtr";
        QTest::newRow("typed with the extension") << QStringList{"May.pvtr"} << "May.pvtr"
                                                  << "May.pvtr";
        // A file that is there under the name as typed is the one meant, whatever else is there.
        QTest::newRow("there as typed") << QStringList{"May.2026", "May.2026.pvtr"} << "May.2026"
                                        << "May.2026";
        // Only the extension passed in is tried, so May.pvir is not found for May when looking for
        // pvtr.
        QTest::newRow("under another extension") << QStringList{"May.pvir"} << "May"
                                                 << "";
        QTest::newRow("nothing") << QStringList{} << "May"
                                 << "";
    }

    void saved()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        QTemporaryDir folder;
        // Each file is created empty by opening it for writing; QFile closes it as it goes out of
        // scope at the end of the iteration.
        for (const QString &name : files) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // An empty found column means no match, so a null QString is expected rather than a path
        // in the folder.
        QCOMPARE(FileExtension::saved(folder.filePath(typed), u"pvtr"),
                 found.isEmpty() ? QString() : folder.filePath(found));
    }
};

QTEST_MAIN(TestFileExtension)
#include "test_file_extension.moc"
