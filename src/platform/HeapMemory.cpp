#include "platform/HeapMemory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <mimalloc.h>

#include <sys/mman.h>

namespace {
// A report on a large grid takes tens of megabytes for a moment, and the next report takes them
// again. The heap's own habit is to give freed memory back within a few hundredths of a second,
// and memory taken again from the system costs a page fault every 4 KiB, which on a virtual
// machine is dearer than the report's own work. Freed memory therefore stays for a while;
// giveBackSoon() still gives back all that is free once a big grid goes.
constexpr long KeepFreedMilliseconds = 10000;
// The heap takes its memory from the system in segments of 32 MiB, each at a multiple of its
// size, and every 4 KiB page of them faults on its first touch: loading a data file of 100,000
// transactions met 7,000 faults and spent three quarters of its time in them. Segments marked
// for huge pages fault once every 2 MiB (the system gives them where asked with madvise). A
// segment that is wholly freed still goes back to the system, and freed pages inside one are
// reused as before; only those are no longer given back one by one.
constexpr quintptr SegmentBytes = quintptr(32) << 20;
const bool g_optionsSet = [] {
    mi_option_set(mi_option_decommit_delay, KeepFreedMilliseconds);
    mi_option_set(mi_option_segment_decommit_delay, KeepFreedMilliseconds);
    mi_option_enable(mi_option_large_os_pages);
    // The heap's first segment was taken before this ran, by the libraries' own start, and the
    // option does not reach it; most of it is still untouched, and the first load fills it.
    void *block = mi_malloc(1);
    const quintptr segment = reinterpret_cast<quintptr>(block) & ~(SegmentBytes - 1);
    madvise(reinterpret_cast<void *>(segment), SegmentBytes, MADV_HUGEPAGE);
    mi_free(block);
    return true;
}();
} // namespace

void HeapMemory::giveBackSoon()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QCoreApplication::closingDown() || QThread::currentThread() != app->thread()) return;
    // One timer, started again by every call, fires a second after the last of a row of calls,
    // and gives back all that is free then, however briefly: what was taken again in between is
    // no longer free.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setInterval(1000);
        QObject::connect(timer, &QTimer::timeout, [] { mi_collect(true); });
    }
    timer->start();
}
