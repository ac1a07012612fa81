#include "grid/SharedTexts.h"

#include "grid/GridFileFormat.h"

#include <cstring>

namespace {
quint32 hashOf(QByteArrayView bytes)
{
    // Eight bytes at a time: most texts of a data file take one or two steps.
    const char *p = bytes.data();
    qsizetype n = bytes.size();
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(n);
    while (n >= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
        p += 8;
        n -= 8;
    }
    if (n > 0) {
        quint64 w = 0;
        std::memcpy(&w, p, size_t(n));
        h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    }
    h ^= h >> 29;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    return quint32(h);
}

bool sameText(const QString &text, QByteArrayView utf8)
{
    const qsizetype n = utf8.size();
    if (text.size() > n) return false;
    const char16_t *u = reinterpret_cast<const char16_t *>(text.utf16());
    if (text.size() == n) {
        qsizetype i = 0;
        while (i < n && u[i] == char16_t(static_cast<unsigned char>(utf8[i])) && u[i] < 0x80)
            ++i;
        if (i == n) return true;
        if (u[i] < 0x80 && static_cast<unsigned char>(utf8[i]) < 0x80) return false;
    }
    return text == GridFileFormat::decodeText(utf8);
}
} // namespace

SharedTexts::SharedTexts() : m_entries(new Entry[size_t(1) << Bits]) {}

QString SharedTexts::text(QByteArrayView utf8)
{
    if (utf8.isEmpty()) return QString();
    const quint32 h = hashOf(utf8);
    Entry &entry = m_entries[h & ((1u << Bits) - 1)];
    if (entry.hash == h && !entry.text.isNull() && sameText(entry.text, utf8)) return entry.text;
    QString text = GridFileFormat::decodeText(utf8);
    // A text takes the place only when it comes a second time: a running balance comes once
    // and never again, and each one kept would push out a name or a date that comes back,
    // letting go of that string long after it left the cache.
    if (entry.seen == h) {
        entry.text = text;
        entry.hash = h;
    } else {
        entry.seen = h;
    }
    return text;
}
