#include "grid/GridFileFormat.h"
#include "grid/List.h"
#include "grid/ListPasswordGate.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QHash>

#include <algorithm>

// The whole file is read, deciphered and parsed in memory in one pass: no clear text ever
// reaches a temporary file, and nothing else runs in the middle of a load or a save.

ListLoadResult List::OpenFile(const QString &FileName)
{
    if (!QFile::exists(FileName)) return endLoad(FileName, nullptr, ListLoadResult::Missing);
    QFile file(FileName);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) return endLoad(FileName, &bytes, ListLoadResult::Loaded);
    }
    return endLoad(FileName, nullptr, ListLoadResult::Unreadable);
}

ListLoadResult List::OpenBytes(const QString &FileName, QByteArray bytes)
{
    return endLoad(FileName, &bytes, ListLoadResult::Loaded);
}

ListLoadResult List::endLoad(const QString &FileName, QByteArray *bytes, ListLoadResult withoutBytes)
{
    m_currentFileName = FileName;
    iIsEncrypted = false;
    m_filePassword.clear();
    m_lastLoadDamaged = false;
    const ListLoadResult result = bytes ? loadBytes(*bytes) : withoutBytes;

    // Every load ends with both journals empty, also one that found nothing to load; the
    // columns the header added pushed entries of their own.
    ClearUndoRedo();
    RenderAll();
    SetScrollers();
    m_lastLoad = result;
    return result;
}

bool List::acceptPasswordLine(const QString &line)
{
    if (m_passwordGate) return m_passwordGate->acceptFilePassword(line);
    // Without a password window only the lines that mean "no password" pass.
    return line.isEmpty() || line == QLatin1String(GridFileFormat::NoPasswordLine);
}

ListLoadResult List::loadBytes(QByteArray &bytes)
{
    const QByteArray key = GridFileFormat::fileKey();
    if (bytes.startsWith(GridFileFormat::encipheredMarker(key))) GridFileFormat::cipher(bytes, key);

    const QByteArrayView data(bytes);
    qsizetype pos = 0;
    QByteArrayView line;
    int lineNumber = 0;
    int headerLine = 1;
    bool anyContent = false;
    bool gap = false;
    std::optional<GridFileFormat::Header> header;
    std::optional<qint64> rowCount;

    // The header and the row count are checked before the grid is touched, so that a file that
    // is no grid leaves the grid as it was.
    while (!rowCount && GridFileFormat::nextLine(data, &pos, &line)) {
        ++lineNumber;
        if (lineNumber == 1 && line.startsWith(QByteArrayView(GridFileFormat::Marker))) {
            iIsEncrypted = true;
            headerLine = 3;
            anyContent = true;
            continue;
        }
        if (lineNumber == 2 && headerLine == 3) {
            const QString passwordLine = GridFileFormat::decodeText(line);
            if (!acceptPasswordLine(passwordLine)) return ListLoadResult::PasswordRefused;
            m_filePassword = passwordLine;
            continue;
        }
        if (line.isEmpty()) {
            gap = true;
            continue;
        }
        anyContent = true;
        if (gap) return ListLoadResult::Unreadable;
        if (lineNumber == headerLine) {
            header = GridFileFormat::parseHeader(line);
            if (!header) return ListLoadResult::Unreadable;
        } else {
            rowCount = GridFileFormat::parseRowCount(line);
            if (!rowCount || *rowCount > GridFileFormat::MaxRowCount) return ListLoadResult::Unreadable;
        }
    }
    if (!header || !rowCount) return anyContent ? ListLoadResult::Unreadable : ListLoadResult::Loaded;

    // Every line the program writes ends with CR LF: a file that stops without one was cut short.
    bool damaged = !data.endsWith(QByteArrayView("\r\n"));

    ClearEntireList();
    const qsizetype entries = std::min<qsizetype>(header->entries.size(), std::max(header->columnCount, 1));
    for (qsizetype i = 0; i < entries; ++i) {
        const std::optional<GridFileFormat::HeaderEntry> &entry = header->entries.at(i);
        if (!entry) continue;
        if (i == 0) {
            LetWidthColumn(1, entry->width);
            m_columns[1].caption = entry->caption;
            placeHeaders();
        } else {
            AddColumn(0, entry->width, entry->caption);
        }
    }

    m_rows.clear();
    resizeRows(qint32(std::max<qint64>(*rowCount, 1)));
    fitRowNumbers();

    // Names, dates and notes repeat throughout a data file: cells that share a text share one
    // string, which saves an allocation per cell on load and memory for as long as it is held.
    QHash<QByteArrayView, QString> shared;
    constexpr qsizetype SharedTextMax = 48;
    constexpr qsizetype SharedTextsMax = 8192;
    while (GridFileFormat::nextLine(data, &pos, &line)) {
        if (line.isEmpty()) continue;
        const std::optional<GridFileFormat::CellLine> cell = GridFileFormat::parseCellLine(line);
        if (!cell || !inCells(cell->row, cell->column)) {
            damaged = true;
            continue;
        }
        GridRow &row = rowRef(cell->row);
        CellRecord &target = row.cellRef(cell->column, ColumnCount);
        target.Bold = cell->bold;
        target.Italic = cell->italic;
        target.Underlined = cell->underlined;
        target.Color = cell->color;
        if (cell->text.size() > SharedTextMax) {
            target.Text = GridFileFormat::decodeText(cell->text);
        } else if (auto it = shared.constFind(cell->text); it != shared.constEnd()) {
            target.Text = *it;
        } else {
            target.Text = GridFileFormat::decodeText(cell->text);
            if (shared.size() < SharedTextsMax) shared.insert(cell->text, target.Text);
        }
    }
    m_lastLoadDamaged = damaged;
    return ListLoadResult::Loaded;
}

