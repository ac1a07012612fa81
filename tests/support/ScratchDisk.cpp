#include "support/ScratchDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

ScratchDisk::ScratchDisk()
{
    if (::geteuid() != 0) {
        m_missing = QStringLiteral("only root may mount the small disk this test fills or makes read-only");
        return;
    }
    if (!m_folder.isValid()) {
        m_missing = QStringLiteral("no folder to mount the small disk on");
        return;
    }
    if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=256k,mode=0755") != 0)
        m_missing =
            QStringLiteral("no small disk could be mounted: ") + QString::fromLocal8Bit(std::strerror(errno));
}

ScratchDisk::~ScratchDisk()
{
    if (m_missing.isEmpty()) ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

bool ScratchDisk::fill()
{
    const int fd = ::open(QFile::encodeName(path() + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    static const char block[4096] = {};
    // Block by block, then byte by byte into the last block's room.
    for (size_t size = sizeof(block); size > 0; size /= 2)
        while (::write(fd, block, size) == ssize_t(size)) {
        }
    const bool full = errno == ENOSPC;
    return ::close(fd) == 0 && full;
}

bool ScratchDisk::makeReadOnly()
{
    return ::mount(nullptr, QFile::encodeName(path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                   nullptr) == 0;
}
