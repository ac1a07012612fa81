#pragma once

#include <QByteArray>
#include <QString>

// Data files as the program writes them, for tests that need a real one.
namespace datafilemaker {
// Argon2id hash of password at libsodium's minimum cost (fast; verifies like any other).
QString passwordHash(const QString &password);
// The fourteen data columns, the seven settings rows (row 1 value: storedPassword as given), the
// balance in the totals rows and `transactions` income transactions; saved protected. False when
// not written.
bool write(const QString &path, const QString &storedPassword, const QString &balance, int transactions = 1);
QByteArray read(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);
} // namespace datafilemaker
