#include "platform/HeapMemory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <mimalloc.h>

void HeapMemory::giveBackSoon()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QCoreApplication::closingDown() || QThread::currentThread() != app->thread()) return;
    // The heap gives back only what has been free for half a second. One timer, started again by
    // every call, fires a second after the last of a row of calls: all they freed has waited by
    // then, and what was taken again in between is no longer free.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setInterval(1000);
        QObject::connect(timer, &QTimer::timeout, [] { mi_collect(false); });
    }
    timer->start();
}
