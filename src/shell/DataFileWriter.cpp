#include "shell/DataFileWriter.h"

#include "grid/List.h"
#include "platform/Prompter.h"
#include "platform/WriteRefusal.h"
#include "shell/ProgramEnd.h"
#include "shell/ProgramFolder.h"

#include <functional>

namespace {
DataFileWriter::Failure g_lastFailure = DataFileWriter::Failure::None;
int g_lastError = 0;

// Every write of the data file: refused while the file there holds another program's content,
// and an end of the program asked for meanwhile waits until the file is whole. The grid looks
// again right before its new file takes the data file's place; looking here as well spares the
// user a set-password window for a save that cannot be done.
bool write(List &grid, const QString &file, const std::function<bool()> &writeGrid)
{
    g_lastError = 0;
    if (grid.fileChangedElsewhere(file)) {
        g_lastFailure = DataFileWriter::Failure::ChangedElsewhere;
        return false;
    }
    ProgramEnd::WriteScope scope;
    const bool written = writeGrid();
    g_lastFailure = written                           ? DataFileWriter::Failure::None
                    : grid.lastSaveFoundFileChanged() ? DataFileWriter::Failure::ChangedElsewhere
                                                      : DataFileWriter::Failure::Unwritable;
    if (!written) g_lastError = grid.lastSaveError();
    return written;
}
} // namespace

bool DataFileWriter::save(List &grid)
{
    const QString file = ProgramFolder::dataFile();
    return write(grid, file, [&] { return grid.SaveFile(file, true); });
}

bool DataFileWriter::saveAs(List &grid)
{
    const QString file = ProgramFolder::dataFile();
    return write(grid, file, [&] { return grid.SaveFileAs(file, true); });
}

bool DataFileWriter::saveAsLoaded(List &grid)
{
    const QString file = ProgramFolder::dataFile();
    return write(grid, file, [&] { return grid.SaveFile(file, grid.iIsEncrypted); });
}

bool DataFileWriter::saveOrTakeBack(List &grid, const QString &file, int since)
{
    if (write(grid, file, [&] { return grid.SaveFile(file, true); })) {
        grid.ClearUndoRedo();
        return true;
    }
    // Each undo step takes one entry or one whole group, and every entry above the mark was
    // pushed by the changes being taken back.
    while (grid.UndoLogCount() > since)
        if (!grid.undo(1)) break;
    return false;
}

DataFileWriter::Failure DataFileWriter::lastFailure()
{
    return g_lastFailure;
}

QString DataFileWriter::saveFailedText()
{
    if (g_lastFailure == Failure::ChangedElsewhere) return changedElsewhereText();
    return unwritableText(
        QStringLiteral("Your data could not be saved! Your computer cannot write to the data file:"));
}

QString DataFileWriter::unwritableText(const QString &what)
{
    return what + WriteRefusal::failure(ProgramFolder::dataFile(), g_lastError, ProgramFolder::path());
}

QString DataFileWriter::changedElsewhereText()
{
    return QStringLiteral("Your data could not be saved! Another program changed your data file after ") +
           programTitle() +
           QStringLiteral(" read it, and its changes would be lost. Your last change was not saved. Close ") +
           programTitle() + QStringLiteral(" and start it again to go on with the data file as it is now.");
}
