#include "output/WorkbookReader.h"

#include "records/AmountText.h"

#include <QByteArrayMatcher>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace {
const QString kRelationshipsNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// The workbook's zip package, closed on every way out. The zip reader is the system's minizip,
// the library the workbook writer builds on.
class Package
{
public:
    explicit Package(const QString &path) : m_zip(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Package()
    {
        if (m_zip) unzClose(m_zip);
    }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    // One part, whole, or nullopt when it is missing, damaged or too large.
    std::optional<QByteArray> part(const QString &name)
    {
        const QByteArray utf8 = name.toUtf8();
        constexpr int CaseInsensitive = 2;
        if (unzLocateFile(m_zip, utf8.constData(), CaseInsensitive) != UNZ_OK) return std::nullopt;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) return std::nullopt;
        return readCurrent();
    }

    // Every part in the package's order, each read whole as part() reads it; false at the
    // first one that cannot be read or when `each` says to stop.
    bool forEachPart(const std::function<bool(const QString &name, const QByteArray &bytes)> &each)
    {
        for (int found = unzGoToFirstFile(m_zip); found == UNZ_OK; found = unzGoToNextFile(m_zip)) {
            char name[1024];
            unz_file_info64 info;
            if (unzGetCurrentFileInfo64(m_zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
                return false;
            const QString partName = QString::fromUtf8(name);
            if (unzOpenCurrentFile(m_zip) != UNZ_OK) return false;
            const std::optional<QByteArray> bytes = readCurrent(info.uncompressed_size);
            if (!bytes || !each(partName, *bytes)) return false;
        }
        return true;
    }

private:
    // The part opened last, read and closed; nullopt when it is damaged or too large. `expected`
    // is the size the directory gives, only a hint.
    std::optional<QByteArray> readCurrent(quint64 expected = 0)
    {
        // The size in the directory may lie: the read itself is bounded.
        QByteArray bytes;
        bytes.reserve(qsizetype(std::min<quint64>(expected, quint64(WorkbookReader::MaxPartSize))));
        char chunk[65536];
        bool ok = true;
        for (;;) {
            const int n = unzReadCurrentFile(m_zip, chunk, sizeof chunk);
            if (n < 0 || bytes.size() + n > WorkbookReader::MaxPartSize) {
                ok = false;
                break;
            }
            if (n == 0) break;
            bytes.append(chunk, n);
        }
        // Closing checks the part's CRC once it was read whole.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK) ok = false;
        if (!ok) return std::nullopt;
        return bytes;
    }

    unzFile m_zip;
};

// "xl/worksheets/sheet1.xml" from a relationship target seen from the folder "xl/".
QString partName(const QString &target)
{
    if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
    QStringList parts = QStringLiteral("xl").split(QLatin1Char('/'));
    for (const QString &piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("..")) {
            if (!parts.isEmpty()) parts.removeLast();
        } else if (piece != QLatin1String(".")) {
            parts.append(piece);
        }
    }
    return parts.join(QLatin1Char('/'));
}

struct Parts
{
    QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    QString sharedStrings = QStringLiteral("xl/sharedStrings.xml");
};

// The first sheet of the workbook, and its shared strings, by the workbook's relationships.
Parts findParts(Package &zip)
{
    Parts parts;
    const std::optional<QByteArray> workbook = zip.part(QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> rels = zip.part(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !rels) return parts;

    QString firstSheetId;
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd() && firstSheetId.isEmpty()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet"))
            firstSheetId = xml.attributes().value(kRelationshipsNs, QStringLiteral("id")).toString();
    }
    QXmlStreamReader relations(*rels);
    while (!relations.atEnd()) {
        if (relations.readNext() != QXmlStreamReader::StartElement ||
            relations.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = relations.attributes();
        const QString target = partName(a.value(QStringLiteral("Target")).toString());
        if (!firstSheetId.isEmpty() && a.value(QStringLiteral("Id")) == firstSheetId)
            parts.sheet = target;
        else if (a.value(QStringLiteral("Type")).endsWith(QLatin1String("/sharedStrings")))
            parts.sharedStrings = target;
    }
    return parts;
}

// The text of a string item (<si> or <is>): its <t> runs, without the phonetic guides.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

QStringList readSharedStrings(const QByteArray &bytes)
{
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.append(readStringItem(xml));
    }
    return strings;
}

// "AB12" to column 28; 0 when the reference has no letters.
int referenceColumn(QStringView reference)
{
    int column = 0;
    for (QChar ch : reference) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z') break;
        column = column * 26 + (u - u'A' + 1);
        if (column > 16384) return 0;
    }
    return column;
}

