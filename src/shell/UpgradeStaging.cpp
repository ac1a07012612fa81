/*
 * Stages an upgrade: prepare() empties the staging folder under the program folder, check() tests
 * each downloaded file and its signature there and records a pass per file in m_passed, and
 * commit() moves the staged files to their targets only when every entry passed, then removes the
 * staging folder. Each move tries a rename first and falls back to a whole-file copy when the
 * rename fails, as it does across file systems.
 */
#include "shell/UpgradeStaging.h"

#include "platform/FolderPath.h"
#include "platform/SafeFile.h"
#include "shell/UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {
// Copies in 64 KiB reads. An empty read before the end, or a failed write, returns false before
// commit(), so the target is only ever replaced by a complete copy.
bool copyWhole(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return false;
    // As the rename does, the copy takes the target's name: a link there is replaced.
    SafeFile target(to, SafeFile::Link::Replace);
    if (!target.open()) return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty() || !target.write(chunk)) return false;
    }
    return target.commit();
}

// A rename replaces the target in one step; across file systems a whole-or-nothing copy does.
bool moveInto(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(from.toStdString(), to.toStdString(), error);
    if (!error) return true;
    if (!copyWhole(from, to)) return false;
    // The source is removed only after the copy was committed, and a failed removal does not fail
    // the move.
    QFile::remove(from);
    return true;
}

// The staging folder is the program's own: a link found in its place is removed as a link, and
// the folder it leads to is neither emptied nor written into.
bool removeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink()) return QFile::remove(folder);
    // A path with nothing there counts as removed. A dangling link is caught by isSymLink above,
    // because exists() follows the link and reports false.
    return !info.exists() || QDir(folder).removeRecursively();
}
} // namespace

// The order matters: targetPath(0) is the updater that commit() makes executable. The third file
// is staged under its target's file name, 1.tmp.
const QList<UpgradeStaging::File> &UpgradeStaging::files()
{
    static const QList<File> list = {
        {QStringLiteral("Upgrade.exe"), QStringLiteral("Upgrade.exe"), 45000, QStringLiteral("25 % Done")},
        {QStringLiteral("Penvara.qch"), QStringLiteral("Penvara.qch"), 110000, QStringLiteral("45 % Done")},
        {QStringLiteral("Penvara.exe"), QStringLiteral("System/Temp/1.tmp"), 1500000,
         QStringLiteral("95 % Done")},
    };
    return list;
}

UpgradeStaging::UpgradeStaging(const QString &programFolder)
    : m_programFolder(programFolder), m_passed(files().size(), false)
{
}

QString UpgradeStaging::folder() const
{
    return m_programFolder + QStringLiteral("/System/Temp/Upgrade");
}

bool UpgradeStaging::prepare()
{
    // Clears every pass first, so files checked before this prepare cannot let commit() through.
    m_passed.fill(false);
    // Success needs the old folder gone and FolderPath::make returning zero.
    return removeFolder(folder()) && !FolderPath::make(folder());
}

QString UpgradeStaging::stagedPath(int index) const
{
    // Only the target's file name is kept: "System/Temp/1.tmp" stages as folder()/1.tmp.
    return folder() + QLatin1Char('/') + QFileInfo(files().at(index).targetRelative).fileName();
}

QString UpgradeStaging::stagedSignaturePath(int index) const
{
    return stagedPath(index) + signatureSuffix();
}

QString UpgradeStaging::targetPath(int index) const
{
    return m_programFolder + QLatin1Char('/') + files().at(index).targetRelative;
}

UpgradeStaging::Check UpgradeStaging::check(int index, const QByteArray &publicKey)
{
    // Reset before any test, so a file downloaded again after a pass must pass again.
    m_passed[index] = false;
    const QFileInfo staged(stagedPath(index));
    if (!staged.isFile()) return Check::Missing;
    if (staged.size() < files().at(index).minimumSize) return Check::Short;
    if (!QFileInfo(stagedSignaturePath(index)).isFile()) return Check::Missing;
    if (!UpdateSignature::verifyFile(stagedPath(index), stagedSignaturePath(index),
                                     files().at(index).sourceName, publicKey))
        return Check::BadSignature;
    m_passed[index] = true;
    return Check::Passed;
}

bool UpgradeStaging::commit()
{
    // m_passed holds one entry per file in files(), so a single unchecked or failed file refuses
    // the whole commit.
    if (m_passed.contains(false)) return false;
    for (int i = 0; i < files().size(); ++i) {
        (void)FolderPath::make(QFileInfo(targetPath(i)).absolutePath());
        if (!moveInto(stagedPath(i), targetPath(i))) return false;
    }
    m_passed.fill(false);
    discard();
    // The updater, file 0, gets rwxr-xr-x, and commit() returns the result of this call.
    return QFile::setPermissions(updaterPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::ExeOther);
}

void UpgradeStaging::discard()
{
    removeFolder(folder());
}
