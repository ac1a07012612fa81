#include "platform/SafeFile.h"

#include <QFileDevice>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
SafeFile::SyncFunction syncFunction = nullptr;
} // namespace

SafeFile::SafeFile(const QString &path) : m_file(path) {}

SafeFile::~SafeFile()
{
    cancel();
}

bool SafeFile::open()
{
    m_failed = false;
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_failed = true;
        return false;
    }
    // QSaveFile gives a new file 0666 less the umask and copies an existing target's mode: the
    // user's data is for the user alone, whatever the target was before.
    const int fd = m_file.handle();
    if (fd < 0 || ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        cancel();
        m_failed = true;
        return false;
    }
    return true;
}

bool SafeFile::write(QByteArrayView bytes)
{
    if (m_failed || !m_file.isOpen()) return false;
    if (bytes.isEmpty()) return true;
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size()) {
        cancel();
        m_failed = true;
    }
    return !m_failed;
}

bool SafeFile::commit()
{
    if (m_failed || !m_file.isOpen()) return false;
    // QSaveFile::commit() passes over a failed sync, so the data is synced here first: a
    // write that the disk did not keep must never count as saved.
    const SyncFunction sync = syncFunction ? syncFunction : ::fdatasync;
    if (!m_file.flush() || sync(m_file.handle()) != 0) {
        cancel();
        m_failed = true;
        return false;
    }
    return m_file.commit();
}

void SafeFile::cancel()
{
    if (!m_file.isOpen()) return;
    m_file.cancelWriting();
    m_file.commit(); // after cancelWriting() this only discards the temporary file
}

void SafeFile::setSyncFunction(SyncFunction sync)
{
    syncFunction = sync;
}

bool writeFileWhole(const QString &path, QByteArrayView bytes)
{
    SafeFile file(path);
    return file.open() && file.write(bytes) && file.commit();
}

void SafeFile::startWriteback(QIODevice &device, qint64 offset, qint64 length)
{
    auto *file = qobject_cast<QFileDevice *>(&device);
    if (!file || !file->flush() || file->handle() < 0) return;
    // Only a hint: durability still comes from the sync in commit().
    ::sync_file_range(file->handle(), offset, length, SYNC_FILE_RANGE_WRITE);
}
