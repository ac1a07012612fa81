#include "lock/LockTable.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {
const QByteArray KernelTable = QByteArrayLiteral("/proc/locks");
QByteArray g_path = KernelTable;
int g_readings = 0;
// The device under which the table names a folder's files, by the folder and its own device: it
// takes a reading of the table to learn, and stays as long as the folder's file system.
struct FolderDevice
{
    quint64 statDevice = 0;
    quint64 tableDevice = 0;
};
QHash<QString, FolderDevice> g_folderDevices;

LockTable::FileId idFrom(const struct stat &status)
{
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

// Whether `found` says so of a line of the table; nothing where the table cannot be read. The
// kernel hands the table out a page at a time and goes on by position, so a line can slip past a
// reading while other locks come and go: a line counts as missing only when two readings in a row
// miss it.
std::optional<bool> inTable(const std::function<bool(const LockTable::Line &)> &found, int readings = 2)
{
    for (int reading = 0; reading < readings; ++reading) {
        ++g_readings;
        FILE *table = std::fopen(g_path.constData(), "re");
        if (!table) return std::nullopt;
        bool seen = false;
        char *text = nullptr;
        size_t capacity = 0;
        while (!seen && ::getline(&text, &capacity, table) >= 0)
            if (const std::optional<LockTable::Line> line = LockTable::parse(text)) seen = found(*line);
        const bool failed = std::ferror(table);
        std::free(text);
        std::fclose(table);
        if (failed) return std::nullopt;
        if (seen) return true;
    }
    return false;
}

// The device number under which the table names the files of `folder`. Mostly stat()'s, but
// not on every file system: btrfs gives each subvolume a number of its own, and the table the
// file system's. Learnt from a lock of this process's own on the folder, shared, so that it
// keeps nobody out.
quint64 tableDevice(const QString &folder, quint64 statDevice)
{
    const auto known = g_folderDevices.constFind(folder);
    if (known != g_folderDevices.cend() && known->statDevice == statDevice) return known->tableDevice;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return statDevice;
    struct stat status;
    quint64 device = statDevice;
    if (::fstat(fd, &status) == 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        const qint64 self = ::getpid();
        const std::optional<bool> tableRead = inTable([&](const LockTable::Line &line) {
            if (line.pid != self || line.file.inode != quint64(status.st_ino)) return false;
            device = line.file.device;
            return true;
        });
        // Kept also where the table does not show this process's own lock (a sandbox's /proc):
        // then it shows none of this folder's files either, and stat()'s number is as good as any.
        if (tableRead) g_folderDevices.insert(folder, {statDevice, device});
    }
    ::close(fd);
    return device;
}

// File systems whose locks may be held on other computers, where this computer's table cannot
// show them.
bool sharedOverNetwork(const QString &path)
{
    struct statfs system;
    if (::statfs(QFile::encodeName(path).constData(), &system) != 0) return true;
    switch (static_cast<unsigned long>(system.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE: sshfs and the like
    case 0x00C36400: // Ceph
    case 0x5346414F: // AFS
    case 0x01021997: // 9P
    case 0x01161970: // GFS2
    case 0x7461636F: // OCFS2
    case 0x0BD00BD0: // Lustre
    case 0x47504653: // GPFS
        return true;
    default:
        return false;
    }
}

QByteArray linkTarget(const char *link)
{
    char target[256];
    const ssize_t length = ::readlink(link, target, sizeof target);
    return length > 0 && size_t(length) < sizeof target ? QByteArray(target, length) : QByteArray();
}

// Whether the table shows the locks of every process on this computer. /proc numbers the
// processes as the one that mounted it, which must be this process's own (its "self" leads to
// this process's number) and the kernel's first numbering, which has this fixed identity; a
// sandbox's own has another.
bool showsEveryProcess()
{
    constexpr char FirstNumbering[] = "pid:[4026531836]";
    return linkTarget("/proc/self/ns/pid") == FirstNumbering &&
           linkTarget("/proc/self") == QByteArray::number(qint64(::getpid()));
}
} // namespace

std::optional<LockTable::Line> LockTable::parse(const char *text)
{
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10952975 0 EOF": the file as "major:minor:inode",
    // the device numbers in hex, after the pid; "1: -> FLOCK ..." for a process that waits.
    std::string fields[8];
    int count = 0;
    for (const char *at = text; *at && count < 8;) {
        while (*at == ' ' || *at == '\t' || *at == '\n')
            ++at;
        const char *end = at;
        while (*end && *end != ' ' && *end != '\t' && *end != '\n')
            ++end;
        if (end == at) break;
        fields[count++].assign(at, end);
        at = end;
    }
    if (count < 6 || fields[1] == "->") return std::nullopt;
    unsigned int major = 0;
    unsigned int minor = 0;
    unsigned long long inode = 0;
    long long pid = 0;
    char rest = 0;
    if (std::sscanf(fields[5].c_str(), "%x:%x:%llu%c", &major, &minor, &inode, &rest) != 3 ||
        std::sscanf(fields[4].c_str(), "%lld%c", &pid, &rest) != 1)
        return std::nullopt;
    return Line{pid, {quint64(makedev(major, minor)), quint64(inode)}};
}

std::optional<LockTable::FileId> LockTable::idOf(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return idFrom(status);
}

std::optional<bool> LockTable::holds(const QString &path)
{
    const std::optional<QList<bool>> held = holdEach({path});
    if (!held) return std::nullopt;
    return held->first();
}

bool LockTable::shownHeld(const QString &path)
{
    const std::optional<FileId> file = idOf(path);
    if (!file) return false;
    const FileId named{tableDevice(QFileInfo(path).absolutePath(), file->device), file->inode};
    return inTable([&](const Line &line) { return line.file == named; }, 1) == true;
}

std::optional<QList<bool>> LockTable::holdEach(const QStringList &paths)
{
    QList<FileId> named;
    for (const QString &path : paths) {
        const std::optional<FileId> file = idOf(path);
        if (!file) return std::nullopt;
        named.append({tableDevice(QFileInfo(path).absolutePath(), file->device), file->inode});
    }
    QList<bool> held(named.size(), false);
    qsizetype missing = held.size();
    const std::optional<bool> all = inTable([&](const Line &line) {
        for (qsizetype i = 0; i < named.size(); ++i)
            if (!held[i] && line.file == named[i]) {
                held[i] = true;
                --missing;
            }
        return missing == 0;
    });
    if (!all) return std::nullopt;
    return held;
}

bool LockTable::showsEveryHolder(const QString &ownFile)
{
    return showsEveryHolderBeside(ownFile) && holds(ownFile) == true;
}

bool LockTable::showsEveryHolderBeside(const QString &ownFile)
{
    return showsEveryProcess() && !sharedOverNetwork(ownFile);
}

void LockTable::setPath(const QString &path)
{
    g_path = path.isEmpty() ? KernelTable : QFile::encodeName(path);
    g_folderDevices.clear();
}

int LockTable::readings()
{
    return g_readings;
}
