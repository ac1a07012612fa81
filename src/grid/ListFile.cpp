#include "grid/GridFileFormat.h"
#include "grid/GridFileReader.h"
#include "grid/GridFileWriter.h"
#include "grid/List.h"
#include "grid/ListPasswordGate.h"
#include "grid/SharedTexts.h"
#include "platform/RegularFile.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>

// The whole file is read, deciphered and parsed in memory in one pass: no clear text ever
// reaches a temporary file, and nothing else runs in the middle of a load or a save.

ListLoadResult List::OpenFile(const QString &FileName)
{
    // Taken before the read: a file that changes during it no longer matches afterwards.
    const std::optional<FileStamp> stamp = FileStamp::of(FileName);
    // Whatever comes of the load, this is the file a later save would replace.
    m_seenFile = SeenFile{FileName, stamp, std::nullopt};
    // A pipe in the file's place would hold the load, and with it the start-up, until a writer
    // came: whatever is no regular file is unreadable.
    QFile file;
    int error = 0;
    if (!RegularFile::open(file, FileName, QIODevice::ReadOnly | QIODevice::Unbuffered, &error)) {
        if (error == ENOENT || error == ENOTDIR) return endLoad(FileName, nullptr, ListLoadResult::Missing);
        // One that this user may not open is not missing, nor damaged: it may be whole.
        const ListLoadResult result =
            endLoad(FileName, nullptr, error ? ListLoadResult::NotOpened : ListLoadResult::Unreadable);
        m_lastOpenError = error;
        return result;
    }
    std::optional<ContentDigest::Value> digest;
    const ListLoadResult result = endLoad(FileName, &file, ListLoadResult::Unreadable, &digest);
    m_seenFile->digest = digest;
    if (result == ListLoadResult::Loaded && !m_lastLoadDamaged) noteFileCopy(stamp);
    return result;
}

bool List::holdsFileOf(const QString &path) const
{
    if (!m_fileCopy || m_fileCopy->rowsRevision != m_rows.revision() || m_fileCopy->rows != ListCount)
        return false;
    return m_fileCopy->columns == savedColumns() && FileStamp::of(path) == m_fileCopy->file;
}

bool List::fileChangedElsewhere(const QString &path)
{
    if (!m_seenFile || m_seenFile->path != path) return false;
    const std::optional<FileStamp> now = FileStamp::of(path);
    if (!now || now->size == 0 || now == m_seenFile->stamp) return false;
    // Only the content tells, and what was read counts only if the file stood still meanwhile.
    if (!m_seenFile->digest) return true;
    const std::optional<ContentDigest::Value> digest = ContentDigest::ofFile(path);
    if (!digest || digest != m_seenFile->digest || FileStamp::of(path) != now) return true;
    // The grid still holds what the file holds.
    if (m_fileCopy && m_seenFile->stamp && m_fileCopy->file == *m_seenFile->stamp) m_fileCopy->file = *now;
    m_seenFile->stamp = now;
    return false;
}

QList<GridFileFormat::HeaderEntry> List::savedColumns() const
{
    QList<GridFileFormat::HeaderEntry> columns;
    columns.reserve(ColumnCount);
    for (int c = 1; c <= ColumnCount; ++c)
        columns.append({m_columns[size_t(c)].caption, m_columns[size_t(c)].fileWidth});
    return columns;
}

void List::noteFileCopy(const std::optional<FileStamp> &stamp)
{
    if (!stamp) {
        m_fileCopy.reset();
        return;
    }
    m_fileCopy = FileCopy{*stamp, m_rows.revision(), ListCount, savedColumns()};
}

ListLoadResult List::OpenBytes(const QString &FileName, QByteArray bytes)
{
    m_seenFile.reset();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return endLoad(FileName, &buffer, ListLoadResult::Loaded);
}

