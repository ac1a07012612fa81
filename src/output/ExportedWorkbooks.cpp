#include "output/ExportedWorkbooks.h"

#include "output/WorkbookWriter.h"
#include "shell/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {
const char kPrefix[] = "Penvara Report ";
const char kSuffix[] = ".xlsx";
// QTemporaryFile puts six letters or digits in place of "XXXXXX".
const char kRandom[] = "[A-Za-z0-9]{6}";

bool isPlainFile(const QFileInfo &info)
{
    return info.isFile() && !info.isSymLink();
}
} // namespace

QString ExportedWorkbooks::nameTemplate()
{
    return ProgramFolder::tempFolder() + QLatin1Char('/') + QLatin1String(kPrefix) +
           QStringLiteral("XXXXXX") + QLatin1String(kSuffix);
}

int ExportedWorkbooks::removeEarlier()
{
    static const QRegularExpression workbook(
        QLatin1Char('^') + QRegularExpression::escape(QLatin1String(kPrefix)) + QLatin1String(kRandom) +
        QRegularExpression::escape(QLatin1String(kSuffix)) + QLatin1Char('$'));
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
            if (isPlainFile(entry) && QFile::remove(entry.filePath())) ++removed;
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
    return removed;
}
