#include "output/ReportFile.h"

#include "grid/GridFileFormat.h"
#include "output/ReportScramble.h"
#include "platform/RegularFile.h"
#include "platform/SafeFile.h"
#include "shell/BackupFile.h"
#include "shell/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

namespace {
struct KindTexts
{
    const char *extension;
    const char *name; // "Balance Report"
    const char *filterName;
};

const KindTexts &texts(ReportFile::Kind kind)
{
    static const KindTexts table[] = {
        {"pvbr", "Balance Report", "Penvara Balance Reports"},
        {"pvir", "Income Report", "Penvara Income Reports"},
        {"pver", "Expense Report", "Penvara Expense Reports"},
        {"pvtr", "Transaction Report", "Penvara Transaction Reports"},
    };
    return table[int(kind)];
}

// The backup window's extension: a report saved under it would pass for a backup.
const char kBackupSuffix[] = "pvbk";
} // namespace

ReportFile::Kind ReportFile::listKind(const QString &reportTitle)
{
    if (reportTitle == QLatin1String("INCOME REPORT")) return Kind::Income;
    if (reportTitle == QLatin1String("EXPENSE REPORT")) return Kind::Expense;
    return Kind::Transaction;
}

QString ReportFile::extension(Kind kind)
{
    return QString::fromLatin1(texts(kind).extension);
}

QString ReportFile::openTitle(Kind kind)
{
    return QStringLiteral("Open ") + defaultName(kind) + QLatin1Char(' ');
}

QString ReportFile::saveTitle(Kind kind)
{
    return QStringLiteral("Save ") + defaultName(kind) + QLatin1Char(' ');
}

QString ReportFile::defaultName(Kind kind)
{
    return QString::fromLatin1(texts(kind).name);
}

QString ReportFile::filter(Kind kind)
{
    return QString::fromLatin1(texts(kind).filterName) + QStringLiteral("(*.") + extension(kind) +
           QLatin1Char(')');
}

QString ReportFile::folder()
{
    return ProgramFolder::file(QStringLiteral("/System/Vok/Reports/"));
}

QByteArray ReportFile::balancePlainForm(const Balance &values)
{
    QByteArray out;
    for (const QString *line : {&values.date, &values.income, &values.expense, &values.balance}) {
        GridFileFormat::appendSingleLine(out, *line);
        GridFileFormat::endLine(out);
    }
    return out;
}

std::optional<ReportFile::Balance> ReportFile::parseBalance(QByteArrayView plain)
{
    // A line ends at CR LF, a lone CR or a lone LF; a last line without its end still counts.
    QString lines[4];
    int count = 0;
    qsizetype start = 0;
    const qsizetype size = plain.size();
    while (count < 4 && start < size) {
        qsizetype end = start;
        while (end < size && plain[end] != '\r' && plain[end] != '\n')
            ++end;
        lines[count++] = QString::fromUtf8(plain.sliced(start, end - start));
        if (end < size && plain[end] == '\r' && end + 1 < size && plain[end + 1] == '\n') ++end;
        start = end + 1;
    }
    if (count < 4) return std::nullopt;
    return Balance{lines[0], lines[1], lines[2], lines[3]};
}

bool ReportFile::isProtectedTarget(const QString &path)
{
    // A write follows a link to the file it leads to: that file is judged as well as the name.
    for (const QFileInfo &target : {QFileInfo(path), SafeFile::replacedFile(path)}) {
        if (target.suffix().compare(QLatin1String(kBackupSuffix), Qt::CaseInsensitive) == 0) return true;
        // The backup window saves below Backups under any name the user types.
        if (BackupFile::sameFile(target.absolutePath(),
                                 ProgramFolder::file(QStringLiteral("/System/Vok/Backups"))))
            return true;
    }
    return BackupFile::sameFile(ProgramFolder::dataFile(), path);
}

ReportFile::WriteResult ReportFile::write(const QString &path, QByteArray plain, int *error)
{
    if (isProtectedTarget(path)) return WriteResult::ProtectedTarget;
    ReportScramble::apply(plain);
    return writeWhole(path, plain, error) ? WriteResult::Written : WriteResult::Failed;
}

bool ReportFile::writeWhole(const QString &path, const QByteArray &bytes, int *error)
{
    return writeFileWhole(path, bytes, SafeFile::Link::Follow, error);
}

ReportFile::ReadResult ReportFile::read(const QString &path, QByteArray *plain)
{
    // Room is taken for the file as it is, not for the largest file allowed.
    QByteArray bytes;
    switch (RegularFile::readWhole(path, MaxFileSize, &bytes)) {
    case RegularFile::Outcome::Read:
        break;
    case RegularFile::Outcome::Missing:
        return ReadResult::Missing;
    case RegularFile::Outcome::Unreadable:
        return ReadResult::Unreadable;
    case RegularFile::Outcome::TooLarge:
        return ReadResult::TooLarge;
    }
    ReportScramble::apply(bytes);
    *plain = std::move(bytes);
    return ReadResult::Read;
}
