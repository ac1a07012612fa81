/*
 * Tests how a List grid is saved to and loaded from its file, in the plain form and in the
 * enciphered, password-marked protected form. The helpers build known grids, read and write raw
 * bytes, and recompute the cipher independently so the program's output can be checked byte for
 * byte. FakeGate and CountingView stand in for the password windows and the view, recording what
 * the grid asks of them. Many tests first give the target grid a distinct five-column, ten-row
 * shape, so a failed or refused load can be seen to leave it untouched. init gives every test an
 * empty home folder and the default file key.
 */
#include "grid/GridFileFormat.h"
#include "grid/GridFileReader.h"
#include "grid/List.h"
#include "grid/ListPasswordGate.h"
#include "platform/SafeFile.h"
#include "support/PipeWatchdog.h"
#include "support/QuietView.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <cerrno>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {
// Returns an empty array when the file cannot be opened, so a missing file cannot be told from an
// empty one here; a compare against expected bytes then fails instead of crashing.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// True only when the file opened and every byte was written; QFile's WriteOnly mode truncates an
// existing file first.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The cipher as the file format states it, one global byte at a time, kept apart from the
// program's own loop on purpose.
QByteArray referenceCipher(QByteArray bytes, const QByteArray &key)
{
    // Walks the buffer in chunks and restarts the key position at each chunk's first byte, so a
    // byte's key depends on its place within its chunk, not within the file.
    qsizetype chunkStart = 0;
    while (chunkStart < bytes.size()) {
        const qsizetype remain = bytes.size() - chunkStart;
        // A remainder of up to 1048577 bytes is taken as one chunk; anything longer gives up
        // 1048576 bytes. For 2097153 bytes the chunks are 1048576 and then 1048577.
        const qsizetype chunk = remain > 1048577 ? 1048576 : remain;
        // n counts from 1 inside each chunk, so the first byte of every chunk uses key.at(1), and
        // key.at(0) is used at n = 11, 22 and so on.
        for (qsizetype n = 1; n <= chunk; ++n) {
            char &b = bytes[chunkStart + n - 1];
            // Indexes 0 to 10 are read, so the key needs at least 11 bytes. XOR is its own
            // inverse: running the same cipher over enciphered bytes gives the clear bytes back,
            // which later tests rely on.
            b = char(b ^ key.at(int(n % 11))); // key character (n mod 11) + 1, 1-based
        }
        chunkStart += chunk;
    }
    return bytes;
}

// Stands in for the password windows. Every password line a load offers is recorded and answered
// with accept; a request for a new password is counted, given newPassword and answered with
// confirm. By default it accepts and confirms with an empty password.
class FakeGate : public ListPasswordGate
{
public:
    bool acceptFilePassword(const QString &passwordLine) override
    {
        offeredLines << passwordLine;
        return accept;
    }
    bool askNewPassword(QString *password) override
    {
        // The count lets saveRouting tell a save that asked for a new password from one that wrote
        // in place without asking.
        ++asked;
        *password = newPassword;
        return confirm;
    }
    bool accept = true;
    bool confirm = true;
    QString newPassword;
    QStringList offeredLines;
    int asked = 0;
};

// Records every column the grid asks to render and counts scroller resets, so a test can prove a
// load refreshed the view.
class CountingView : public QuietView
{
public:
    void renderColumn(int stol) override { renders << stol; }
    void setScrollers() override { ++scrollers; }
    QList<int> renders;
    int scrollers = 0;
};

// The example grid: Name (100) and Note (60), three rows.
void fillExample(List &grid)
{
    // Starting from a cleared grid makes the saved bytes depend only on the steps below, which
    // must match ExampleBytes exactly.
    grid.ClearEntireList();
    grid.SetColumnHeader(1, QStringLiteral("Name"));
    grid.LetWidthColumn(1, 100);
    grid.AddColumn(0, 60, QStringLiteral("Note"));
    // Brings the grid to the three rows stated by the example's row-count line; row 2 stays empty
    // and so gets no cell line.
    grid.AddMoreThanOneRow(2);
    grid.ChangeItem(1, 1, QStringLiteral("Rent #4"));
    grid.SetUnderlined(1, 1, true);
    // Colour 255 and the underline show up as the "255" and "010" fields of the first cell line.
    grid.SetColor(1, 1, 255);
    grid.ChangeItem(3, 2, QStringLiteral("x"));
}

// Header line: column count, "|#||", then caption|width pairs joined by "||"; next the row-count
// line; then one line per non-empty cell as text#colour#flags#column#row, with flag digits in
// bold, underlined, italic order. Every line ends with CR LF.
const QByteArray ExampleBytes = "\\\\2|#||Name|100||Note|60\r\n"
                                "\\\\3\r\n"
                                "Rent #4#255#010#1#1\r\n"
                                "x#0#000#2#3\r\n";

// Gives five columns, ten rows and "keep me" at row 10, column 5. A load that must fail is checked
// against this shape, and one that succeeds must replace it completely.
void putGridOfAnotherShape(List &grid)
{
    grid.ClearEntireList();
    grid.SetColumnHeader(1, QStringLiteral("Old"));
    for (int c = 2; c <= 5; ++c)
        grid.AddColumn(0, 40, QStringLiteral("Old%1").arg(c));
    grid.AddMoreThanOneRow(9);
    grid.ChangeItem(10, 5, QStringLiteral("keep me"));
}

// A file whose reads fail after its first bytes, as a failing disk's do.
class FailingDisk : public QIODevice
{
public:
    // Opens itself on construction, so a reader can use it at once.
    explicit FailingDisk(QByteArray first) : m_first(std::move(first)) { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char *data, qint64 most) override
    {
        // Once the first bytes are used up, every read returns -1, a device error, not the 0 that
        // would mean end of data.
        if (m_first.isEmpty()) return -1;
        const qint64 n = std::min<qint64>(most, m_first.size());
        std::memcpy(data, m_first.constData(), size_t(n));
        m_first.remove(0, qsizetype(n));
        return n;
    }
    // Writing always fails; only reading is exercised.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_first;
};
} // namespace

// Each private slot is one test; QtTest calls init before each of them.
class TestListFile : public QObject
{
    Q_OBJECT

private:
    QString m_home;
    QString path(const QString &name) const { return m_home + QLatin1Char('/') + name; }

private slots:
    void init()
    {
        // A fresh home per test keeps files from leaking between tests. Unsetting PENVARA_FILE_KEY
        // makes the default key apply unless a test sets its own.
        m_home = testhome::fresh();
        qunsetenv("PENVARA_FILE_KEY");
    }

    void writesTheExampleExactly()
    {
        List grid;
        fillExample(grid);
        // A grid never saved before takes the path it is saved to as its current file name, and a
        // plain save leaves it unprotected.
        QVERIFY(grid.SaveFile(path("example.grid")));
        QCOMPARE(readBytes(path("example.grid")), ExampleBytes);
        QCOMPARE(grid.currentFileName(), path("example.grid"));
        QVERIFY(!grid.iIsEncrypted);
    }

