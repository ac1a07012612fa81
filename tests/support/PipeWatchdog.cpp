#include "support/PipeWatchdog.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PipeWatchdog::PipeWatchdog(const QString &path, std::chrono::milliseconds patience)
{
    const QByteArray native = QFile::encodeName(path);
    m_made = ::mkfifo(native.constData(), 0600) == 0;
    if (m_made) m_thread = std::thread([this, native, patience] { guard(native, patience); });
}

PipeWatchdog::~PipeWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void PipeWatchdog::guard(const QByteArray &path, std::chrono::milliseconds patience)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_wake.wait_for(lock, patience, [this] { return m_done; })) return;
    m_fired = true;
    // A reader blocked in its open counts as the pipe's reader: a writer's open succeeds and
    // wakes it, and the writer's close gives it the end of the file. Again until the test ends,
    // for a reader that opens the pipe once more.
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; })) {
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
}
