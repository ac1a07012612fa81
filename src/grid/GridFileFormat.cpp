#include "grid/GridFileFormat.h"

#include <QtGlobal>

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

namespace {
// Distinct characters chosen so that none of "#@#" enciphers to CR, LF or NUL.
constexpr char BuiltInKey[] = "Kq7vT2xR9mZ";
static_assert(sizeof(BuiltInKey) - 1 == GridFileFormat::KeyLength);

qsizetype lastHash(QByteArrayView line, qsizetype before)
{
    for (qsizetype i = before - 1; i >= 0; --i)
        if (line[i] == '#') return i;
    return -1;
}

template <typename T> std::optional<T> parseIn(QByteArrayView digits)
{
    const std::optional<qint64> v = GridFileFormat::parseInteger(digits);
    if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max()) return std::nullopt;
    return T(*v);
}

// Widths are whole numbers in every file the program writes; a fraction rounds halves to even.
std::optional<int> parseWidth(QByteArrayView text)
{
    if (const std::optional<qint16> v = parseIn<qint16>(text)) return int(*v);
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const double d = QByteArray(text.data(), text.size()).toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    const double r = std::nearbyint(d);
    if (r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max()) return std::nullopt;
    return int(r);
}
} // namespace

QByteArray GridFileFormat::defaultKey()
{
    return QByteArray(BuiltInKey, KeyLength);
}

QByteArray GridFileFormat::fileKey()
{
    const QByteArray setting = qgetenv("PENVARA_FILE_KEY");
    if (setting.isEmpty()) return defaultKey();
    if (!isUsableKey(setting)) {
        qWarning(
            "PENVARA_FILE_KEY is not 11 printable characters usable as file key; using the built-in key");
        return defaultKey();
    }
    return setting;
}

bool GridFileFormat::isUsableKey(QByteArrayView key)
{
    if (key.size() != KeyLength) return false;
    for (char c : key)
        if (c < 0x20 || c > 0x7e) return false;
    for (char c : encipheredMarker(key))
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

QByteArray GridFileFormat::encipheredMarker(QByteArrayView key)
{
    QByteArray marker(Marker, 3);
    std::ignore = cipher(marker, key); // a key of another length leaves it plain
    return marker;
}

bool GridFileFormat::cipherChunk(char *data, qsizetype size, QByteArrayView key)
{
    // Any other key would be read past its end.
    if (key.size() != KeyLength) return false;
    // The key repeats every 11 bytes, so eight bytes at a time take one of 11 masks, picked by
    // the key position of the word's first byte. Byte 1 of a chunk takes key character 2.
    quint64 masks[KeyLength];
    for (int phase = 0; phase < KeyLength; ++phase) {
        unsigned char bytes[8];
        for (int j = 0; j < 8; ++j)
            bytes[j] = static_cast<unsigned char>(key[(phase + j) % KeyLength]);
        std::memcpy(&masks[phase], bytes, 8);
    }
    int phase = 1;
    qsizetype i = 0;
    // 88 bytes are eleven words and bring the key back to where it started: the words of such a
    // stretch take fixed masks, which lets the compiler do several at once.
    quint64 stretch[KeyLength];
    for (int k = 0; k < KeyLength; ++k)
        stretch[k] = masks[(phase + 8 * k) % KeyLength];
    for (; i + 8 * KeyLength <= size; i += 8 * KeyLength) {
        quint64 words[KeyLength];
        std::memcpy(words, data + i, sizeof(words));
        for (int k = 0; k < KeyLength; ++k)
            words[k] ^= stretch[k];
        std::memcpy(data + i, words, sizeof(words));
    }
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, 8);
        word ^= masks[phase];
        std::memcpy(data + i, &word, 8);
        phase += 8;
        if (phase >= KeyLength) phase -= KeyLength;
    }
    for (; i < size; ++i) {
        data[i] = char(data[i] ^ key[phase]);
        if (++phase == KeyLength) phase = 0;
    }
    return true;
}

qsizetype GridFileFormat::chunkLength(qint64 remaining)
{
    // The last chunk may be one byte longer than the others.
    return remaining > ChunkSize + 1 ? ChunkSize : qsizetype(remaining);
}

