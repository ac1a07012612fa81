/*
 * Hashes and checks passwords with libsodium's Argon2id string functions, initialising the library
 * once, on first use. hash writes the interactive limits into its result. verify accepts either a
 * plain stored text, compared with sodium_memcmp, or such a hash, whose encoded cost is checked
 * against those limits before libsodium spends it. The UTF-8 bytes of a password are wiped after
 * each use.
 */
#include "shell/PasswordHash.h"

#include <QByteArrayList>

#include <sodium.h>

namespace {
bool sodiumReady()
{
    // The result of the first call is cached, so a failed initialisation is never tried again.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The cost parameters stored in the hash are what a check spends; a crafted or restored file
// could ask for hours of work or gigabytes of memory. The program writes the interactive
// limits and one lane, so nothing above them is a hash of ours.
bool costWithinOurOwn(const QByteArray &hash)
{
    // Only the first field starting with "m=" decides; in "m=1024,t=2,p=1" each pair holds its key
    // at index 0, '=' at index 1 and its number from index 2.
    for (const QByteArray &field : hash.split('$')) {
        if (!field.startsWith("m=")) continue;
        quint64 memoryKiB = 0;
        quint64 passes = 0;
        quint64 lanes = 0;
        int found = 0;
        for (const QByteArray &pair : field.split(',')) {
            bool ok = false;
            const quint64 value = pair.mid(2).toULongLong(&ok);
            // Rejects the whole hash when a pair is shorter than three characters, lacks '='
            // second, or has a value that is not a number.
            if (!ok || pair.size() < 3 || pair.at(1) != '=') return false;
            switch (pair.at(0)) {
            case 'm':
                memoryKiB = value;
                break;
            case 't':
                passes = value;
                break;
            case 'p':
                lanes = value;
                break;
            default:
                return false;
            }
            ++found;
        }
        // The string gives memory in KiB while the limit is in bytes, hence the division by 1024.
        return found == 3 && memoryKiB <= crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 &&
               passes <= crypto_pwhash_OPSLIMIT_INTERACTIVE && lanes <= 1;
    }
    // No "m=" field at all counts as not a hash of ours.
    return false;
}
} // namespace

std::optional<QString> PasswordHash::hash(const QString &password)
{
    if (!sodiumReady()) return std::nullopt;
    QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (rc != 0) return std::nullopt;
    // The hash string is ASCII, so Latin-1 keeps it unchanged.
    return QString::fromLatin1(out);
}

bool PasswordHash::isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool PasswordHash::verify(const QString &stored, const QString &typed)
{
    if (!isHash(stored)) {
        const QByteArray a = stored.toUtf8();
        const QByteArray b = typed.toUtf8();
        // Lengths are compared first because sodium_memcmp compares a fixed count of bytes; two
        // empty texts match without a call.
        return a.size() == b.size() &&
               (a.isEmpty() || sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0);
    }
    if (!sodiumReady()) return false;
    const QByteArray h = stored.toLatin1();
    // This check runs before verification, because verification would spend whatever cost the
    // string asks for.
    if (!costWithinOurOwn(h)) return false;
    QByteArray utf8 = typed.toUtf8();
    const bool ok = crypto_pwhash_str_verify(h.constData(), utf8.constData(), quint64(utf8.size())) == 0;
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    return ok;
}