    // Saves a 14-column, 7-row grid with multi-byte text, "#" in cells, formats and a system
    // colour. It then loads that file into a grid of another shape, which must come out identical,
    // with empty undo and redo logs and a refreshed view.
    void roundTripIntoAnotherShape()
    {
        List source;
        source.ClearEntireList();
        const QStringList captions = {"Property Name", "Value",   "Income",  "Note", "Current",
                                      "Expense",       "Note",    "Current", "Date", "Transaction",
                                      "Income",        "Expense", "Balance", "Note"};
        source.SetColumnHeader(1, captions.first());
        source.LetWidthColumn(1, 100);
        // Width 60 + c gives columns 2 to 14 the widths 62 to 74, each different, so any shift of
        // columns would fail the width compare.
        for (int c = 2; c <= 14; ++c)
            source.AddColumn(0, 60 + c, captions.at(c - 1));
        source.AddMoreThanOneRow(6);
        // Fills columns 1, 4, 7, 10 and 13 of every row; the other cells stay empty.
        for (int r = 1; r <= 7; ++r)
            for (int c = 1; c <= 14; c += 3)
                source.ChangeItem(r, c, QStringLiteral("r%1 c%2 ü€").arg(r).arg(c));
        // Text holding "#" must survive: the cell line for (2,2) is checked below as
        // "a#b#c#0#101#2#2", the 101 coming from bold and italic.
        source.ChangeItem(2, 2, QStringLiteral("a#b#c"));
        source.ChangeItem(2, 3, QStringLiteral("#"));
        source.SetBold(2, 2, true);
        source.SetItallic(2, 2, true);
        // A colour with its top bit set is a negative qint32 and must load back unchanged.
        source.SetColor(3, 4, qint32(0x8000000F)); // a system colour
        source.ChangeItem(3, 4, QStringLiteral("sys"));
        // Formats on a cell without text are not saved, so after the load that cell is new again.
        source.SetBold(5, 5, true); // empty text: not written
        QVERIFY(source.SaveFile(path("round.grid")));
        QVERIFY(readBytes(path("round.grid")).contains("a#b#c#0#101#2#2\r\n"));

        List loaded;
        CountingView view;
        loaded.setViewHooks(&view);
        putGridOfAnotherShape(loaded);
        // Clears what the setup rendered, so only calls made by OpenFile are counted.
        view.renders.clear();
        view.scrollers = 0;
        QCOMPARE(loaded.OpenFile(path("round.grid")), ListLoadResult::Loaded);
        QCOMPARE(loaded.ColumnCount, 14);
        QCOMPARE(loaded.ListCount, 7);
        for (int c = 1; c <= 14; ++c) {
            QCOMPARE(loaded.GetColumnHeader(c), source.GetColumnHeader(c));
            QCOMPARE(loaded.GetWidthColumn(c), source.GetWidthColumn(c));
        }
        for (int r = 1; r <= 7; ++r) {
            for (int c = 1; c <= 14; ++c) {
                const CellRecord &a = source.cellAt(r, c);
                const CellRecord &b = loaded.cellAt(r, c);
                QCOMPARE(b.Text, a.Text);
                // Formats are compared only for cells with text, since empty cells are not written
                // and their formats are lost.
                if (!a.Text.isEmpty()) {
                    QCOMPARE(b.Bold, a.Bold);
                    QCOMPARE(b.Italic, a.Italic);
                    QCOMPARE(b.Underlined, a.Underlined);
                    QCOMPARE(b.Color, a.Color);
                }
            }
        }
        QCOMPARE(loaded.GetColor(3, 4), qint32(0x8000000F));
        QVERIFY(loaded.cellAt(5, 5).isNew());
        QCOMPARE(loaded.UndoLogCount(), 0);
        QCOMPARE(loaded.RedoLogCount(), 0);
        QVERIFY(!loaded.iIsEncrypted);
        QVERIFY(view.renders.contains(-1));
        QVERIFY(view.scrollers > 0);
    }