bool GridFileFormat::cipher(QByteArray &bytes, QByteArrayView key)
{
    if (key.size() != KeyLength) return false;
    char *data = bytes.data();
    const qsizetype size = bytes.size();
    for (qsizetype pos = 0; pos < size;) {
        const qsizetype chunk = chunkLength(size - pos);
        if (!cipherChunk(data + pos, chunk, key)) return false;
        pos += chunk;
    }
    return true;
}

bool GridFileFormat::nextLine(QByteArrayView data, qsizetype *pos, QByteArrayView *line)
{
    const qsizetype start = *pos;
    if (start >= data.size()) return false;
    const void *cr = std::memchr(data.data() + start, '\r', size_t(data.size() - start));
    if (!cr) {
        *line = data.sliced(start);
        *pos = data.size();
        return true;
    }
    const qsizetype end = static_cast<const char *>(cr) - data.data();
    *line = data.sliced(start, end - start);
    *pos = end + 1;
    if (*pos < data.size() && data[*pos] == '\n') ++*pos;
    return true;
}

std::optional<qint64> GridFileFormat::parseInteger(QByteArrayView digits)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
    if (i == digits.size() || digits.size() - i > 18) return std::nullopt;
    qint64 value = 0;
    for (; i < digits.size(); ++i) {
        const char c = digits[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::optional<GridFileFormat::Header> GridFileFormat::parseHeader(QByteArrayView line)
{
    // The first two characters are not looked at; the count runs up to the first "|" after them.
    qsizetype bar = -1;
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            bar = i;
            break;
        }
    }
    if (bar < 2) return std::nullopt;
    const std::optional<qint16> count = parseIn<qint16>(line.sliced(2, bar - 2));
    if (!count) return std::nullopt;
    const qsizetype entriesAt = QByteArrayView(line).lastIndexOf(QByteArrayView("|#||"));
    if (entriesAt < 0) return std::nullopt;

    Header header;
    header.columnCount = *count;
    QByteArrayView rest = line.sliced(entriesAt + 4);
    while (true) {
        const qsizetype sep = rest.indexOf(QByteArrayView("||"));
        const QByteArrayView entry = sep < 0 ? rest : rest.first(sep);
        std::optional<HeaderEntry> parsed;
        const qsizetype cut = entry.lastIndexOf('|');
        if (cut >= 0) {
            if (const std::optional<int> width = parseWidth(entry.sliced(cut + 1)))
                parsed = HeaderEntry{decodeText(entry.first(cut)), *width};
        }
        header.entries.append(parsed);
        if (sep < 0) break;
        rest = rest.sliced(sep + 2);
    }
    return header;
}

std::optional<qint64> GridFileFormat::parseRowCount(QByteArrayView line)
{
    if (line.size() < 3) return std::nullopt;
    return parseInteger(line.sliced(2));
}

namespace {
// The common form of a cell line read in one pass from its end: unsigned numbers short enough
// for their type and no sign. Anything else is left to the general reading, which gives the
// same result for this form.
bool parsePlainCellLine(QByteArrayView line, GridFileFormat::CellLine *cell)
{
    const char *b = line.data();
    qsizetype p = line.size();
    // The digits that end what lies before p, and the "#" before them.
    auto number = [&](int maxDigits, qint32 *value) {
        qint32 v = 0;
        qint32 scale = 1;
        int digits = 0;
        while (p > 0 && b[p - 1] >= '0' && b[p - 1] <= '9') {
            if (++digits > maxDigits) return false;
            v += (b[p - 1] - '0') * scale;
            scale *= 10;
            --p;
        }
        if (digits == 0 || p == 0 || b[p - 1] != '#') return false;
        --p;
        *value = v;
        return true;
    };
    qint32 row = 0;
    qint32 column = 0;
    qint32 color = 0;
    if (!number(9, &row) || !number(4, &column)) return false;
    if (p < 4 || b[p - 4] != '#') return false;
    for (int i = 0; i < 3; ++i)
        if (b[p - 3 + i] != '0' && b[p - 3 + i] != '1') return false;
    cell->bold = b[p - 3] == '1';
    cell->underlined = b[p - 2] == '1';
    cell->italic = b[p - 1] == '1';
    p -= 4;
    if (!number(9, &color)) return false;
    cell->row = row;
    cell->column = column;
    cell->color = color;
    cell->text = line.first(p);
    return true;
}
} // namespace

