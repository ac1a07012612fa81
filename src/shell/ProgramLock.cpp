#include "shell/ProgramLock.h"

#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace {
ProgramLock *g_held = nullptr;
ProgramLock *g_released = nullptr;
} // namespace

ProgramLock::ProgramLock(const QString &programFolder)
    : m_folder(programFolder), m_lock(lockFile(programFolder))
{
    // The lock lasts as long as the program runs: only its holder's end makes it stale, however
    // old it is.
    m_lock.setStaleLockTime(0);
}

ProgramLock::~ProgramLock()
{
    release();
}

QString ProgramLock::lockFile(const QString &programFolder)
{
    return programFolder + QStringLiteral("/System/Vok/0.pnvr.lock");
}

ProgramLock::Result ProgramLock::take(std::chrono::milliseconds patience)
{
    if (m_lock.isLocked()) return Result::Taken;
    // The folders are made as the start-up makes them, one level at a time and only below an
    // existing program folder: the lock comes before the start-up's own folders.
    for (const QString &relative : {QStringLiteral("/System"), QStringLiteral("/System/Vok")}) {
        const QString folder = m_folder + relative;
        if (!QFileInfo(folder).isDir()) QDir().mkdir(folder);
    }
    if (m_lock.tryLock(patience)) {
        g_held = this;
        if (g_released == this) g_released = nullptr;
        return Result::Taken;
    }
    return m_lock.error() == QLockFile::LockFailedError ? Result::HeldElsewhere : Result::Unavailable;
}

void ProgramLock::release()
{
    if (g_held == this) g_held = nullptr;
    if (g_released == this) g_released = nullptr;
    m_lock.unlock();
}

void ProgramLock::releaseHeld()
{
    ProgramLock *held = g_held;
    if (!held) return;
    held->release();
    g_released = held;
}

bool ProgramLock::retakeReleased()
{
    return g_released && g_released->take() == Result::Taken;
}

QString ProgramLock::runningText()
{
    return programTitle() + QStringLiteral(" is already running.");
}
