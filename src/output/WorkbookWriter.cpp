#include "output/WorkbookWriter.h"

#include "grid/List.h"
#include "output/WorkbookReader.h"
#include "platform/HeldFiles.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {
// Writes the workbook at `staged`, with the library's temporary files in `work`; the number of
// cells written goes to *cells. False on the first failure, with the workbook freed.
bool makeWorkbook(const QString &staged, const QString &work, const List &grid,
                  const std::function<void(qint32 row)> &progress, qint64 *cells)
{
    const QByteArray stagedPath = QFile::encodeName(staged);
    const QByteArray tmpdir = QFile::encodeName(work);
    lxw_workbook_options options = {};
    // Rows go out in order, so the library need not hold the whole sheet in memory.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *workbook = workbook_new_opt(stagedPath.constData(), &options);
    if (!workbook) return false;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    if (!sheet) {
        lxw_workbook_free(workbook);
        return false;
    }

    const int columns = std::min(grid.ColumnCount, WorkbookWriter::Columns);
    QByteArray utf8;
    for (qint32 row = 1; row <= grid.ListCount; ++row) {
        bool any = false;
        for (int c = 1; c <= columns && !any; ++c)
            any = !grid.cellAt(row, c).Text.isEmpty();
        if (!any) continue;
        if (progress) progress(row);
        for (int c = 1; c <= columns; ++c) {
            const QString &text = grid.cellAt(row, c).Text;
            // An empty text leaves the cell empty, as writing it would.
            if (text.isEmpty()) continue;
            utf8 = text.toUtf8();
            // A cell that cannot take its text (one too long for a sheet) fails the workbook:
            // one that showed less than the report would pass for all of it.
            if (worksheet_write_string(sheet, lxw_row_t(row - 1), lxw_col_t(c - 1), utf8.constData(),
                                       nullptr) != LXW_NO_ERROR) {
                lxw_workbook_free(workbook);
                return false;
            }
            ++*cells;
        }
    }
    // Frees the workbook whatever the outcome.
    return workbook_close(workbook) == LXW_NO_ERROR;
}
} // namespace

QString WorkbookWriter::workFolderPrefix()
{
    return QStringLiteral("workbook-");
}

QString WorkbookWriter::stagedName()
{
    return QStringLiteral("report.xlsx");
}

QString WorkbookWriter::columnLetters(int column)
{
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

bool WorkbookWriter::write(const QString &path, const List &grid,
                           const std::function<void(qint32 row)> &progress)
{
    // The library writes its parts and the zip into a private folder beside the target; the
    // finished workbook then reaches `path` whole through the program's one file writer.
    QTemporaryDir work(QFileInfo(path).absolutePath() + QLatin1Char('/') + workFolderPrefix() +
                       QStringLiteral("XXXXXX"));
    if (!work.isValid()) return false;
    const QString staged = work.filePath(stagedName());
    qint64 cells = 0;
    if (!makeWorkbook(staged, work.path(), grid, progress, &cells)) {
        // After a failure the library may still hold some of its files open, removed but taking
        // their room on the disk until the program ends: on a full disk, the disk stays full.
        HeldFiles::releaseBelow(work.path());
        return false;
    }
    // The library does not check its own writes to its temporary files: on a full disk it can
    // finish a workbook that lacks the rows that did not fit.
    if (WorkbookReader::cellCount(staged) != cells) return false;

    QFile result(staged);
    if (!result.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = result.readAll();
    if (result.error() != QFileDevice::NoError) return false;
    // The workbook's name is one the export made up: a link in its place is replaced.
    return writeFileWhole(path, bytes, SafeFile::Link::Replace);
}