std::optional<GridFileFormat::CellLine> GridFileFormat::parseCellLine(QByteArrayView line)
{
    if (CellLine plain; parsePlainCellLine(line, &plain)) return plain;
    // Fields are found from the right, so that the text may hold "#".
    const qsizetype rowAt = lastHash(line, line.size());
    if (rowAt < 0) return std::nullopt;
    const qsizetype columnAt = lastHash(line, rowAt);
    if (columnAt < 4 || line[columnAt - 4] != '#') return std::nullopt;
    const qsizetype colorEnd = columnAt - 4;
    const qsizetype colorAt = lastHash(line, colorEnd);
    if (colorAt < 0) return std::nullopt;

    CellLine cell;
    const std::optional<qint32> row = parseIn<qint32>(line.sliced(rowAt + 1));
    const std::optional<qint16> column = parseIn<qint16>(line.sliced(columnAt + 1, rowAt - columnAt - 1));
    const std::optional<qint32> color = parseIn<qint32>(line.sliced(colorAt + 1, colorEnd - colorAt - 1));
    if (!row || !column || !color) return std::nullopt;
    bool *flags[] = {&cell.bold, &cell.underlined, &cell.italic};
    for (int i = 0; i < 3; ++i) {
        const char digit = line[colorEnd + 1 + i];
        if (digit != '0' && digit != '1') return std::nullopt;
        *flags[i] = digit == '1';
    }
    cell.row = *row;
    cell.column = *column;
    cell.color = *color;
    cell.text = line.first(colorAt);
    return cell;
}

namespace {
char *writeLongNumber(char *out, qint64 value)
{
    if (value < 0) *out++ = '-';
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    int digits = 1;
    for (quint64 m = magnitude; m >= 10; m /= 10)
        ++digits;
    char *const end = out + digits;
    char *p = end;
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    return end;
}

// Colours, flags and columns are mostly a single digit, the data grid's columns two: those are
// written in place, every cell line having two of them.
inline char *writeNumber(char *out, qint64 value)
{
    if (quint64(value) < 10) {
        *out = char('0' + value);
        return out + 1;
    }
    if (quint64(value) < 100) {
        out[0] = char('0' + value / 10);
        out[1] = char('0' + value % 10);
        return out + 2;
    }
    return writeLongNumber(out, value);
}

// A few bytes copied as two words that overlap, which needs no call for a length not known at
// compile time.
void copyShort(char *out, const char *from, qsizetype length)
{
    if (length >= 8 && length <= 16) {
        std::memcpy(out, from, 8);
        std::memcpy(out + length - 8, from + length - 8, 8);
    } else if (length >= 4 && length < 8) {
        std::memcpy(out, from, 4);
        std::memcpy(out + length - 4, from + length - 4, 4);
    } else {
        std::memcpy(out, from, size_t(length));
    }
}
} // namespace

void GridFileFormat::appendNumber(QByteArray &out, qint64 value)
{
    char buffer[24];
    out.append(buffer, writeNumber(buffer, value) - buffer);
}

void GridFileFormat::endLine(QByteArray &out)
{
    out.append("\r\n", 2);
}

void GridFileFormat::appendSingleLine(QByteArray &out, const QString &text)
{
    const qsizetype start = out.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    // Plain ASCII, most of what a data file holds, goes straight in, line breaks made blanks on
    // the way.
    out.resize(start + n);
    char *p = out.data() + start;
    qsizetype i = 0;
    for (; i < n && u[i] < 0x80; ++i)
        p[i] = u[i] == '\r' || u[i] == '\n' ? ' ' : char(u[i]);
    if (i == n) return;
    out.resize(start + i);
    const qsizetype rest = out.size();
    out.append(QStringView(u + i, n - i).toUtf8());
    char *q = out.data();
    for (qsizetype k = rest; k < out.size(); ++k)
        if (q[k] == '\r' || q[k] == '\n') q[k] = ' ';
}

void GridFileFormat::appendHeader(QByteArray &out, int columnCount, const QList<HeaderEntry> &columns)
{
    out.append("\\\\", 2);
    appendNumber(out, columnCount);
    out.append("|#", 2);
    for (const HeaderEntry &column : columns) {
        out.append("||", 2);
        appendSingleLine(out, column.caption);
        out.append('|');
        appendNumber(out, column.width);
    }
    endLine(out);
}

