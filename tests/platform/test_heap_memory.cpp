#include "platform/HeapMemory.h"

// The benchmarks' reader of the process's memory.
#include "../../bench/ProcessStatus.h"

#include <QFile>
#include <QTest>

#include <memory>
#include <vector>

namespace {
// The advice flags ("VmFlags") of the mapping that holds `address`.
QList<QByteArray> mappingFlags(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return {};
    const auto at = reinterpret_cast<quintptr>(address);
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.endsWith(':') && !line.contains(": ")) {
            bool ok = false;
            const quintptr start = line.left(dash).toULongLong(&ok, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            inside = ok && at >= start && at < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).simplified().split(' ');
        }
    }
    return {};
}

// `megabytes` of blocks the size of a grid row's cells, as a load makes them.
std::vector<std::unique_ptr<char[]>> smallBlocks(int megabytes)
{
    constexpr int BlockBytes = 96;
    std::vector<std::unique_ptr<char[]>> blocks(size_t(megabytes) * 1024 * 1024 / BlockBytes);
    for (auto &block : blocks) {
        block.reset(new char[BlockBytes]);
        block[0] = 1;
    }
    return blocks;
}
} // namespace

class TestHeapMemory : public QObject
{
    Q_OBJECT

private slots:
    // The heap's memory is advised for huge pages, both the segment taken at the start of the
    // process, which a first load fills, and those taken after it.
    void memoryComesInHugePages_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::newRow("the segment taken at start") << 1;
        QTest::newRow("segments taken later") << 96;
    }
    void memoryComesInHugePages()
    {
        QFETCH(int, megabytes);
        const auto blocks = smallBlocks(megabytes);
        const QList<QByteArray> flags = mappingFlags(blocks.back().get());
        QVERIFY2(!flags.isEmpty(), "no mapping holds the block");
        QVERIFY2(flags.contains("hg"), flags.join(' ').constData());
    }

    // Memory in huge pages still goes back to the system once a big grid's worth is freed.
    void freedMemoryGoesBack()
    {
        const double before = statusMiB("VmRSS:");
        smallBlocks(192);
        HeapMemory::giveBackSoon();
        QTRY_VERIFY_WITH_TIMEOUT(statusMiB("VmRSS:") < before + 32, 5000);
    }
};

QTEST_GUILESS_MAIN(TestHeapMemory)
#include "test_heap_memory.moc"
