#include "support/ScratchDisk.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Why no disk can be mounted in this test program; empty once it is in namespaces of its own.
QString &refusal()
{
    static QString why = QStringLiteral("the test program entered no mount namespace of its own: its test "
                                        "class's initMain() calls no ScratchDisk::enterOwnNamespace()");
    return why;
}

// Whether the mounts are made in a user namespace of the test's own, where the power to make them
// is held back from all else.
bool &inOwnUsers()
{
    static bool own = false;
    return own;
}

QString systemSays(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool writeFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    return ::close(fd) == 0 && written;
}

// The user namespace gives its maker every power over what its users own: left in force, it
// would let the user write through the modes of his own read-only files and folders, which rows
// make to be refused. This thread takes up the power to mount only while it mounts; the threads
// that start later inherit none.
bool mountPower(bool on)
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (__user_cap_data_struct &set : data)
        set.effective = 0;
    if (on) data[CAP_TO_INDEX(CAP_SYS_ADMIN)].effective = CAP_TO_MASK(CAP_SYS_ADMIN);
    return ::syscall(SYS_capset, &header, data) == 0;
}

int mountWithPower(const char *source, const QString &target, const char *type, unsigned long flags,
                   const char *options)
{
    if (inOwnUsers() && !mountPower(true)) return -1;
    const int result = ::mount(source, QFile::encodeName(target).constData(), type, flags, options);
    const int error = errno;
    if (inOwnUsers()) (void)mountPower(false);
    errno = error;
    return result;
}

// Enters the namespaces; why not, where the system refuses them. `entered` tells whether this
// process is in a user namespace of its own even so. The user keeps his own numbers there, so
// that the files he makes, on the disk and elsewhere, are his as the tests see them.
QString enter(bool *entered)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const bool root = uid == 0;
    if (::unshare(CLONE_NEWNS | (root ? 0 : CLONE_NEWUSER)) != 0)
        return systemSays(root ? "no mount namespace of its own for the small disk"
                               : "this system allows no user namespace of its own for the small disk");
    *entered = !root;
    if (!root &&
        (!writeFile("/proc/self/setgroups", "deny") ||
         !writeFile("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") ||
         !writeFile("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1")))
        return systemSays("the user namespace of its own could not map the user");
    // Shared mounts would carry the disk back to the machine's own table.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return systemSays("the mounts of its own could not be kept from the machine's");
    if (!root && !mountPower(false)) return systemSays("the user namespace's powers could not be held back");
    return QString();
}

// Enters the namespaces in a child first: a user namespace entered but not mapped would leave the
// test program nobody's for good.
QString tried()
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return systemSays("no pipe to try a namespace of its own");
    const pid_t child = ::fork();
    if (child < 0) return systemSays("no child to try a namespace of its own");
    if (child == 0) {
        ::close(channel[0]);
        bool entered = false;
        const QByteArray why = enter(&entered).toLocal8Bit();
        const bool sent = ::write(channel[1], why.constData(), size_t(why.size())) == why.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray why;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        why.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the trial of a namespace of its own ended early");
    return QString::fromLocal8Bit(why);
}
} // namespace

void ScratchDisk::enterOwnNamespace()
{
    if (::geteuid() != 0)
        if (const QString why = tried(); !why.isEmpty()) {
            refusal() = why;
            return;
        }
    bool entered = false;
    refusal() = enter(&entered);
    if (!refusal().isEmpty() && entered)
        qFatal("The test program is stuck in a user namespace it could not make its own: %s",
               qPrintable(refusal()));
    inOwnUsers() = entered;
}

ScratchDisk::ScratchDisk()
{
    if (!refusal().isEmpty()) {
        m_missing = refusal();
        return;
    }
    if (!m_folder.isValid()) {
        m_missing = QStringLiteral("no folder to mount the small disk on");
        return;
    }
    if (mountWithPower("tmpfs", path(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") != 0)
        m_missing = systemSays("no small disk could be mounted");
}

ScratchDisk::~ScratchDisk()
{
    if (!m_missing.isEmpty()) return;
    if (inOwnUsers() && !mountPower(true)) return;
    ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    if (inOwnUsers()) (void)mountPower(false);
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
    return mountWithPower(nullptr, path(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) ==
           0;
}