void GridFileFormat::appendRowCount(QByteArray &out, qint32 rowCount)
{
    out.append("\\\\", 2);
    appendNumber(out, rowCount);
    endLine(out);
}

qsizetype GridFileFormat::cellLineRoom(const CellRecord &cell)
{
    // A UTF-16 unit takes at most three bytes; the fields and separators at most 40.
    return cell.Text.size() * 3 + 40;
}

namespace {
// Eight bytes of four UTF-16 units as four ASCII bytes, when all four are ASCII and none is a
// line break; false otherwise.
bool narrowFour(const char16_t *u, char *out)
{
    quint64 w;
    std::memcpy(&w, u, 8);
    constexpr quint64 Ones = 0x0001000100010001ull;
    constexpr quint64 Highs = 0x8000800080008000ull;
    if (w & 0xFF80FF80FF80FF80ull) return false;
    auto hasUnit = [&](quint64 unit) {
        const quint64 x = w ^ (unit * Ones);
        return ((x - Ones) & ~x & Highs) != 0;
    };
    if (hasUnit('\r') || hasUnit('\n')) return false;
    w = (w | (w >> 8)) & 0x0000FFFF0000FFFFull;
    w = (w | (w >> 16)) & 0x00000000FFFFFFFFull;
    const quint32 four = quint32(w);
    std::memcpy(out, &four, 4);
    return true;
}
} // namespace

int GridFileFormat::writeRowEnd(char *out, qint32 row)
{
    char *p = out;
    *p++ = '#';
    p = writeNumber(p, row);
    *p++ = '\r';
    *p++ = '\n';
    return int(p - out);
}

char *GridFileFormat::writeCellLine(char *out, const CellRecord &cell, int column, qint32 row)
{
    char rowEnd[RowEndRoom];
    return writeCellLine(out, cell, column, QByteArrayView(rowEnd, writeRowEnd(rowEnd, row)));
}

char *GridFileFormat::writeCellLine(char *out, const CellRecord &cell, int column, QByteArrayView rowEnd)
{
    // The units as they stand: the length is known, so no terminating zero is asked for.
    const char16_t *u = reinterpret_cast<const char16_t *>(cell.Text.constData());
    const qsizetype n = cell.Text.size();
    qsizetype i = 0;
    for (; i + 4 <= n && narrowFour(u + i, out); i += 4)
        out += 4;
    for (; i < n && u[i] < 0x80; ++i)
        *out++ = u[i] == '\r' || u[i] == '\n' ? ' ' : char(u[i]);
    if (i < n) {
        const QByteArray rest = QStringView(u + i, n - i).toUtf8();
        for (char c : rest)
            *out++ = c == '\r' || c == '\n' ? ' ' : c;
    }
    *out++ = '#';
    out = writeNumber(out, cell.Color);
    *out++ = '#';
    *out++ = cell.Bold ? '1' : '0';
    *out++ = cell.Underlined ? '1' : '0';
    *out++ = cell.Italic ? '1' : '0';
    *out++ = '#';
    out = writeNumber(out, column);
    copyShort(out, rowEnd.data(), rowEnd.size());
    return out + rowEnd.size();
}

void GridFileFormat::appendCellLine(QByteArray &out, const CellRecord &cell, int column, qint32 row)
{
    const qsizetype at = out.size();
    out.resize(at + cellLineRoom(cell));
    char *end = writeCellLine(out.data() + at, cell, column, row);
    out.resize(end - out.constData());
}

QString GridFileFormat::decodeText(QByteArrayView utf8)
{
    // ASCII, most of what a data file holds, needs no decoder.
    const qsizetype n = utf8.size();
    const char *b = utf8.data();
    qsizetype i = 0;
    while (i < n && static_cast<unsigned char>(b[i]) < 0x80)
        ++i;
    if (i == n) {
        QString text(n, Qt::Uninitialized);
        char16_t *d = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype k = 0; k < n; ++k)
            d[k] = char16_t(b[k]);
        return text;
    }
    static constexpr char Bom[] = "\xEF\xBB\xBF";
    if (!utf8.startsWith(QByteArrayView(Bom, 3))) return QString::fromUtf8(utf8);
    return QChar(0xFEFF) + QString::fromUtf8(utf8.sliced(3));
}