bool List::SaveFile(const QString &FileName, bool Encrypted)
{
    if (FileName != m_currentFileName) return SaveFileAs(FileName, Encrypted);
    // A grid that was neither loaded nor saved protected takes its password line from the
    // set-password window.
    if (Encrypted && !iIsEncrypted) return SaveFileAs(FileName, Encrypted);
    return writeFile(FileName, Encrypted ? &m_filePassword : nullptr);
}

bool List::SaveFileAs(const QString &FileName, bool Encrypted)
{
    if (!Encrypted) {
        iIsEncrypted = false;
        m_currentFileName = FileName;
        return writeFile(FileName, nullptr);
    }
    QString password;
    const bool confirmed = m_passwordGate ? m_passwordGate->askNewPassword(&password) : true;
    if (!confirmed) return false; // nothing written, the target untouched
    m_currentFileName = FileName;
    iIsEncrypted = true;
    return writeFile(FileName, &password);
}

QByteArray List::plainForm() const
{
    QByteArray out;
    out.reserve(qsizetype(ListCount) * 64 + 4096);
    appendPlainForm(out);
    return out;
}

ListLoadResult List::loadPlainForm(QByteArray bytes)
{
    // Only the grid's own plain form: a protected file would ask for its password here.
    const QByteArrayView data(bytes);
    if (data.trimmed().isEmpty() || data.startsWith(QByteArrayView(GridFileFormat::Marker)) ||
        data.startsWith(GridFileFormat::encipheredMarker(GridFileFormat::fileKey())))
        return ListLoadResult::Unreadable;
    m_lastLoadDamaged = false;
    iIsEncrypted = false;
    const ListLoadResult result = loadBytes(bytes);
    if (result != ListLoadResult::Loaded || iIsEncrypted) return ListLoadResult::Unreadable;
    m_filePassword.clear();
    ClearUndoRedo();
    RenderAll();
    SetScrollers();
    return result;
}

void List::appendPlainForm(QByteArray &out) const
{
    QList<GridFileFormat::HeaderEntry> columns;
    columns.reserve(ColumnCount);
    for (int c = 1; c <= ColumnCount; ++c)
        columns.append({m_columns[size_t(c)].caption, m_columns[size_t(c)].width});
    GridFileFormat::appendHeader(out, ColumnCount, columns);
    GridFileFormat::appendRowCount(out, ListCount);
    for (qint32 r = 1; r <= ListCount; ++r) {
        const GridRow &row = rowAt(r);
        const int last = std::min(row.lastStoredColumn(), ColumnCount);
        for (int c = 1; c <= last; ++c) {
            const CellRecord &cell = row.cell(c);
            if (!cell.Text.isEmpty()) GridFileFormat::appendCellLine(out, cell, c, r);
        }
    }
}

bool List::writeFile(const QString &FileName, const QString *passwordLine)
{
    QByteArray out;
    out.reserve(qsizetype(ListCount) * 64 + 4096);
    if (passwordLine) {
        out.append(GridFileFormat::Marker);
        GridFileFormat::endLine(out);
        GridFileFormat::appendSingleLine(out, *passwordLine);
        GridFileFormat::endLine(out);
    }
    appendPlainForm(out);
    if (passwordLine) GridFileFormat::cipher(out, GridFileFormat::fileKey());

    // The old file stays until the new one is complete and synced.
    return writeFileWhole(FileName, out);
}
