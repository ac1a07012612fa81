#include "shell/PasswordHash.h"

#include <sodium.h>

namespace {
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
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
        return a.size() == b.size() &&
               (a.isEmpty() || sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0);
    }
    if (!sodiumReady()) return false;
    const QByteArray h = stored.toLatin1();
    QByteArray utf8 = typed.toUtf8();
    const bool ok = crypto_pwhash_str_verify(h.constData(), utf8.constData(), quint64(utf8.size())) == 0;
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    return ok;
}
