#include "grid/List.h"
#include "shell/DataFileWriter.h"
#include "shell/ProgramFolder.h"
#include "support/DataFileMaker.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace dfm = datafilemaker;

namespace {
constexpr int BalanceRow = 2;
constexpr int ValueColumn = 2;

QString balanceOnDisk()
{
    List grid;
    if (grid.OpenFile(ProgramFolder::dataFile()) != ListLoadResult::Loaded) return QString();
    return grid.GetItem(BalanceRow, ValueColumn);
}
} // namespace

class TestDataFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(QDir(testhome::fresh()).mkpath(QStringLiteral("System/Vok")));
        QVERIFY(dfm::write(ProgramFolder::dataFile(), QString(), QStringLiteral("10")));
    }

    // Another program (a second copy of this one among them) that wrote the data file after it
    // was loaded keeps what it wrote: the save is refused as a failed one, the change is taken
    // back and the message says why. What is gone or empty holds nothing to lose.
    void dataFileWrittenElsewhere_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("refused");
        QTest::newRow("untouched") << "" << false;
        QTest::newRow("saved by another copy") << "copy" << true;
        QTest::newRow("written in place") << "in place" << true;
        QTest::newRow("removed") << "remove" << false;
        QTest::newRow("emptied") << "empty" << false;
    }

    void dataFileWrittenElsewhere()
    {
        QFETCH(QString, other);
        QFETCH(bool, refused);
        const QString data = ProgramFolder::dataFile();
        List grid;
        QCOMPARE(grid.OpenFile(data), ListLoadResult::Loaded);

        if (other == QLatin1String("copy")) {
            List copy;
            QCOMPARE(copy.OpenFile(data), ListLoadResult::Loaded);
            copy.ChangeItem(BalanceRow, ValueColumn, QStringLiteral("777"));
            QVERIFY(copy.SaveFile(data, true));
        } else if (other == QLatin1String("in place")) {
            QFile file(data);
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.write("more") == 4);
        } else if (other == QLatin1String("remove")) {
            QVERIFY(QFile::remove(data));
        } else if (other == QLatin1String("empty")) {
            QVERIFY(QFile::resize(data, 0));
        }
        const QByteArray onDisk = dfm::read(data);

        const int mark = grid.UndoLogCount();
        grid.ChangeItem(BalanceRow, ValueColumn, QStringLiteral("555"));
        QCOMPARE(DataFileWriter::saveOrTakeBack(grid, data, mark), !refused);
        if (refused) {
            QCOMPARE(dfm::read(data), onDisk);
            QCOMPARE(grid.GetItem(BalanceRow, ValueColumn), QStringLiteral("10"));
            QCOMPARE(DataFileWriter::lastFailure(), DataFileWriter::Failure::ChangedElsewhere);
            QCOMPARE(DataFileWriter::saveFailedText(), DataFileWriter::changedElsewhereText());
            // Nor does any later save write over it.
            QVERIFY(!DataFileWriter::save(grid));
            QCOMPARE(dfm::read(data), onDisk);
            return;
        }
        QCOMPARE(DataFileWriter::lastFailure(), DataFileWriter::Failure::None);
        QCOMPARE(balanceOnDisk(), QStringLiteral("555"));
        // What this copy wrote itself is what its next save expects to find.
        grid.ChangeItem(BalanceRow, ValueColumn, QStringLiteral("556"));
        QVERIFY(DataFileWriter::save(grid));
        QCOMPARE(balanceOnDisk(), QStringLiteral("556"));
    }
};

QTEST_GUILESS_MAIN(TestDataFileWriter)
#include "test_data_file_writer.moc"
