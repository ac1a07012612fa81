#include "platform/HeapMemory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <mimalloc.h>

#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace {
// Whether the environment sets the allocator's option of one of `names` ("purge_delay" for
// MIMALLOC_PURGE_DELAY); the allocator reads its own variables without regard to case.
bool userSetsOption(std::initializer_list<const char *> names)
{
    constexpr char Prefix[] = "MIMALLOC_";
    constexpr size_t PrefixLength = sizeof(Prefix) - 1;
    for (char **entry = environ; entry && *entry; ++entry) {
        const char *setting = *entry;
        if (strncasecmp(setting, Prefix, PrefixLength) != 0) continue;
        for (const char *name : names) {
            const size_t length = std::strlen(name);
            if (strncasecmp(setting + PrefixLength, name, length) == 0 &&
                setting[PrefixLength + length] == '=')
                return true;
        }
    }
    return false;
}

// A report on a large grid takes tens of megabytes for a moment, and the next report takes them
// again. The heap's own habit is to give freed memory back within a few hundredths of a second,
// and memory taken again from the system costs a page fault every 4 KiB, which on a virtual
// machine is dearer than the report's own work. Freed memory therefore stays for a while, unless
// the user tells the heap otherwise; giveBackSoon() still gives back all that is free once a big
// grid goes. The heap's memory comes in ordinary pages: huge ones spared a load page faults, but
// each had to find 2 MiB of whole memory, and where memory was strewn the system stopped to
// gather it, several times over what the faults had cost.
constexpr long KeepFreedMilliseconds = 10000;
const bool g_optionsSet = [] {
// From mimalloc 2.1 on one delay, under a new name, stands for the two of 2.0.
#if MI_MALLOC_VERSION >= 210
    if (!userSetsOption({"purge_delay", "reset_delay"}))
        mi_option_set(mi_option_purge_delay, KeepFreedMilliseconds);
#else
    if (!userSetsOption({"decommit_delay"})) mi_option_set(mi_option_decommit_delay, KeepFreedMilliseconds);
    if (!userSetsOption({"segment_decommit_delay"}))
        mi_option_set(mi_option_segment_decommit_delay, KeepFreedMilliseconds);
#endif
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
