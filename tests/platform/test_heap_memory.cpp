#include "platform/HeapMemory.h"

#include "support/ProcessStatus.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <mimalloc.h>

#include <cstdio>
#include <cstring>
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

// How long the heap keeps freed memory, and the variable through which the user sets it.
#if MI_MALLOC_VERSION >= 210
constexpr mi_option_t DelayOption = mi_option_purge_delay;
constexpr char DelayVariable[] = "MIMALLOC_PURGE_DELAY";
#else
constexpr mi_option_t DelayOption = mi_option_decommit_delay;
constexpr char DelayVariable[] = "MIMALLOC_DECOMMIT_DELAY";
#endif
constexpr char PrintDelay[] = "--print-freed-memory-delay";
} // namespace

class TestHeapMemory : public QObject
{
    Q_OBJECT

private slots:
    // Huge pages must gather 2 MiB of whole memory at their first touch, which on a machine
    // whose memory is strewn stalls a load: none is asked for, neither for the memory taken at
    // the start of the process, which a first load fills, nor for what is taken after it.
    void memoryComesInOrdinaryPages_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::newRow("taken at start") << 1;
        QTest::newRow("taken later") << 96;
    }
    void memoryComesInOrdinaryPages()
    {
        QFETCH(int, megabytes);
        const auto blocks = smallBlocks(megabytes);
        const QList<QByteArray> flags = mappingFlags(blocks.back().get());
        QVERIFY2(!flags.isEmpty(), "no mapping holds the block");
        QVERIFY2(!flags.contains("hg"), flags.join(' ').constData());
    }

    // Freed memory stays ten seconds, unless the user set the heap's own variable, in whatever
    // case the heap itself accepts.
    void keepsFreedMemoryUnlessTheUserSaysOtherwise_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("not set") << QByteArray() << QByteArray("10000");
        QTest::newRow("set") << QByteArray(DelayVariable) << QByteArray("7");
        QTest::newRow("set in small letters") << QByteArray(DelayVariable).toLower() << QByteArray("7");
        QTest::newRow("another of the heap's variables")
            << QByteArray("MIMALLOC_SHOW_ERRORS") << QByteArray("10000");
    }
    void keepsFreedMemoryUnlessTheUserSaysOtherwise()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, expected);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QString::fromLatin1(DelayVariable));
        environment.remove(QString::fromLatin1(DelayVariable).toLower());
        if (!variable.isEmpty()) environment.insert(QString::fromLatin1(variable), QStringLiteral("7"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(PrintDelay)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), expected);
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

int main(int argc, char **argv)
{
    // The child of keepsFreedMemoryUnlessTheUserSaysOtherwise.
    if (argc == 2 && std::strcmp(argv[1], PrintDelay) == 0) {
        std::printf("%ld\n", mi_option_get(DelayOption));
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestHeapMemory test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_heap_memory.moc"