ListLoadResult List::endLoad(const QString &FileName, QIODevice *source, ListLoadResult withoutSource,
                             std::optional<ContentDigest::Value> *digest)
{
    m_currentFileName = FileName;
    iIsEncrypted = false;
    m_filePassword.clear();
    m_lastLoadDamaged = false;
    m_lastOpenError = 0;
    m_fileCopy.reset();

    ListLoadResult result = withoutSource;
    if (source) {
        GridFileReader reader(*source, source->size());
        result = load(reader);
        if (digest) *digest = reader.digestOfWhole();
        if (reader.deviceFailed()) {
            // The disk failed it, not its content: like a file that could not be opened.
            m_lastOpenError = EIO;
            result = ListLoadResult::NotOpened;
        } else if (reader.readFailed()) {
            m_lastLoadDamaged = result == ListLoadResult::Loaded;
            result = ListLoadResult::Unreadable;
        }
    }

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

ListLoadResult List::load(GridFileReader &reader)
{
    QByteArrayView line;
    int lineNumber = 0;
    int headerLine = 1;
    bool anyContent = false;
    bool gap = false;
    std::optional<GridFileFormat::Header> header;
    std::optional<qint64> rowCount;

    // The header and the row count are checked before the grid is touched, so that a file that
    // is no grid leaves the grid as it was.
    while (!rowCount && reader.nextLine(&line)) {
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
    if (!header || !rowCount) {
        if (anyContent || reader.cutShort()) return ListLoadResult::Unreadable;
        return ListLoadResult::Loaded;
    }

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
    writeTextsInBulk();
    resizeRows(qint32(std::max<qint64>(*rowCount, 1)));
    fitRowNumbers();

    // The writer puts a row's cells on consecutive lines in column order: they are gathered and
    // stored once the row is complete, in a block of exactly their number.
    SharedTexts texts;
    bool damaged = false;
    qint32 pendingRow = 0;
    std::vector<GridFileFormat::CellLine> pending; // their texts are in pendingTexts
    std::vector<QString> pendingTexts;
    auto storePending = [&]() {
        if (pending.empty()) return;
        GridRow *row = rowRef(pendingRow);
        const int room = row ? row->storedCount() + int(pending.size()) : 0;
        for (size_t i = 0; i < pending.size(); ++i) {
            const GridFileFormat::CellLine &cell = pending[i];
            CellRecord *target = !row                                    ? nullptr
                                 : cell.column > row->lastStoredColumn() ? row->appendCell(cell.column, room)
                                                                         : row->cellRef(cell.column);
            if (!target) {
                damaged = true;
                continue;
            }
            target->Bold = cell.bold;
            target->Italic = cell.italic;
            target->Underlined = cell.underlined;
            target->Color = cell.color;
            writeCellText(*target, cell.column, std::move(pendingTexts[i]));
        }
        pending.clear();
        pendingTexts.clear();
    };
    while (reader.nextLine(&line)) {
        if (line.isEmpty()) continue;
        const std::optional<GridFileFormat::CellLine> cell = GridFileFormat::parseCellLine(line);
        if (!cell || !inCells(cell->row, cell->column)) {
            damaged = true;
            continue;
        }
        if (cell->row != pendingRow || (!pending.empty() && cell->column <= pending.back().column)) {
            storePending();
            pendingRow = cell->row;
        }
        pending.push_back(*cell);
        pendingTexts.push_back(texts.text(cell->text));
    }
    storePending();
    m_lastLoadDamaged = damaged || reader.cutShort();
    return ListLoadResult::Loaded;
}

bool List::SaveFile(const QString &FileName, bool Encrypted)
{
    m_saveFoundFileChanged = false;
    m_lastSaveError = 0;
    if (FileName != m_currentFileName) return SaveFileAs(FileName, Encrypted);
    // A grid that was neither loaded nor saved protected takes its password line from the
    // set-password window.
    if (Encrypted && !iIsEncrypted) return SaveFileAs(FileName, Encrypted);
    return writeFile(FileName, Encrypted ? &m_filePassword : nullptr);
}

bool List::SaveFileAs(const QString &FileName, bool Encrypted)
{
    m_saveFoundFileChanged = false;
    m_lastSaveError = 0;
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

std::optional<QByteArray> List::plainForm() const
{
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    GridFileWriter writer(buffer, false);
    if (!writePlainForm(writer)) return std::nullopt;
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
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    GridFileReader reader(buffer, buffer.size());
    const ListLoadResult result = load(reader);
    if (reader.readFailed() || result != ListLoadResult::Loaded || iIsEncrypted)
        return ListLoadResult::Unreadable;
    m_filePassword.clear();
    ClearUndoRedo();
    RenderAll();
    SetScrollers();
    // A report that opens in part would pass for the whole report.
    return m_lastLoadDamaged ? ListLoadResult::Unreadable : result;
}

bool List::writePlainForm(GridFileWriter &writer) const
{
    QByteArray &out = writer.buffer();
    GridFileFormat::appendHeader(out, ColumnCount, savedColumns());
    GridFileFormat::appendRowCount(out, ListCount);
    // Each row's lines are written straight into room made once for the whole row.
    const bool complete = m_rows.eachStoredWhile(ListCount, [&](qint32 r, const GridRow &row) {
        const int cells = row.storedCount();
        if (!cells) return true;
        qsizetype room = 0;
        for (int i = 0; i < cells; ++i)
            room += GridFileFormat::cellLineRoom(row.storedCell(i));
        const qsizetype at = out.size();
        out.resize(at + room);
        char *end = out.data() + at;
        char rowEnd[GridFileFormat::RowEndRoom];
        const QByteArrayView rowEndView(rowEnd, GridFileFormat::writeRowEnd(rowEnd, r));
        for (int i = 0; i < cells; ++i) {
            const int c = row.storedColumn(i);
            if (c > ColumnCount) break;
            const CellRecord &cell = row.storedCell(i);
            if (!cell.Text.isEmpty()) end = GridFileFormat::writeCellLine(end, cell, c, rowEndView);
        }
        out.resize(end - out.constData());
        return out.size() <= GridFileFormat::ChunkSize || writer.written();
    });
    return complete && writer.finish();
}

bool List::writeFile(const QString &FileName, const QString *passwordLine)
{
    // The old file stays until the new one is complete and synced.
    SafeFile file(FileName);
    if (!file.open()) {
        m_lastSaveError = file.error();
        return false;
    }
    GridFileWriter writer(file.device(), passwordLine != nullptr);
    if (passwordLine) {
        QByteArray &out = writer.buffer();
        out.append(GridFileFormat::Marker);
        GridFileFormat::endLine(out);
        GridFileFormat::appendSingleLine(out, *passwordLine);
        GridFileFormat::endLine(out);
    }
    m_fileCopy.reset();
    errno = 0;
    if (!writePlainForm(writer)) {
        // The writer streams into the file itself: a write the system refused said why last.
        m_lastSaveError = errno;
        file.cancel();
        return false;
    }
    // Looked at as late as can be: the set-password window may have stood open for long, and
    // the write and its sync take their time.
    const bool committed = file.commit([&] {
        m_saveFoundFileChanged = fileChangedElsewhere(FileName);
        return !m_saveFoundFileChanged;
    });
    if (!committed) {
        m_lastSaveError = file.error();
        return false;
    }
    const std::optional<FileStamp> written = FileStamp::of(FileName);
    noteFileCopy(written);
    m_seenFile = SeenFile{FileName, written, writer.digest()};
    return true;
}
