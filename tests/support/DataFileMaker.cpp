/*
 * Writes data files laid out as the program writes them, building them in a List grid and saving
 * them protected. The password is stored as a libsodium hash string, and raw read and write
 * helpers let tests compare or damage the saved bytes.
 */
#include "support/DataFileMaker.h"

#include "grid/List.h"

#include <QFile>

#include <sodium.h>

namespace datafilemaker {
QString passwordHash(const QString &password)
{
    char hash[crypto_pwhash_STRBYTES];
    const QByteArray utf8 = password.toUtf8();
    // sodium_init must succeed before hashing. The minimum limits keep tests fast, and any failure
    // returns a null QString.
    if (sodium_init() < 0 || crypto_pwhash_str(hash, utf8.constData(), quint64(utf8.size()),
                                               crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

bool write(const QString &path, const QString &storedPassword, const QString &balance, int transactions)
{
    List grid;
    const char *const captions[] = {"Property Name", "Value",   "Income",  "Note", "Current",
                                    "Expense",       "Note",    "Current", "Date", "Transaction",
                                    "Income",        "Expense", "Balance", "Note"};
    // Column 1, the settings names, is 100 wide; the other thirteen are 60.
    for (int c = 0; c < 14; ++c)
        grid.AddColumn(c + 1, c == 0 ? 100 : 60, QString::fromLatin1(captions[c]));
    grid.RemoveColumn(15);
    grid.AddMoreThanOneRow(6);
    const char *const names[] = {"Password:", "Total Balance:", "Total Income:", "Total Expense:",
                                 "Version:",  "Font Name:",     "Font Size:"};
    for (int r = 0; r < 7; ++r)
        grid.ChangeItem(r + 1, 1, QString::fromLatin1(names[r]));
    grid.ChangeItem(1, 2, storedPassword);
    grid.ChangeItem(2, 2, balance);
    // The balance goes into total balance, total income and the first transaction's income, while
    // total expense is "0".
    grid.ChangeItem(3, 2, balance);
    grid.ChangeItem(4, 2, QStringLiteral("0"));
    grid.ChangeItem(1, 3, QStringLiteral("Salary"));
    grid.ChangeItem(1, 9, QStringLiteral("3/14/2026"));
    grid.ChangeItem(1, 11, balance);
    // Rows 2 to `transactions` get zero-income Salary entries, and rows are added only past
    // ListCount; with the default of 1 the loop does nothing.
    for (int r = 2; r <= transactions; ++r) {
        if (r > grid.ListCount) grid.AddRow();
        grid.ChangeItem(r, 9, QStringLiteral("3/14/2026"));
        grid.ChangeItem(r, 10, QStringLiteral("Salary"));
        grid.ChangeItem(r, 11, QStringLiteral("0"));
    }
    return grid.SaveFile(path, true);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure, just like a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace datafilemaker
