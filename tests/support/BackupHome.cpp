/*
 * Sets up a fresh test home for the backup tests, with the program's backups folder and a
 * protected data file holding the given password's hash and balance.
 */
#include "support/BackupHome.h"

#include "support/DataFileMaker.h"
#include "support/TestHome.h"

#include <QDir>

bool BackupHome::make(const QString &password, const QString &balance)
{
    home = testhome::fresh();
    backups = home + QStringLiteral("/System/Vok/Backups");
    if (!QDir().mkpath(backups)) return false;
    dataFile = home + QStringLiteral("/System/Vok/0.pnvr");
    if (!datafilemaker::write(dataFile, datafilemaker::passwordHash(password), balance)) return false;
    dataBytes = datafilemaker::read(dataFile);
    // An empty read counts as a failure.
    return !dataBytes.isEmpty();
}
