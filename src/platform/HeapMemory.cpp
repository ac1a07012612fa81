#include "platform/HeapMemory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <mimalloc.h>

namespace {
// A report on a large grid takes tens of megabytes for a moment, and the next report takes them
// again. The heap's own habit is to give freed memory back within a few hundredths of a second,
// and memory taken again from the system costs a page fault every 4 KiB, which on a virtual
// machine is dearer than the report's own work. Freed memory therefore stays for a while;
// giveBackSoon() still gives back all that is free once a big grid goes.
constexpr long KeepFreedMilliseconds = 10000;
const bool g_keepsFreedMemory = [] {
    mi_option_set(mi_option_decommit_delay, KeepFreedMilliseconds);
    mi_option_set(mi_option_segment_decommit_delay, KeepFreedMilliseconds);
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