QString cellText(const QString &type, const QString &value, const QStringList &shared)
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const qsizetype index = value.toLongLong(&ok);
        return ok && index >= 0 && index < shared.size() ? shared.at(index) : QString();
    }
    if (type == QLatin1String("b")) {
        if (value.isEmpty()) return QString();
        return value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("inlineStr") ||
        type == QLatin1String("d"))
        return value;
    if (value.isEmpty()) return QString();
    // A number as the sheet stores it, in the program's own number form.
    const std::optional<double> number = AmountText::toDouble(value);
    return number ? AmountText::fromDouble(*number) : value;
}
// True when the XML document ends where its first element ends. A part whose end was lost
// fails, without the cost of parsing it whole.
bool endsWithItsRoot(const QByteArray &xml)
{
    qsizetype start = -1;
    for (qsizetype i = xml.indexOf('<'); i >= 0 && i + 1 < xml.size(); i = xml.indexOf('<', i + 1)) {
        // Past the declaration, processing instructions and comments.
        if (xml.at(i + 1) != '?' && xml.at(i + 1) != '!') {
            start = i + 1;
            break;
        }
    }
    if (start < 0) return false;
    qsizetype nameEnd = start;
    while (nameEnd < xml.size() && !std::isspace(uchar(xml.at(nameEnd))) && xml.at(nameEnd) != '>' &&
           xml.at(nameEnd) != '/')
        ++nameEnd;
    if (nameEnd == start) return false;
    qsizetype end = xml.size();
    while (end > 0 && std::isspace(uchar(xml.at(end - 1))))
        --end;
    const QByteArrayView body(xml.constData(), end);
    const qsizetype firstClose = xml.indexOf('>', start);
    // An empty root: the document ends with its only tag.
    if (firstClose == end - 1 && body.endsWith("/>")) return true;
    return body.endsWith(QByteArray("</" + xml.mid(start, nameEnd - start) + '>'));
}
} // namespace

bool WorkbookReader::read(const QString &path, int rows, int columns,
                          const std::function<void(int row, int column, const QString &text)> &cell)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxFileSize) return false;
    Package zip(path);
    if (!zip.isOpen()) return false;

    const Parts parts = findParts(zip);
    QStringList shared;
    if (const std::optional<QByteArray> strings = zip.part(parts.sharedStrings))
        shared = readSharedStrings(*strings);
    const std::optional<QByteArray> sheet = zip.part(parts.sheet);
    if (!sheet) return false;

    QXmlStreamReader xml(*sheet);
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QStringLiteral("r")).toInt(&ok);
            row = ok ? r : row + 1;
            column = 0;
            // Rows come in order: nothing after the last wanted one is read.
            if (row > rows) break;
            continue;
        }
        if (xml.name() != QLatin1String("c")) continue;
        const QXmlStreamAttributes a = xml.attributes();
        const int c = referenceColumn(a.value(QStringLiteral("r")));
        column = c > 0 ? c : column + 1;
        const QString type = a.value(QStringLiteral("t")).toString();
        QString value;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) break;
            if (token != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("v"))
                value = xml.readElementText();
            else if (xml.name() == QLatin1String("is"))
                value = readStringItem(xml);
            else
                xml.skipCurrentElement();
        }
        if (row < 1 || column > columns) continue;
        const QString text = cellText(type, value, shared);
        if (!text.isEmpty()) cell(row, column, text);
    }
    return !xml.hasError();
}

std::optional<qint64> WorkbookReader::cellCount(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxFileSize) return std::nullopt;
    Package zip(path);
    if (!zip.isOpen()) return std::nullopt;
    const QString sheet = findParts(zip).sheet;
    qint64 cells = -1;
    const bool whole = zip.forEachPart([&](const QString &name, const QByteArray &bytes) {
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels"))) return true;
        if (!endsWithItsRoot(bytes)) return false;
        // Texts are escaped, so "<c " opens a cell and nothing else.
        if (name.compare(sheet, Qt::CaseInsensitive) == 0) {
            static const QByteArrayMatcher cell(QByteArrayLiteral("<c "));
            cells = 0;
            for (qsizetype at = cell.indexIn(bytes); at >= 0; at = cell.indexIn(bytes, at + 3))
                ++cells;
        }
        return true;
    });
    if (!whole || cells < 0) return std::nullopt;
    return cells;
}
