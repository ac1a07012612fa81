#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A named pipe (FIFO) at a path, with a guard for the test that reads it: opening a pipe for
// reading waits for a writer, so a reader that fails to refuse it would hang the test. Once
// `patience` has passed the guard opens the pipe for writing and lets go at once, which lets
// such a reader go on with an empty file; fired() then fails the test instead.
class PipeWatchdog
{
public:
    explicit PipeWatchdog(const QString &path, std::chrono::milliseconds patience = std::chrono::seconds(20));
    ~PipeWatchdog();
    PipeWatchdog(const PipeWatchdog &) = delete;
    PipeWatchdog &operator=(const PipeWatchdog &) = delete;

    bool made() const { return m_made; }
    bool fired() const { return m_fired; }

private:
    void guard(const QByteArray &path, std::chrono::milliseconds patience);

    bool m_made = false;
    std::atomic<bool> m_fired{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};
