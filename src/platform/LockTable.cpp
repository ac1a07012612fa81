#include "platform/LockTable.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
const QByteArray KernelTable = QByteArrayLiteral("/proc/locks");
QByteArray g_path = KernelTable;

LockTable::FileId idFrom(const struct stat &status)
{
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

// The file a line of the table names, written "major:minor:inode", the device numbers in hex;
// nothing for a line that names no file, and for a process that waits for a lock it does not
// hold yet ("->").
std::optional<LockTable::FileId> lockedFile(const char *line)
{
    char first[32];
    char second[32];
    if (std::sscanf(line, "%31s %31s", first, second) != 2 || std::string_view(second) == "->")
        return std::nullopt;
    // The first field that holds two colons; the ones before it hold letters and numbers only.
    for (const char *field = line; *field;) {
        while (*field == ' ' || *field == '\t')
            ++field;
        const char *end = field;
        int colons = 0;
        while (*end && *end != ' ' && *end != '\t' && *end != '\n')
            colons += *end++ == ':';
        if (colons == 2) {
            unsigned int major = 0;
            unsigned int minor = 0;
            unsigned long long inode = 0;
            char rest = 0;
            const std::string text(field, end);
            if (std::sscanf(text.c_str(), "%x:%x:%llu%c", &major, &minor, &inode, &rest) != 3)
                return std::nullopt;
            return LockTable::FileId{quint64(makedev(major, minor)), quint64(inode)};
        }
        if (end == field) break;
        field = end;
    }
    return std::nullopt;
}

QByteArray linkTarget(const char *link)
{
    char target[256];
    const ssize_t length = ::readlink(link, target, sizeof target);
    return length > 0 && size_t(length) < sizeof target ? QByteArray(target, length) : QByteArray();
}
} // namespace

std::optional<LockTable::FileId> LockTable::idOf(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return idFrom(status);
}

std::optional<LockTable::FileId> LockTable::idOf(int descriptor)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0) return std::nullopt;
    return idFrom(status);
}

std::optional<bool> LockTable::lists(const FileId &file)
{
    FILE *table = std::fopen(g_path.constData(), "re");
    if (!table) return std::nullopt;
    bool listed = false;
    char *line = nullptr;
    size_t capacity = 0;
    while (!listed && ::getline(&line, &capacity, table) >= 0)
        listed = lockedFile(line) == file;
    const bool failed = std::ferror(table);
    std::free(line);
    std::fclose(table);
    if (failed) return std::nullopt;
    return listed;
}

bool LockTable::showsEveryProcess()
{
    // The first process numbering of the kernel has this fixed identity; a sandbox's own has
    // another. /proc numbers the processes as the one that mounted it, which must be this
    // process's own: its "self" then leads to this process's number.
    constexpr char FirstNumbering[] = "pid:[4026531836]";
    return linkTarget("/proc/self/ns/pid") == FirstNumbering &&
           linkTarget("/proc/self") == QByteArray::number(qint64(::getpid()));
}

void LockTable::setPath(const QString &path)
{
    g_path = path.isEmpty() ? KernelTable : QFile::encodeName(path);
}
