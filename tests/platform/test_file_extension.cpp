#include "platform/FileExtension.h"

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
        QTest::newRow("a dot in a folder") << "/r/old.pvtr/March"
                                           << "pvtr"
                                           << "/r/old.pvtr/March.pvtr";
        QTest::newRow("only the end counts") << "/r/March.pvtrx"
                                             << "pvtr"
                                             << "/r/March.pvtrx.pvtr";
        QTest::newRow("no dot before it") << "/r/Marchpvtr"
                                          << "pvtr"
                                          << "/r/Marchpvtr.pvtr";
        QTest::newRow("a picture") << "/p/Income"
                                   << "bmp"
                                   << "/p/Income.bmp";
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
};

QTEST_MAIN(TestFileExtension)
#include "test_file_extension.moc"
