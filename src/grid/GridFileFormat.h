#pragma once

#include "grid/CellRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// What of the grid data file needs no grid: the file key and its cipher, and the
// reading and writing of single lines. The cipher is obfuscation only; it keeps nothing secret
// from anyone who has the program.
class GridFileFormat
{
public:
    static constexpr int KeyLength = 11;
    static constexpr qsizetype ChunkSize = 0x100000;
    // Above this the row-count line is taken for damage rather than a real grid.
    static constexpr qint64 MaxRowCount = 16777216;
    static constexpr char Marker[] = "#@#";
    // The password line meaning "no password" (no file the program writes carries it).
    static constexpr char NoPasswordLine[] = "#Kup&7=Q";

    // PENVARA_FILE_KEY when it is a usable key, else the built-in key.
    static QByteArray fileKey();
    static QByteArray defaultKey();
    // 11 printable ASCII characters whose enciphered marker holds no CR, LF or NUL, so that the
    // marker test on the first line works.
    static bool isUsableKey(QByteArrayView key);
    // The marker as the first three bytes of an enciphered file start.
    static QByteArray encipheredMarker(QByteArrayView key);
    // Enciphers or deciphers in place (the XOR is its own inverse), chunk by chunk, the key
    // position starting again in every chunk. False, with the bytes untouched, for a key that
    // is not KeyLength long.
    [[nodiscard]] static bool cipher(QByteArray &bytes, QByteArrayView key);
    // One chunk, its first byte taking key character 2; false as above.
    [[nodiscard]] static bool cipherChunk(char *data, qsizetype size, QByteArrayView key);
    // How long the next chunk is when `remaining` bytes are left.
    static qsizetype chunkLength(qint64 remaining);

    // Gives the line that starts at *pos and moves *pos past its end. A line ends at CR, which
    // takes a following LF with it; false when nothing is left.
    static bool nextLine(QByteArrayView data, qsizetype *pos, QByteArrayView *line);

    struct HeaderEntry
    {
        QString caption;
        int width = 0;
        bool operator==(const HeaderEntry &) const = default;
    };
    struct Header
    {
        int columnCount = 0;
        // One per readable entry, in file order; an unreadable entry is kept as nullopt.
        QList<std::optional<HeaderEntry>> entries;
    };
    static std::optional<Header> parseHeader(QByteArrayView line);
    // The number after the first two characters, before any clamping.
    static std::optional<qint64> parseRowCount(QByteArrayView line);

    struct CellLine
    {
        QByteArrayView text; // UTF-8, a view into the line
        qint32 color = 0;
        bool bold = false;
        bool underlined = false;
        bool italic = false;
        qint32 column = 0;
        qint32 row = 0;
    };
    static std::optional<CellLine> parseCellLine(QByteArrayView line);

    static void appendHeader(QByteArray &out, int columnCount, const QList<HeaderEntry> &columns);
    static void appendRowCount(QByteArray &out, qint32 rowCount);
    static void appendCellLine(QByteArray &out, const CellRecord &cell, int column, qint32 row);
    // The most bytes the cell line of `cell` can take.
    static qsizetype cellLineRoom(const CellRecord &cell);
    // Writes the cell line at `out`, which has cellLineRoom() bytes of room; returns its end.
    static char *writeCellLine(char *out, const CellRecord &cell, int column, qint32 row);
    // Every cell line of a row ends the same: "#", the row and the line end, made once a row.
    static constexpr int RowEndRoom = 16;
    static int writeRowEnd(char *out, qint32 row);
    static char *writeCellLine(char *out, const CellRecord &cell, int column, QByteArrayView rowEnd);
    // A text that must stay one line: every CR and LF becomes a blank.
    static void appendSingleLine(QByteArray &out, const QString &text);
    static void appendNumber(QByteArray &out, qint64 value);
    static void endLine(QByteArray &out);

    static std::optional<qint64> parseInteger(QByteArrayView digits);

    // UTF-8 to text, keeping a leading U+FEFF: in a cell it is the user's character, not a
    // byte-order mark, and dropping it would merge two distinct names.
    static QString decodeText(QByteArrayView utf8);
};
