#include "shell/RestoreCheck.h"

#include "platform/RegularFile.h"
#include "shell/BackupFile.h"
#include "shell/PasswordHash.h"

RestoreCheck::RestoreCheck() = default;

bool RestoreCheck::load(const QString &backupPath)
{
    clear();
    std::optional<QByteArray> bytes = readBounded(backupPath, MaxBackupSize);
    if (!bytes || bytes->isEmpty()) return false;
    // The program writes its data file protected and enciphered only; a plain grid file would
    // come back as a data grid that every later save asks a new password for. A backup that
    // was cut short would make the loss it should mend permanent.
    if (m_grid.OpenBytes(backupPath, *bytes) != ListLoadResult::Loaded || m_grid.lastLoadDamaged() ||
        !m_grid.iIsEncrypted || !hasSignatureRows(m_grid)) {
        clear();
        return false;
    }
    // Read once: the bytes copied over the data file later are the ones just checked.
    m_path = backupPath;
    m_bytes = std::move(*bytes);
    m_loaded = true;
    return true;
}

std::optional<QByteArray> RestoreCheck::readBounded(const QString &path, qint64 limit)
{
    QByteArray bytes;
    if (RegularFile::readWhole(path, limit, &bytes) != RegularFile::Outcome::Read) return std::nullopt;
    return bytes;
}

bool RestoreCheck::passwordMatches(const QString &typed) const
{
    return m_loaded && passwordMatchesHash(m_grid.GetItem(1, 2), typed);
}

bool RestoreCheck::copyOverDataFile(const QString &dataFile, int *error) const
{
    return m_loaded && BackupFile::writeWhole(dataFile, m_bytes, error);
}

void RestoreCheck::clear()
{
    m_grid.ClearEntireList();
    m_path.clear();
    m_bytes.clear();
    m_loaded = false;
}

bool RestoreCheck::hasSignatureRows(const List &grid)
{
    static const char *const names[] = {
        "Password:", "Total Balance:", "Total Income:", "Total Expense:", "Version:"};
    for (int row = 1; row <= 5; ++row) {
        if (grid.GetItem(row, 1) != QLatin1String(names[row - 1])) return false;
    }
    return true;
}

bool RestoreCheck::passwordMatchesHash(const QString &storedHash, const QString &typed)
{
    // A value that is not a hash (a data file from before hashing) is compared exactly.
    return PasswordHash::verify(storedHash, typed);
}
