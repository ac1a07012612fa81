#include "lock/LockHolder.h"

#include "lock/LockFile.h"
#include "lock/LockTestHooks.h"
#include "lock/LockWaits.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {
const QByteArray KernelTable = QByteArrayLiteral("/proc/locks");
QByteArray g_tablePath = KernelTable;
int g_readings = 0;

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

// The file at `name` opened to be locked: for writing where it may be, as a network file system
// may refuse the lock on a file opened for reading only; not open where it cannot be opened.
Descriptor openToLock(const QByteArray &name)
{
    Descriptor fd(::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen())
        fd = Descriptor(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return fd;
}

// Whether the lock on `fd` shows a holder: Unseen where the file system refuses to tell. Held by
// this process where nobody holds it, until `fd` is closed.
LockHolder::Verdict lockedThrough(const Descriptor &fd)
{
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return LockHolder::Verdict::Nobody;
    return errno == EWOULDBLOCK ? LockHolder::Verdict::Someone : LockHolder::Verdict::Unseen;
}
} // namespace

void LockTestHooks::setTablePath(const QString &path)
{
    g_tablePath = path.isEmpty() ? KernelTable : QFile::encodeName(path);
}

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
    return Line{pid, quint64(makedev(major, minor)), quint64(inode)};
}

std::optional<LockTable::Look> LockTable::look(const QString &path, const QString &ownFile, int readings)
{
    struct stat file;
    struct stat own;
    if (::lstat(QFile::encodeName(path).constData(), &file) != 0 ||
        ::lstat(QFile::encodeName(ownFile).constData(), &own) != 0)
        return std::nullopt;
    const qint64 self = ::getpid();
    // The device of this process's own lock in the table, and those of the lines that name the
    // file's number: the same number may stand for files of other file systems.
    std::optional<quint64> folderDevice;
    QList<quint64> devices;
    // Where the table shows no lock of this process's own, stat()'s number is as good as any.
    const auto held = [&] { return devices.contains(folderDevice.value_or(quint64(file.st_dev))); };
    const auto shownHeld = [&] { return folderDevice && held(); };
    for (int reading = 0; reading < readings && !shownHeld(); ++reading) {
        ++g_readings;
        const std::unique_ptr<FILE, int (*)(FILE *)> table(std::fopen(g_tablePath.constData(), "re"),
                                                           &std::fclose);
        if (!table) return std::nullopt;
        char *text = nullptr;
        size_t capacity = 0;
        while (!shownHeld() && ::getline(&text, &capacity, table.get()) >= 0) {
            const std::optional<Line> line = parse(text);
            if (!line) continue;
            if (line->pid == self && line->inode == quint64(own.st_ino)) folderDevice = line->device;
            if (line->inode == quint64(file.st_ino)) devices.append(line->device);
        }
        std::free(text);
        if (std::ferror(table.get())) return std::nullopt;
    }
    return Look{held(), folderDevice.has_value()};
}

bool LockTable::showsEveryHolderBeside(const QString &ownFile)
{
    return showsEveryProcess() && !sharedOverNetwork(ownFile);
}

int LockTable::readings()
{
    return g_readings;
}

LockHolder::LockHolder() : m_readingsBefore(LockTable::readings()) {}

LockHolder::Verdict LockHolder::of(const QString &path)
{
    const Descriptor fd = openToLock(QFile::encodeName(path));
    if (fd.isOpen())
        if (const Verdict verdict = lockedThrough(fd); verdict != Verdict::Unseen) return verdict;
    // A lock that is still the one the table was asked about has its answer: a start that waits
    // for its copy to end reads the table once, not in every pause.
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    if (!stamp) return Verdict::Nobody;
    return stamp == m_asked ? m_answer : Verdict::Unseen;
}

LockHolder::Verdict LockHolder::askTable(const QString &path, const FileStamp &judged, const QString &ownFile)
{
    // Room for the two readings that tell a file missing from the table, or no look at all.
    const int left = LockWaits::MostTableReadings - (LockTable::readings() - m_readingsBefore);
    if (left < 2) return Verdict::Unseen;
    const std::optional<LockTable::Look> seen = LockTable::look(path, ownFile, left);
    Verdict answer = Verdict::Unseen;
    if (seen && seen->held)
        answer = Verdict::Someone;
    else if (seen && seen->ownShown && LockTable::showsEveryHolderBeside(ownFile))
        answer = Verdict::Nobody;
    m_asked = judged;
    m_answer = answer;
    return answer;
}

LockHolder::Removal LockHolder::removeUnheld(const QString &path, const FileStamp &judged,
                                             const QString &ownFile, bool unseenGoes)
{
    using Outcome = Removal::Outcome;
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::lstat(name.constData(), &status) != 0) return {Outcome::Removed};
    if (FileStamp::of(status) != judged) return {Outcome::MadeAnew};
    // Kept open until the file is gone: its number cannot go to another file meanwhile, and its
    // lock keeps anyone else from taking it.
    const Descriptor fd = openToLock(name);
    Verdict holder = Verdict::Unseen;
    if (fd.isOpen()) {
        if (::fstat(fd.get(), &status) != 0 || FileStamp::of(status) != judged) return {Outcome::MadeAnew};
        holder = lockedThrough(fd);
    }
    // Whoever holds it is in the kernel's table, whatever the file's owner and mode.
    if (holder == Verdict::Unseen) holder = askTable(path, judged, ownFile);
    if (holder == Verdict::Someone) return {Outcome::Held};
    if (holder == Verdict::Unseen && !unseenGoes) return {Outcome::Unseen};
    const LockFile::Unlinked unlinked = LockFile::unlinkIfStill(name, fd, judged);
    switch (unlinked.outcome) {
    case LockFile::Unlinked::Outcome::Removed:
        return {Outcome::Removed};
    case LockFile::Unlinked::Outcome::Other:
        return {Outcome::MadeAnew};
    case LockFile::Unlinked::Outcome::Failed:
        break;
    }
    return {Outcome::Failed, unlinked.error};
}
