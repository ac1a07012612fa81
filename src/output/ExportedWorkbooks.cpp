#include "output/ExportedWorkbooks.h"

#include "output/WorkbookWriter.h"
#include "platform/RegularFile.h"
#include "platform/SafeFile.h"
#include "shell/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {
const char kPrefix[] = "Penvara Report ";
const char kSuffix[] = ".xlsx";
// QTemporaryFile puts six letters or digits in place of "XXXXXX".
const char kRandom[] = "[A-Za-z0-9]{6}";

// A workbook's note is hidden beside it: ".<workbook's name>.stamp".
const char kStampSuffix[] = ".stamp";
// A note is "<size> <SHA-256 in hex>": far shorter than this.
constexpr qint64 kMaxStampSize = 128;

bool isPlainFile(const QFileInfo &info)
{
    return info.isFile() && !info.isSymLink();
}

QString stampPath(const QString &workbook)
{
    const QFileInfo info(workbook);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1String(kStampSuffix);
}

// The note of what `file` holds, read from where it stands to its end.
std::optional<QByteArray> stampOf(QFile &file)
{
    const qint64 size = file.size();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError || file.pos() != size)
        return std::nullopt;
    return QByteArray::number(size) + ' ' + hash.result().toHex();
}

// Only content that is exactly what the export wrote may go: whatever else the workbook holds
// may be the user's work, saved where the spreadsheet application found the workbook.
bool holdsWhatWasWritten(const QFileInfo &workbook)
{
    const QFileInfo stamp(stampPath(workbook.filePath()));
    QByteArray noted;
    if (!isPlainFile(stamp) ||
        RegularFile::readWhole(stamp.filePath(), kMaxStampSize, &noted) != RegularFile::Outcome::Read)
        return false;
    QFile file;
    if (!RegularFile::open(file, workbook.filePath())) return false;
    // A workbook of another size has changed, and need not be read.
    if (!noted.startsWith(QByteArray::number(file.size()) + ' ')) return false;
    return stampOf(file) == noted;
}
} // namespace

QString ExportedWorkbooks::nameTemplate()
{
    return ProgramFolder::tempFolder() + QLatin1Char('/') + QLatin1String(kPrefix) +
           QStringLiteral("XXXXXX") + QLatin1String(kSuffix);
}

bool ExportedWorkbooks::remember(const QString &workbook)
{
    QFile file;
    if (!RegularFile::open(file, workbook)) return false;
    const std::optional<QByteArray> stamp = stampOf(file);
    // The note's name is the program's own: a link in its place is replaced.
    return stamp && writeFileWhole(stampPath(workbook), *stamp, SafeFile::Link::Replace);
}

void ExportedWorkbooks::discard(const QString &workbook)
{
    QFile::remove(workbook);
    QFile::remove(stampPath(workbook));
}

int ExportedWorkbooks::removeEarlier()
{
    static const QRegularExpression workbook(
        QLatin1Char('^') + QRegularExpression::escape(QLatin1String(kPrefix)) + QLatin1String(kRandom) +
        QRegularExpression::escape(QLatin1String(kSuffix)) + QLatin1Char('$'));
    static const QRegularExpression stamp(
        QStringLiteral("^\\.") + QRegularExpression::escape(QLatin1String(kPrefix)) + QLatin1String(kRandom) +
        QRegularExpression::escape(QLatin1String(kSuffix) + QLatin1String(kStampSuffix)) + QLatin1Char('$'));
    static const QRegularExpression working(QLatin1Char('^') +
                                            QRegularExpression::escape(WorkbookWriter::workFolderPrefix()) +
                                            QLatin1String(kRandom) + QLatin1Char('$'));
    const QDir temp(ProgramFolder::tempFolder());
    int removed = 0;
    const QFileInfoList entries =
        temp.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (workbook.match(name).hasMatch()) {
            if (isPlainFile(entry) && holdsWhatWasWritten(entry) && QFile::remove(entry.filePath()))
                ++removed;
            continue;
        }
        if (!working.match(name).hasMatch() || !entry.isDir() || entry.isSymLink()) continue;
        // A working folder holds the staged workbook at most; one that holds anything else is
        // not the export's, and stays.
        QDir folder(entry.filePath());
        const QFileInfoList inside =
            folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const bool onlyStaged = std::all_of(inside.cbegin(), inside.cend(), [](const QFileInfo &f) {
            return f.fileName() == WorkbookWriter::stagedName() && isPlainFile(f);
        });
        if (!onlyStaged) continue;
        for (const QFileInfo &f : inside)
            QFile::remove(f.filePath());
        if (temp.rmdir(name)) ++removed;
    }
    // Every note goes: a workbook left now is the user's for good, and one that the spreadsheet
    // application saves again after it went here must not be taken for the export's.
    for (const QFileInfo &entry : entries) {
        if (stamp.match(entry.fileName()).hasMatch() && isPlainFile(entry) && QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}
