#include "output/WorkbookWriter.h"

#include "grid/List.h"
#include "output/ReportFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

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
    QTemporaryDir work(QFileInfo(path).absolutePath() + QStringLiteral("/workbook-XXXXXX"));
    if (!work.isValid()) return false;
    const QString stagedPath = work.filePath(QStringLiteral("report.xlsx"));
    const QByteArray staged = QFile::encodeName(stagedPath);
    const QByteArray tmpdir = QFile::encodeName(work.path());

    lxw_workbook_options options = {};
    // Rows go out in order, so the library need not hold the whole sheet in memory.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *workbook = workbook_new_opt(staged.constData(), &options);
    if (!workbook) return false;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    if (!sheet) {
        workbook_close(workbook);
        return false;
    }

    const int columns = std::min(grid.ColumnCount, Columns);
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
            // A cell that cannot take its text (one too long for a sheet) is passed over.
            worksheet_write_string(sheet, lxw_row_t(row - 1), lxw_col_t(c - 1), utf8.constData(), nullptr);
        }
    }
    if (workbook_close(workbook) != LXW_NO_ERROR) return false;

    QFile result(stagedPath);
    if (!result.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = result.readAll();
    if (result.error() != QFileDevice::NoError) return false;
    return ReportFile::writeWhole(path, bytes);
}