    // The flags field has three digits, in the order bold, underlined, italic.
    void flagDigits_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("underlined");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QByteArray>("digits");
        QTest::newRow("bold+italic") << true << false << true << QByteArray("101");
        QTest::newRow("underlined") << false << true << false << QByteArray("010");
        QTest::newRow("italic") << false << false << true << QByteArray("001");
        QTest::newRow("all") << true << true << true << QByteArray("111");
    }
    void flagDigits()
    {
        QFETCH(bool, bold);
        QFETCH(bool, underlined);
        QFETCH(bool, italic);
        QFETCH(QByteArray, digits);
        List grid;
        grid.ChangeItem(1, 1, QStringLiteral("t"));
        grid.SetBold(1, 1, bold);
        grid.SetUnderlined(1, 1, underlined);
        grid.SetItallic(1, 1, italic);
        QVERIFY(grid.SaveFile(path("flags.grid")));
        // A fresh grid's single cell is written with colour 0, column 1, row 1 after the flag
        // digits.
        QVERIFY(readBytes(path("flags.grid")).endsWith("t#0#" + digits + "#1#1\r\n"));
        List back;
        QCOMPARE(back.OpenFile(path("flags.grid")), ListLoadResult::Loaded);
        QCOMPARE(back.GetBold(1, 1), bold);
        QCOMPARE(back.GetUnderlined(1, 1), underlined);
        QCOMPARE(back.GetItallic(1, 1), italic);
    }

    // Each CR and each LF inside a caption or text is saved as one space, so a CR LF pair becomes
    // two spaces. The file then holds exactly the four CR LF line ends of the header, row-count
    // and two cell lines, and no stray CR or LF.
    void lineBreaksBecomeBlanks()
    {
        List grid;
        grid.SetColumnHeader(1, QStringLiteral("Cap\r\ntion"));
        grid.AddRow();
        grid.ChangeItem(1, 1, QStringLiteral("one\ntwo\rthree"));
        grid.ChangeItem(2, 1, QStringLiteral("\r\n"));
        QVERIFY(grid.SaveFile(path("breaks.grid")));
        const QByteArray bytes = readBytes(path("breaks.grid"));
        QCOMPARE(bytes.count("\r\n"), 4);
        QCOMPARE(bytes.count('\r'), 4);
        QCOMPARE(bytes.count('\n'), 4);
        List back;
        QCOMPARE(back.OpenFile(path("breaks.grid")), ListLoadResult::Loaded);
        QCOMPARE(back.GetColumnHeader(1), QStringLiteral("Cap  tion"));
        QCOMPARE(back.GetItem(1, 1), QStringLiteral("one two three"));
        QCOMPARE(back.GetItem(2, 1), QStringLiteral("  "));
    }

    // The protected form is the marker line "#@#", a password line (empty here) and then the plain
    // bytes, all enciphered together with the file key.
    void enciphersTheProtectedForm()
    {
        List grid;
        fillExample(grid);
        QVERIFY(grid.SaveFileAs(path("data.pnvr"), true));
        QVERIFY(grid.iIsEncrypted);
        const QByteArray key = GridFileFormat::defaultKey();
        const QByteArray bytes = readBytes(path("data.pnvr"));
        const QByteArray clear = "#@#\r\n\r\n" + ExampleBytes;
        QCOMPARE(bytes, referenceCipher(clear, key));
        // The enciphered marker is a fixed prefix, so a loader can tell the protected form by its
        // first bytes.
        QVERIFY(bytes.startsWith(GridFileFormat::encipheredMarker(key)));
        QVERIFY(!bytes.contains("Rent"));

        List back;
        FakeGate gate;
        back.setPasswordGate(&gate);
        QCOMPARE(back.OpenFile(path("data.pnvr")), ListLoadResult::Loaded);
        // The gate is offered the file's password line exactly once, empty here, and the loaded
        // grid keeps it as its password.
        QCOMPARE(gate.offeredLines, QStringList{QString()});
        QVERIFY(back.iIsEncrypted);
        QCOMPARE(back.filePassword(), QString());
        QCOMPARE(back.currentFileName(), path("data.pnvr"));
        QCOMPARE(back.GetItem(1, 1), QStringLiteral("Rent #4"));
        QVERIFY(back.GetUnderlined(1, 1));
        QCOMPARE(back.UndoLogCount(), 0);
    }

    // The key is 11 distinct bytes. A key is refused when enciphering the marker would give a CR
    // or LF: its first two bytes, '#' and '@', take key indexes 1 and 2.
    void theKeyIsASetting()
    {
        const QByteArray key = GridFileFormat::defaultKey();
        QCOMPARE(key.size(), 11);
        QCOMPARE(QSet<char>(key.begin(), key.end()).size(), 11);
        QVERIFY(GridFileFormat::isUsableKey(key));
        QVERIFY(!GridFileFormat::isUsableKey("x.yyyyyyyyy")); // '#' ^ '.' is CR
        QVERIFY(!GridFileFormat::isUsableKey("xyJyyyyyyyy")); // '@' ^ 'J' is LF
        QVERIFY(!GridFileFormat::isUsableKey("short"));

        List grid;
        fillExample(grid);
        // The environment variable replaces the default key for both saving and loading.
        qputenv("PENVARA_FILE_KEY", "abcdefghijk");
        QVERIFY(grid.SaveFileAs(path("keyed.pnvr"), true));
        QCOMPARE(readBytes(path("keyed.pnvr")), referenceCipher("#@#\r\n\r\n" + ExampleBytes, "abcdefghijk"));
        List same;
        QCOMPARE(same.OpenFile(path("keyed.pnvr")), ListLoadResult::Loaded);
        QCOMPARE(same.GetItem(3, 2), QStringLiteral("x"));

        qunsetenv("PENVARA_FILE_KEY");
        List other;
        // With the default key back, the same file deciphers to nothing readable.
        QCOMPARE(other.OpenFile(path("keyed.pnvr")), ListLoadResult::Unreadable);

        // A value that is not a usable key is ignored in favour of the default key.
        qputenv("PENVARA_FILE_KEY", "bad");
        QCOMPARE(GridFileFormat::fileKey(), key);
    }

    // A key of any other length would be read past its end: nothing is enciphered with it, and
    // the caller learns it.
    void keyOfAnotherLengthIsRefused_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one short") << GridFileFormat::defaultKey().chopped(1);
        QTest::newRow("one long") << GridFileFormat::defaultKey() + 'x';
    }
    // A key of the wrong length makes both cipher calls return false and leaves the bytes as they
    // were, and the marker comes back unenciphered.
    void keyOfAnotherLengthIsRefused()
    {
        QFETCH(QByteArray, key);
        const QByteArray plain(200, 'a');
        QByteArray bytes = plain;
        QVERIFY(!GridFileFormat::cipher(bytes, key));
        QVERIFY(!GridFileFormat::cipherChunk(bytes.data(), bytes.size(), key));
        QCOMPARE(bytes, plain);
        QCOMPARE(GridFileFormat::encipheredMarker(key), QByteArray(GridFileFormat::Marker));
    }

    void chunkBoundary_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("keyOfByte1048577"); // 1-based key character
        // 1048577 bytes form one chunk, so byte 1048577 has n = 1048577; 1048577 mod 11 = 2 gives
        // key.at(2), the third key character.
        QTest::newRow("one chunk") << 1048577 << 3;
        // 1048578 bytes split into 1048576 and 2, so byte 1048577 is the second chunk's first and
        // uses key.at(1).
        QTest::newRow("two chunks") << 1048578 << 2;
        // 2097153 bytes split into 1048576 and then 1048577, so again byte 1048577 opens a chunk.
        QTest::newRow("a whole chunk, then one longer by a byte") << 2097153 << 2;
    }
    void chunkBoundary()
    {
        QFETCH(int, size);
        QFETCH(int, keyOfByte1048577);
        const QByteArray key = GridFileFormat::defaultKey();

        // Enciphering zeros leaves each byte equal to the key byte used on it, so key positions
        // can be read straight off the result.
        QByteArray zeros(size, '\0');
        QVERIFY(GridFileFormat::cipher(zeros, key));
        QCOMPARE(zeros.at(1048576), key.at(keyOfByte1048577 - 1));
        // The first byte has n = 1, so key.at(1).
        QCOMPARE(zeros.at(0), key.at(1));
        // 1048576 mod 11 = 1, so the first chunk's last byte also uses key.at(1).
        QCOMPARE(zeros.at(1048575), key.at(int(1048576 % 11))); // last byte of the first chunk

        // A saved protected file of exactly that size, padded through one long cell.
        List grid;
        grid.ChangeItem(1, 1, QStringLiteral("x"));
        QVERIFY(grid.SaveFile(path("chunk.grid")));
        // The marker and password lines add 7 bytes; the one-byte text grows to what is missing.
        const qsizetype others = 7 + readBytes(path("chunk.grid")).size() - 1;
        // The cell text grows so that the marker, password line and plain file together come to
        // exactly size bytes.
        grid.ChangeItem(1, 1, QString(size - others, QLatin1Char('y')));
        QVERIFY(grid.SaveFile(path("chunk.grid")));
        const QByteArray plain = readBytes(path("chunk.grid"));
        QVERIFY(grid.SaveFileAs(path("chunk.pnvr"), true));
        const QByteArray bytes = readBytes(path("chunk.pnvr"));
        // The enciphered file must be exactly size bytes long, so the chunk split under test
        // really falls inside the saved file.
        QCOMPARE(bytes.size(), qsizetype(size));
        QVERIFY(bytes == referenceCipher("#@#\r\n\r\n" + plain, key));
        List back;
        QCOMPARE(back.OpenFile(path("chunk.pnvr")), ListLoadResult::Loaded);
        QCOMPARE(back.GetItem(1, 1), grid.GetItem(1, 1));
    }

    // The loader reads a file chunk by chunk: a line end whose CR closes one chunk and whose LF
    // opens the next is one line end, in the plain and the enciphered form alike.
    void lineEndAcrossChunks_data()
    {
        // Covers a split CR at a chunk's last byte and at the next chunk's first, and an
        // enciphered file several chunks long.
        QTest::addColumn<bool>("enciphered");
        QTest::addColumn<int>("crAt"); // 0-based position of the split CR
        QTest::newRow("plain, CR ends the chunk") << false << 1048575;
        QTest::newRow("plain, CR starts the next") << false << 1048576;
        QTest::newRow("enciphered, CR ends the chunk") << true << 1048575;
        QTest::newRow("enciphered, many chunks") << true << 3 * 1048576 - 1;
    }
    void lineEndAcrossChunks()
    {
        QFETCH(bool, enciphered);
        QFETCH(int, crAt);
        // In the enciphered case the marker and empty password line come first and count toward
        // the CR's position.
        QByteArray bytes = enciphered ? QByteArray("#@#\r\n\r\n") : QByteArray();
        bytes += "\\\\2|#||A|50||B|60\r\n\\\\4\r\n";
        // Short lines up to the split, then one padded line whose CR falls on `crAt`.
        qint32 row = 1;
        // Adds short cell lines until at most 400 bytes remain before crAt; their rows cycle
        // through 1 to 4 in column 1.
        while (crAt - bytes.size() > 400) {
            bytes +=
                "short " + QByteArray::number(row) + "#0#000#1#" + QByteArray::number(row % 4 + 1) + "\r\n";
            ++row;
        }
        // The padded line ends with colour 7, bold only, column 2 and row 3.
        const QByteArray tail = "#7#100#2#3";
        // Chosen so that bytes.size() + padding + tail.size() equals crAt, which puts the line's
        // CR exactly at crAt.
        const qsizetype padding = crAt - bytes.size() - tail.size();
        bytes += QByteArray(padding, 'p') + tail + "\r\n";
        QCOMPARE(bytes.at(crAt), '\r');
        bytes += "after#0#000#1#4\r\n";
        // The whole file, the split line end included, is enciphered with the default key, as a
        // protected save would do.
        if (enciphered) bytes = referenceCipher(bytes, GridFileFormat::defaultKey());
        QVERIFY(writeBytes(path("split.grid"), bytes));

        List grid;
        QCOMPARE(grid.OpenFile(path("split.grid")), ListLoadResult::Loaded);
        QVERIFY(!grid.lastLoadDamaged());
        QCOMPARE(grid.ListCount, 4);
        // The padded text comes back whole, so the line was neither cut at the chunk edge nor
        // joined with the next one.
        QCOMPARE(grid.GetItem(3, 2), QString(padding, QLatin1Char('p')));
        QCOMPARE(grid.GetColor(3, 2), 7);
        QVERIFY(grid.cellAt(3, 2).Bold);
        // Earlier short lines also hit row 4, column 1; "after", read last, wins, so later lines
        // overwrite earlier ones for the same cell.
        QCOMPARE(grid.GetItem(4, 1), QStringLiteral("after"));
    }

    // Whatever a grid holds, sparse or full, with formats, "#", "|" and characters beyond ASCII,
    // saved and loaded again it is the same grid, in the plain and the enciphered form.
    void randomGridsRoundTrip()
    {
        // A fixed seed makes every run build the same 30 grids, so a failure can be repeated.
        QRandomGenerator rng(20261213);
        // The words include "#", "|", a leading U+FEFF, a character outside the 16-bit range and a
        // 3000-character text.
        const QStringList words = {"Rent",        "a#b",
                                   "x|y",         "\u00dcberweisung",
                                   "\u20ac 12.5", "#",
                                   "1/2/2026",    QString(QChar(0xFEFF)) + "Rent",
                                   "\U0001F600",  QString(3000, QLatin1Char('w'))};
        for (int round = 0; round < 30; ++round) {
            List source;
            source.ClearEntireList();
            // Gives 1 to List::MaxColumns columns; rows grow to between 1 and 200 below.
            const int columns = 1 + int(rng.bounded(List::MaxColumns));
            for (int c = 2; c <= columns; ++c)
                source.AddColumn(0, 5 + int(rng.bounded(300)), QStringLiteral("C%1").arg(c));
            source.AddMoreThanOneRow(qint32(rng.bounded(200)));
            const int cells = int(rng.bounded(400));
            for (int i = 0; i < cells; ++i) {
                // Rows and columns are drawn within the grid, so every cell written is one the
                // file keeps.
                const qint32 r = 1 + qint32(rng.bounded(source.ListCount));
                const int c = 1 + int(rng.bounded(columns));
                source.ChangeItem(r, c, words[int(rng.bounded(words.size()))] + QString::number(i % 7));
                if (rng.bounded(4) == 0) source.SetBold(r, c, true);
                if (rng.bounded(4) == 0) source.SetItallic(r, c, true);
                if (rng.bounded(4) == 0) source.SetUnderlined(r, c, true);
                // Any 32-bit colour, negative values included, must round-trip.
                if (rng.bounded(3) == 0) source.SetColor(r, c, qint32(rng.generate()));
            }
            // Odd rounds save the protected form, even rounds the plain one.
            const bool enciphered = round % 2;
            QVERIFY(source.SaveFileAs(path("random.grid"), enciphered));
            List loaded;
            QCOMPARE(loaded.OpenFile(path("random.grid")), ListLoadResult::Loaded);
            QVERIFY(!loaded.lastLoadDamaged());
            QCOMPARE(loaded.ColumnCount, columns);
            QCOMPARE(loaded.ListCount, source.ListCount);
            for (qint32 r = 1; r <= source.ListCount; ++r) {
                for (int c = 1; c <= columns; ++c) {
                    const CellRecord &a = source.cellAt(r, c);
                    const CellRecord &b = loaded.cellAt(r, c);
                    QCOMPARE(b.Text, a.Text);
                    if (a.Text.isEmpty()) {
                        // A cell without text has no line in the file and loads as a new cell,
                        // whatever formats it had.
                        QVERIFY(b.isNew());
                        continue;
                    }
                    QCOMPARE(b.Bold, a.Bold);
                    QCOMPARE(b.Italic, a.Italic);
                    QCOMPARE(b.Underlined, a.Underlined);
                    QCOMPARE(b.Color, a.Color);
                }
            }
            // Saved again, the loaded grid gives the same bytes.
            QVERIFY(loaded.SaveFileAs(path("again.grid"), enciphered));
            // The bytes must match exactly, so saving depends only on the grid's content and not
            // on how it was built.
            QCOMPARE(readBytes(path("again.grid")), readBytes(path("random.grid")));
        }
    }

    void protectedButNotEnciphered_data()
    {
        QTest::addColumn<QByteArray>("markerLine");
        QTest::newRow("marker") << QByteArray("#@#");
        QTest::newRow("marker and more") << QByteArray("#@#whatever");
    }
    // A clear, unenciphered marker line, with or without more text after it, marks the grid as
    // protected; the rest of the file is read as a plain grid.
    void protectedButNotEnciphered()
    {
        QFETCH(QByteArray, markerLine);
        QVERIFY(writeBytes(path("p.grid"), markerLine + "\r\n\r\n" + ExampleBytes));
        List grid;
        QCOMPARE(grid.OpenFile(path("p.grid")), ListLoadResult::Loaded);
        QVERIFY(grid.iIsEncrypted);
        QCOMPARE(grid.ColumnCount, 2);
        QCOMPARE(grid.ListCount, 3);
        QCOMPARE(grid.GetItem(1, 1), QStringLiteral("Rent #4"));
        QCOMPARE(grid.GetColumnHeader(2), QStringLiteral("Note"));
    }

    // Without a gate, only an empty line or the value named in that row loads; any other password
    // line is refused. With a gate, the gate decides.
    void passwordLine_data()
    {
        QTest::addColumn<bool>("withGate");
        QTest::addColumn<bool>("gateAccepts");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("result");
        QTest::newRow("no gate, empty") << false << false << QByteArray() << int(ListLoadResult::Loaded);
        QTest::newRow("no gate, no-password value")
            << false << false << QByteArray("#Kup&7=Q") << int(ListLoadResult::Loaded);
        QTest::newRow("no gate, a password")
            << false << false << QByteArray("secret") << int(ListLoadResult::PasswordRefused);
        QTest::newRow("gate accepts") << true << true << QByteArray("secret") << int(ListLoadResult::Loaded);
        QTest::newRow("gate refuses")
            << true << false << QByteArray("secret") << int(ListLoadResult::PasswordRefused);
    }
    void passwordLine()
    {
        QFETCH(bool, withGate);
        QFETCH(bool, gateAccepts);
        QFETCH(QByteArray, line);
        QFETCH(int, result);
        // Marker, password line and grid are enciphered together, as a protected save writes them.
        QByteArray clear = "#@#\r\n" + line + "\r\n" + ExampleBytes;
        QVERIFY(writeBytes(path("pw.pnvr"), referenceCipher(clear, GridFileFormat::defaultKey())));

        List grid;
        FakeGate gate;
        gate.accept = gateAccepts;
        if (withGate) grid.setPasswordGate(&gate);
        // A refused file must leave this shape and its "keep me" cell in place.
        putGridOfAnotherShape(grid);
        QCOMPARE(int(grid.OpenFile(path("pw.pnvr"))), result);
        // The grid keeps the result of its last OpenFile for later asking.
        QCOMPARE(int(grid.lastLoadResult()), result);
        if (withGate) QCOMPARE(gate.offeredLines, QStringList{QString::fromUtf8(line)});
        // The grid counts as protected even when its password was refused.
        QVERIFY(grid.iIsEncrypted);
        QCOMPARE(grid.UndoLogCount(), 0);
        if (result == int(ListLoadResult::Loaded)) {
            // On success the file's password line becomes the grid's password; on refusal the
            // grid's password stays empty.
            QCOMPARE(grid.filePassword(), QString::fromUtf8(line));
            QCOMPARE(grid.ColumnCount, 2);
        } else {
            QCOMPARE(grid.filePassword(), QString());
            QCOMPARE(grid.ColumnCount, 5);
            QCOMPARE(grid.GetItem(10, 5), QStringLiteral("keep me"));
        }
    }

    // A grid stands in for its file only while both are as the last save or whole load left them.
    void holdsItsFile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("holds");
        QTest::newRow("saved") << "" << true;
        QTest::newRow("loaded again") << "load" << true;
        QTest::newRow("cell changed") << "cell" << false;
        QTest::newRow("changed and changed back") << "cell and back" << false;
        QTest::newRow("empty row added") << "row" << false;
        QTest::newRow("caption changed") << "caption" << false;
        QTest::newRow("file rewritten by another") << "rewrite" << false;
        QTest::newRow("file removed") << "remove" << false;
        QTest::newRow("loaded cut short") << "damaged" << false;
        QTest::newRow("save failed") << "failed save" << false;
    }
    void holdsItsFile()
    {
        QFETCH(QString, change);
        QFETCH(bool, holds);
        const QString file = path(QStringLiteral("held.grid"));
        List grid;
        grid.AddColumn(0, 50, QStringLiteral("B"));
        grid.ChangeItem(1, 2, QStringLiteral("x"));
        // A grid never saved holds no file.
        QVERIFY(!grid.holdsFileOf(file));
        QVERIFY(grid.SaveFileAs(file, false));
        if (change == QLatin1String("load")) {
            QCOMPARE(grid.OpenFile(file), ListLoadResult::Loaded);
        } else if (change == QLatin1String("cell")) {
            grid.ChangeItem(1, 1, QStringLiteral("y"));
        } else if (change == QLatin1String("cell and back")) {
            // Changing a cell and then changing it back still counts as a change.
            grid.ChangeItem(1, 2, QStringLiteral("y"));
            grid.ChangeItem(1, 2, QStringLiteral("x"));
        } else if (change == QLatin1String("row")) {
            grid.AddRow();
        } else if (change == QLatin1String("caption")) {
            grid.SetColumnHeader(2, QStringLiteral("C"));
        } else if (change == QLatin1String("rewrite")) {
            // Another grid rewrites the file, so its bytes are no longer the ones this grid saved.
            List other;
            QCOMPARE(other.OpenFile(file), ListLoadResult::Loaded);
            other.ChangeItem(1, 1, QStringLiteral("theirs"));
            QVERIFY(other.SaveFile(file));
        } else if (change == QLatin1String("remove")) {
            QVERIFY(QFile::remove(file));
        } else if (change == QLatin1String("damaged")) {
            QByteArray bytes = readBytes(file);
            // Dropping the last CR LF makes the reload damaged, and a damaged load does not hold
            // its file.
            bytes.chop(2);
            QVERIFY(writeBytes(file, bytes));
            QCOMPARE(grid.OpenFile(file), ListLoadResult::Loaded);
            QVERIFY(grid.lastLoadDamaged());
        } else if (change == QLatin1String("failed save")) {
            // A failing sync makes the save fail as a whole.
            SafeFile::setSyncFunction([](int) { return -1; });
            QVERIFY(!grid.SaveFile(file));
            // Restores the normal sync so later saves are not affected.
            SafeFile::setSyncFunction(nullptr);
        }
        QCOMPARE(grid.holdsFileOf(file), holds);
        // A grid never holds a file it did not save or load.
        QVERIFY(!grid.holdsFileOf(path(QStringLiteral("other.grid"))));
    }

    void saveRouting()
    {
        QVERIFY(writeBytes(path("plain.grid"), ExampleBytes));
        const QString target = path("plain.grid");

        // Loaded plain, saved protected: the set-password window decides, and saying no leaves
        // the file as it was.
        List grid;
        FakeGate gate;
        grid.setPasswordGate(&gate);
        QCOMPARE(grid.OpenFile(target), ListLoadResult::Loaded);
        grid.ChangeItem(2, 1, QStringLiteral("new"));
        gate.confirm = false;
        // A grid loaded plain and saved protected asks for a new password; when that is refused,
        // nothing is written, and the grid stays plain under the same name.
        QVERIFY(!grid.SaveFile(target, true));
        QCOMPARE(gate.asked, 1);
        QCOMPARE(readBytes(target), ExampleBytes);
        QVERIFY(!grid.iIsEncrypted);
        QCOMPARE(grid.currentFileName(), target);

        gate.confirm = true;
        gate.newPassword = QString();
        // An empty new password counts as given, and the file is written in the protected form.
        QVERIFY(grid.SaveFile(target, true));
        QCOMPARE(gate.asked, 2);
        QVERIFY(grid.iIsEncrypted);
        QVERIFY(readBytes(target).startsWith(GridFileFormat::encipheredMarker(GridFileFormat::defaultKey())));

        // Same name, already protected: written in place with the loaded password line.
        QVERIFY(grid.SaveFile(target, true));
        QCOMPARE(gate.asked, 2);

        // Written plain in place: the grid still counts as protected.
        QVERIFY(grid.SaveFile(target, false));
        QVERIFY(grid.iIsEncrypted);
        QVERIFY(readBytes(target).startsWith("\\\\2|#||"));

        // A name differing in letter case only is another file.
        const QString upper = path("PLAIN.grid");
        // Saving plain under a new name makes the grid unprotected again, so the protected save
        // after it asks for a password once more.
        QVERIFY(grid.SaveFile(upper, false));
        QCOMPARE(grid.currentFileName(), upper);
        QVERIFY(!grid.iIsEncrypted);
        QVERIFY(grid.SaveFile(upper, true));
        QCOMPARE(gate.asked, 3);

        // A password line given by the set-password window is written; a later plain SaveFileAs
        // does not touch FilePassword.
        gate.newPassword = QStringLiteral("line");
        QVERIFY(grid.SaveFileAs(path("with.pnvr"), true));
        QByteArray clear = readBytes(path("with.pnvr"));
        // Applying the cipher again deciphers, since XOR undoes itself.
        QVERIFY(GridFileFormat::cipher(clear, GridFileFormat::defaultKey()));
        QVERIFY(clear.startsWith("#@#\r\nline\r\n\\\\2|#||"));
        // The password line from the window reaches the file, but the grid's own password still
        // reads empty afterwards.
        QCOMPARE(grid.filePassword(), QString());
    }

    // Without a gate, a protected save writes an empty password line and never fails for lack of a
    // password.
    void saveWithoutGateWritesAnEmptyPasswordLine()
    {
        List grid;
        fillExample(grid);
        QVERIFY(grid.SaveFile(path("nogate.pnvr"), true));
        QByteArray clear = readBytes(path("nogate.pnvr"));
        QVERIFY(GridFileFormat::cipher(clear, GridFileFormat::defaultKey()));
        QCOMPARE(clear, "#@#\r\n\r\n" + ExampleBytes);
    }

    void failedWriteKeepsTheOldFile()
    {
        const QString target = path("keep.grid");
        QVERIFY(writeBytes(target, ExampleBytes));
        List grid;
        // About 2000 rows of text give a file far larger than the 8192-byte limit set below.
        for (int r = 1; r < 2000; ++r)
            grid.AddRow(QStringLiteral("a row long enough to pass the limit %1").arg(r));

        // The file-size limit makes the write fail half way, as a full disk would.
        struct rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Passing the size limit raises SIGXFSZ, which would end the process; ignored, it makes
        // the write fail with an error instead.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 8192;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool plainSaved = grid.SaveFileAs(target, false);
        const bool protectedSaved = grid.SaveFileAs(target, true);
        // The old limit and signal handling are restored before any check, because a failing
        // QVERIFY returns from the test at once.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        QVERIFY(!plainSaved);
        QVERIFY(!protectedSaved);
        QCOMPARE(readBytes(target), ExampleBytes);
        // After both failures the old file is unchanged, and no other file, such as a half-written
        // one, is left in the folder.
        QCOMPARE(QDir(m_home).entryList(QDir::Files), QStringList{QStringLiteral("keep.grid")});
    }

    void failedSyncKeepsTheOldFile()
    {
        const QString target = path("synced.pnvr");
        QVERIFY(writeBytes(target, ExampleBytes));
        List grid;
        grid.AddRow(QStringLiteral("not on the disk"));
        SafeFile::setSyncFunction([](int) { return -1; });
        const bool plainSaved = grid.SaveFileAs(target, false);
        const bool protectedSaved = grid.SaveFileAs(target, true);
        // Restored before the checks, so a failing one cannot leave the failing sync in place for
        // later tests.
        SafeFile::setSyncFunction(nullptr);
        QVERIFY(!plainSaved);
        QVERIFY(!protectedSaved);
        QCOMPARE(readBytes(target), ExampleBytes);
    }

    void savedFilesAreForTheUserOnly()
    {
        const QString target = path("mine.pnvr");
        QVERIFY(writeBytes(target, ExampleBytes));
        // Makes the old file readable by others, so the test can show a save does not keep those
        // bits.
        QVERIFY(QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ReadOther));
        List grid;
        QVERIFY(grid.SaveFileAs(path("new.pnvr"), true));
        QVERIFY(grid.SaveFileAs(target, false));
        // Both a newly created file and a replaced one must end up readable and writable by their
        // owner alone.
        const QFileDevice::Permissions userOnly =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
        QCOMPARE(QFile::permissions(path("new.pnvr")), userOnly);
        QCOMPARE(QFile::permissions(target), userOnly);
    }

    void writeToADirectoryFails()
    {
        QVERIFY(QDir(m_home).mkdir("taken"));
        List grid;
        // Neither a name taken by a directory nor a path through missing folders can be saved to,
        // and the directory is left in place.
        QVERIFY(!grid.SaveFile(path("taken"), false));
        QVERIFY(!grid.SaveFile(path("no/such/folder/x.grid"), false));
        QVERIFY(QFileInfo(path("taken")).isDir());
    }

    void openWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");
        QTest::newRow("missing") << QStringLiteral("missing.grid") << int(ListLoadResult::Missing);
        // A directory can be opened but holds no grid, so it reads as unreadable, not missing.
        QTest::newRow("directory") << QStringLiteral("dir") << int(ListLoadResult::Unreadable);
        // Opened for reading, a pipe would wait for a writer.
        QTest::newRow("named pipe") << QStringLiteral("pipe") << int(ListLoadResult::Unreadable);
        // There, but the system will not open it: no damaged file, and no missing one either.
        QTest::newRow("link to itself") << QStringLiteral("loop") << int(ListLoadResult::NotOpened);
    }
    void openWhatIsNoFile()
    {
        QFETCH(QString, name);
        QFETCH(int, result);
        QDir(m_home).mkdir("dir");
        // A link pointing at itself makes the open fail with ELOOP, which lastOpenError reports;
        // for the other cases it reports 0.
        QVERIFY(QFile::link(path(QStringLiteral("loop")), path(QStringLiteral("loop"))));
        const PipeWatchdog pipe(path(QStringLiteral("pipe")));
        QVERIFY(pipe.made());
        List grid;
        putGridOfAnotherShape(grid);
        // Set beforehand so the test can show a failed open clears it.
        grid.iIsEncrypted = true;
        QCOMPARE(int(grid.OpenFile(path(name))), result);
        QCOMPARE(grid.lastOpenError(), result == int(ListLoadResult::NotOpened) ? ELOOP : 0);
        QVERIFY(!pipe.fired());
        // Even a failed open takes the name as current, while the grid keeps its old shape and an
        // empty undo log.
        QCOMPARE(grid.currentFileName(), path(name));
        QVERIFY(!grid.iIsEncrypted);
        QCOMPARE(grid.ColumnCount, 5);
        QCOMPARE(grid.ListCount, 10);
        QCOMPARE(grid.UndoLogCount(), 0);
    }

    // A file the disk would not give up is no damaged one: nothing is known of what it holds.
    void aFailingDiskIsToldFromDamage()
    {
        FailingDisk disk("2\r\nName,100\r\n");
        // Reads the failing device in chunks of 1 << 20 bytes.
        GridFileReader reader(disk, 1 << 20);
        QByteArrayView line;
        // Drains every line the reader can give until it stops.
        while (reader.nextLine(&line)) {
        }
        // A device error is reported as a failed read caused by the device, and no digest of the
        // whole file exists, since it was never read to its end.
        QVERIFY(reader.readFailed());
        QVERIFY(reader.deviceFailed());
        QVERIFY(!reader.digestOfWhole());
    }

    void brokenFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // Each entry gives a row, a column and the text expected there; an empty text means the
        // cell must be empty.
        QTest::addColumn<QStringList>("cells"); // "row,column,text"
        QTest::addColumn<bool>("damaged");
        QTest::newRow("truncated") << "broken_truncated.grid" << int(ListLoadResult::Loaded) << 2 << 3
                                   << QStringList{"1,1,Rent #4", "2,1,Food"} << true;
        // An unreadable file leaves the other shape and its "keep me" cell in place.
        QTest::newRow("garbage") << "broken_garbage.grid" << int(ListLoadResult::Unreadable) << 5 << 10
                                 << QStringList{"10,5,keep me"} << false;
        QTest::newRow("huge row count") << "broken_hugerows.grid" << int(ListLoadResult::Unreadable) << 5
                                        << 10 << QStringList{"10,5,keep me"} << false;
        QTest::newRow("non-numeric fields") << "broken_nonnumeric.grid" << int(ListLoadResult::Loaded) << 2
                                            << 3 << QStringList{"1,1,ok", "2,2,ok2", "2,1,", "3,1,"} << true;
        QTest::newRow("missing header") << "broken_noheader.grid" << int(ListLoadResult::Unreadable) << 5
                                        << 10 << QStringList{"10,5,keep me"} << false;
        QTest::newRow("lone CR") << "broken_lonecr.grid" << int(ListLoadResult::Loaded) << 2 << 3
                                 << QStringList{"1,1,Rent", "2,2,text", "3,1,"} << true;
        // An empty file loads without changing the grid at all.
        QTest::newRow("0 bytes") << "broken_empty.grid" << int(ListLoadResult::Loaded) << 5 << 10
                                 << QStringList{"10,5,keep me"} << false;
        // The file puts a cell at row 16777216, the highest row count the loader accepts, as
        // rowCountLimits shows.
        QTest::newRow("cell at the last row")
            << "broken_lastrowonly.grid" << int(ListLoadResult::Loaded) << 1 << 16777216
            << QStringList{"1,1,first", "16777215,1,", "16777216,1,last"} << false;
        // A last line without its CR LF is passed over whole: what is left of it, read from the
        // right, would put its text into another cell ("last" of row 12 into row 1, "note " and
        // colour 5 over row 1's "Rent").
        QTest::newRow("cut in the row number") << "broken_cutrownumber.grid" << int(ListLoadResult::Loaded)
                                               << 1 << 12 << QStringList{"1,1,keep", "2,1,"} << true;
        QTest::newRow("cut in the text") << "broken_cuttext.grid" << int(ListLoadResult::Loaded) << 2 << 3
                                         << QStringList{"1,1,Rent", "2,1,Food", "3,2,"} << true;
    }
    void brokenFiles()
    {
        QFETCH(QString, file);
        QFETCH(int, result);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QStringList, cells);
        QFETCH(bool, damaged);
        List grid;
        putGridOfAnotherShape(grid);
        // Fixture files come from the test data folder, not from the fresh home.
        QCOMPARE(int(grid.OpenFile(testhome::dataFile(file))), result);
        QCOMPARE(grid.lastLoadDamaged(), damaged);
        QCOMPARE(grid.ColumnCount, columns);
        QCOMPARE(grid.ListCount, rows);
        QCOMPARE(grid.UndoLogCount(), 0);
        for (const QString &cell : cells) {
            const QStringList parts = cell.split(QLatin1Char(','));
            QCOMPARE(grid.GetItem(parts[0].toInt(), parts[1].toInt()), parts[2]);
        }
        // What was loaded saves and loads again.
        QVERIFY(grid.SaveFile(path("again.grid")));
        List again;
        QCOMPARE(again.OpenFile(path("again.grid")), ListLoadResult::Loaded);
        QVERIFY(!again.lastLoadDamaged());
        QCOMPARE(again.ColumnCount, columns);
        QCOMPARE(again.ListCount, rows);

        // The bytes already read load as the file does.
        List fromBytes;
        putGridOfAnotherShape(fromBytes);
        // Loading bytes already in memory under a given name gives the same result, damage flag
        // and shape as opening the file, and takes that name as current.
        QCOMPARE(int(fromBytes.OpenBytes(file, readBytes(testhome::dataFile(file)))), result);
        QCOMPARE(fromBytes.lastLoadDamaged(), damaged);
        QCOMPARE(fromBytes.ColumnCount, columns);
        QCOMPARE(fromBytes.ListCount, rows);
        QCOMPARE(fromBytes.currentFileName(), file);
    }

    void nonNumericHeaderEntryAddsNoColumn()
    {
        List grid;
        QCOMPARE(grid.OpenFile(testhome::dataFile("broken_nonnumeric.grid")), ListLoadResult::Loaded);
        // The header entry with a non-numeric width adds no column, so "Sum" is the caption of
        // column 2.
        QCOMPARE(grid.GetColumnHeader(2), QStringLiteral("Sum"));
        QVERIFY(grid.GetItallic(2, 2));
        QCOMPARE(grid.GetColor(2, 2), 5);
    }

    void zeroBytesLeaveAFreshGrid()
    {
        List grid;
        QCOMPARE(grid.OpenFile(testhome::dataFile("broken_empty.grid")), ListLoadResult::Loaded);
        QCOMPARE(grid.ColumnCount, 1);
        QCOMPARE(grid.ListCount, 1);
    }

    void rowCountLimits_data()
    {
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("rows");
        // A count of zero or less still gives one row, and a count above 16777216 or one that is
        // not a number makes the file unreadable, leaving the old ten rows.
        QTest::newRow("zero") << QByteArray("0") << int(ListLoadResult::Loaded) << 1;
        QTest::newRow("negative") << QByteArray("-5") << int(ListLoadResult::Loaded) << 1;
        QTest::newRow("many") << QByteArray("100000") << int(ListLoadResult::Loaded) << 100000;
        QTest::newRow("one more") << QByteArray("16777217") << int(ListLoadResult::Unreadable) << 10;
        QTest::newRow("not a number") << QByteArray("ten") << int(ListLoadResult::Unreadable) << 10;
    }
    void rowCountLimits()
    {
        QFETCH(QByteArray, count);
        QFETCH(int, result);
        QFETCH(int, rows);
        // One column, the row count under test and one cell at row 1, column 1.
        QVERIFY(writeBytes(path("count.grid"), "\\\\1|#||A|50\r\n\\\\" + count + "\r\nz#0#000#1#1\r\n"));
        List grid;
        putGridOfAnotherShape(grid);
        QCOMPARE(int(grid.OpenFile(path("count.grid"))), result);
        QCOMPARE(grid.ListCount, rows);
        if (result == int(ListLoadResult::Loaded)) QCOMPARE(grid.GetItem(1, 1), QStringLiteral("z"));
    }

    // A tiny file may place a cell at the last row a grid can have; the rows between are never
    // written, and a clear journals them as one run that an undo gives back.
    void cellAtTheLastRow()
    {
        const QByteArray bytes = readBytes(testhome::dataFile(QStringLiteral("broken_lastrowonly.grid")));
        QVERIFY(writeBytes(path("last.grid"), bytes));
        List grid;
        QCOMPARE(grid.OpenFile(path("last.grid")), ListLoadResult::Loaded);
        QCOMPARE(grid.GetItem(16777216, 1), QStringLiteral("last"));
        QCOMPARE(grid.GetItem(16777215, 1), QString());
        QVERIFY(grid.SaveFile(path("last.grid")));
        // Saving writes only the two rows with text, so the file comes out byte for byte the same.
        QCOMPARE(readBytes(path("last.grid")), bytes);

        grid.Clear();
        QCOMPARE(grid.UndoLogCount(), 16777218);
        // Only the entries for the two rows with text hold anything; entry 3 stands between them
        // and is empty.
        QCOMPARE(grid.UndoLogEntry(2), QStringLiteral("1||#|1|first|000|0"));
        QCOMPARE(grid.UndoLogEntry(3), QString());
        QCOMPARE(grid.UndoLogEntry(16777217), QStringLiteral("16777216||#|1|last|000|0"));
        // A single undo brings back every cleared row and both texts.
        QVERIFY(grid.undo(1));
        QCOMPARE(grid.ListCount, 16777216);
        QCOMPARE(grid.GetItem(1, 1), QStringLiteral("first"));
        QCOMPARE(grid.GetItem(16777216, 1), QStringLiteral("last"));
        // At the limit a row goes in only once another has gone out; both move every row between.
        grid.RemoveItem(2);
        grid.AddRow(QStringLiteral("new"), 1);
        QCOMPARE(grid.ListCount, 16777216);
        QCOMPARE(grid.GetItem(2, 1), QStringLiteral("first"));
        QCOMPARE(grid.GetItem(16777216, 1), QStringLiteral("last"));
        grid.RemoveItem(16777216);
        // Removing the last row moves the empty rows up, so row 16777215 is empty.
        QCOMPARE(grid.GetItem(16777215, 1), QString());
    }

    // A grid that the row operations have taken to the limit is saved as a file the next start
    // reads, whatever was asked of it beyond.
    void aGridAtTheRowLimitLoadsAgain()
    {
        List grid;
        // A fresh grid has one row, so adding MaxRows - 2 gives MaxRows - 1, and "last" fills the
        // final row.
        grid.AddMoreThanOneRow(List::MaxRows - 2);
        grid.AddRow(QStringLiteral("last"));
        // Both requests beyond the limit add nothing; the saved file must still be within what a
        // load accepts.
        grid.AddRow(QStringLiteral("beyond"));
        grid.AddMoreThanOneRow(1);
        QVERIFY(grid.SaveFileAs(path("full.grid")));
        List loaded;
        QCOMPARE(loaded.OpenFile(path("full.grid")), ListLoadResult::Loaded);
        QCOMPARE(loaded.ListCount, List::MaxRows);
        QCOMPARE(loaded.GetItem(List::MaxRows, 1), QStringLiteral("last"));
    }

    void cellsOutsideTheGridAreNotStored()
    {
        // Only "in" and "last" fall inside two columns and three rows; row 4, columns 3 and 33,
        // and column or row 0 are all outside.
        QVERIFY(writeBytes(path("out.grid"), "\\\\2|#||A|50||B|60\r\n\\\\3\r\n"
                                             "in#0#000#2#3\r\n"
                                             "below#0#000#1#4\r\n"
                                             "beyond#0#000#3#1\r\n"
                                             "far#0#000#33#1\r\n"
                                             "zero#0#000#0#1\r\n"
                                             "top#0#000#1#0\r\n"
                                             "last#0#000#1#1\r\n"));
        List grid;
        QCOMPARE(grid.OpenFile(path("out.grid")), ListLoadResult::Loaded);
        QCOMPARE(grid.GetItem(3, 2), QStringLiteral("in"));
        QCOMPARE(grid.GetItem(1, 1), QStringLiteral("last"));
        // Cells outside the grid neither grow it nor are stored.
        QCOMPARE(grid.ListCount, 3);
        QVERIFY(grid.cellAt(1, 3).isNew());
        QVERIFY(grid.SaveFile(path("out2.grid")));
        const QByteArray saved = readBytes(path("out2.grid"));
        QVERIFY(!saved.contains("beyond"));
        // The resaved file has just its header, row-count, "in" and "last" lines.
        QCOMPARE(saved.count("\r\n"), 4);
    }

    // Every line the program writes ends with CR LF; a file that does not, or that holds lines the
    // loader passed over, loads what it can and says it was damaged.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("damaged");
        const int loaded = int(ListLoadResult::Loaded);
        // A file of whole lines loads without damage.
        QTest::newRow("whole") << QByteArray("\\\\1|#||A|50\r\n\\\\2\r\nkeep#0#000#1#1\r\n") << loaded
                               << false;
        QTest::newRow("cut in a row number")
            << QByteArray("\\\\1|#||A|50\r\n\\\\12\r\nkeep#0#000#1#1\r\nlast#0#000#1#1") << loaded << true;
        QTest::newRow("cut after CR")
            << QByteArray("\\\\1|#||A|50\r\n\\\\2\r\nkeep#0#000#1#1\r") << loaded << true;
        QTest::newRow("line passed over")
            << QByteArray("\\\\1|#||A|50\r\n\\\\2\r\nkeep#0#000#1#x\r\nok#0#000#1#1\r\n") << loaded << true;
        QTest::newRow("cell outside the grid")
            << QByteArray("\\\\1|#||A|50\r\n\\\\2\r\nfar#0#000#1#9\r\n") << loaded << true;
        // Without its whole row-count line the file tells no grid.
        QTest::newRow("header only, cut")
            << QByteArray("\\\\1|#||A|50\r\n\\\\2") << int(ListLoadResult::Unreadable) << false;
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(bool, damaged);
        QVERIFY(writeBytes(path("damaged.grid"), bytes));
        List grid;
        QCOMPARE(int(grid.OpenFile(path("damaged.grid"))), result);
        QCOMPARE(grid.lastLoadDamaged(), damaged);
        // The flag belongs to the last load only.
        QVERIFY(writeBytes(path("whole.grid"), "\\\\1|#||A|50\r\n\\\\1\r\n"));
        QCOMPARE(grid.OpenFile(path("whole.grid")), ListLoadResult::Loaded);
        QVERIFY(!grid.lastLoadDamaged());
    }

    // Every form a cell line may take reads the same, be it the form the program writes or one
    // with signs, long digit runs or "#" in the text.
    void cellLineForms_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("color");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("as written") << QByteArray("a#5#100#2#3") << 3 << 2 << "a" << 5 << false;
        QTest::newRow("hashes in the text")
            << QByteArray("x#1#2#0#000#1#1") << 1 << 1 << "x#1#2" << 0 << false;
        QTest::newRow("negative colour") << QByteArray("n#-255#000#1#2") << 2 << 1 << "n" << -255 << false;
        QTest::newRow("signed row") << QByteArray("s#0#000#1#+2") << 2 << 1 << "s" << 0 << false;
        // Leading zeros and a "+" sign are accepted in numbers up to ten digits long.
        QTest::newRow("ten-digit numbers")
            << QByteArray("z#0000000007#000#01#0000000003") << 3 << 1 << "z" << 7 << false;
        QTest::newRow("five-digit column") << QByteArray("c#0#000#00002#1") << 1 << 2 << "c" << 0 << false;
        // A flag digit other than 0 or 1 rejects the whole line, leaving the cell with empty text
        // and colour 0, and marks the load damaged.
        QTest::newRow("flag digit 2") << QByteArray("f#0#020#1#1") << 1 << 1 << "" << 0 << true;
        // A colour that does not fit in 32 bits rejects the line.
        QTest::newRow("colour past 32 bits")
            << QByteArray("g#4294967296#000#1#1") << 1 << 1 << "" << 0 << true;
        // A missing or empty field also rejects the line.
        QTest::newRow("no colour") << QByteArray("h#000#1#1") << 1 << 1 << "" << 0 << true;
        QTest::newRow("empty colour") << QByteArray("e##000#1#1") << 1 << 1 << "" << 0 << true;
        QTest::newRow("empty row") << QByteArray("r#0#000#1#") << 1 << 1 << "" << 0 << true;
    }
    void cellLineForms()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, color);
        QFETCH(bool, damaged);
        // The forms file has two columns and three rows, so every row and column used above lies
        // inside the grid.
        QVERIFY(writeBytes(path("forms.grid"), "\\\\2|#||A|50||B|50\r\n\\\\3\r\n" + line + "\r\n"));
        List grid;
        QCOMPARE(grid.OpenFile(path("forms.grid")), ListLoadResult::Loaded);
        QCOMPARE(grid.lastLoadDamaged(), damaged);
        QCOMPARE(grid.GetItem(row, column), text);
        QCOMPARE(grid.GetColor(row, column), color);
    }

    void leadingZeroWidthNoBreakSpaceSurvives()
    {
        List grid;
        // Loads a two-row grid first so row 2 exists for the second cell.
        QVERIFY(writeBytes(path("two.grid"), "\\\\1|#||A|50\r\n\\\\2\r\n"));
        QCOMPARE(grid.OpenFile(path("two.grid")), ListLoadResult::Loaded);
        grid.ChangeItem(1, 1, QStringLiteral("Rent"));
        grid.ChangeItem(2, 1, QChar(0xFEFF) + QStringLiteral("Rent"));
        QVERIFY(grid.SaveFile(path("bom.grid")));
        List again;
        QCOMPARE(again.OpenFile(path("bom.grid")), ListLoadResult::Loaded);
        QCOMPARE(again.GetItem(1, 1), QStringLiteral("Rent"));
        // A U+FEFF at the start of a cell's text is kept as text, not dropped as a byte-order mark
        // on load.
        QCOMPARE(again.GetItem(2, 1), QChar(0xFEFF) + QStringLiteral("Rent"));
    }

    void headerWithFewerEntries()
    {
        // The header states four columns but lists only two, which is all that is built; the 600
        // width is kept as written.
        QVERIFY(writeBytes(path("few.grid"), "\\\\4|#||A|50||B|600\r\n\\\\1\r\n"));
        List grid;
        QCOMPARE(grid.OpenFile(path("few.grid")), ListLoadResult::Loaded);
        QCOMPARE(grid.ColumnCount, 2);
        QCOMPARE(grid.GetWidthColumn(1), 50);
        QCOMPARE(grid.GetWidthColumn(2), 600); // AddColumn keeps wide columns
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// lives in this .cpp file.
QTEST_GUILESS_MAIN(TestListFile)
#include "test_listfile.moc"
