// Feeds arbitrary bytes to the grid data file loader, as they are and enciphered behind a
// marker and password line, and checks that what was loaded is a sane grid that saves and loads
// again to the same shape and whole.
#include "grid/GridFileFormat.h"
#include "grid/List.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
void check(bool condition)
{
    if (!condition) std::abort();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.grid"));
    const QString again = dir.filePath(QStringLiteral("again.grid"));

    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!bytes.isEmpty() && (bytes.at(0) & 1)) {
        bytes = "#@#\r\n\r\n" + bytes.mid(1);
        if (!GridFileFormat::cipher(bytes, GridFileFormat::fileKey())) return 0;
    }
    if (!writeBytes(input, bytes)) return 0;

    List grid;
    const ListLoadResult result = grid.OpenFile(input);
    check(grid.ListCount >= 1 && grid.ListCount <= GridFileFormat::MaxRowCount);
    check(grid.ColumnCount >= 1 && grid.ColumnCount <= List::MaxColumns);
    check(grid.UndoLogCount() == 0 && grid.RedoLogCount() == 0);

    // The bytes a caller already read (the restore reads a backup once) load as the file does.
    List fromBytes;
    check(fromBytes.OpenBytes(input, bytes) == result);
    check(fromBytes.lastLoadDamaged() == grid.lastLoadDamaged());
    check(fromBytes.ListCount == grid.ListCount && fromBytes.ColumnCount == grid.ColumnCount);
    if (result != ListLoadResult::Loaded) {
        check(!grid.lastLoadDamaged());
        return 0;
    }

    // What the program writes is whole: it never loads as damaged, whatever it was saved from.
    check(grid.SaveFile(again, false));
    List reloaded;
    check(reloaded.OpenFile(again) == ListLoadResult::Loaded);
    check(!reloaded.lastLoadDamaged());
    check(reloaded.ColumnCount <= grid.ColumnCount);
    check(reloaded.ListCount == grid.ListCount);
    return 0;
}
