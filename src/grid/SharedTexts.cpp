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
        // The rest in whole loads that may overlap, never byte by byte: a word put together from
        // single bytes waits for every one of them to be stored first.
        quint64 w;
        if (bytes.size() >= 8) {
            std::memcpy(&w, bytes.data() + bytes.size() - 8, 8);
        } else if (n >= 4) {
            quint32 first;
            quint32 last;
            std::memcpy(&first, p, 4);
            std::memcpy(&last, p + n - 4, 4);
            w = first | quint64(last) << 32;
        } else {
            w = quint64(static_cast<unsigned char>(p[0])) |
                quint64(static_cast<unsigned char>(p[n / 2])) << 8 |
                quint64(static_cast<unsigned char>(p[n - 1])) << 16;
        }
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

SharedTexts::SharedTexts() : m_slots(new Slot[size_t(1) << Bits]), m_texts(new QString[size_t(1) << Bits]) {}

QString SharedTexts::text(QByteArrayView utf8)
{
    if (utf8.isEmpty()) return QString();
    const quint32 h = hashOf(utf8);
    const quint32 i = h & ((1u << Bits) - 1);
    Slot &slot = m_slots[i];
    if (slot.hash == h) {
        const QString &kept = m_texts[i];
        if (!kept.isNull() && sameText(kept, utf8)) return kept;
    }
    QString text = GridFileFormat::decodeText(utf8);
    // A text takes the place only when it comes a second time: a running balance comes once
    // and never again, and each one kept would push out a name or a date that comes back,
    // letting go of that string long after it left the cache.
    if (slot.seen == h) {
        m_texts[i] = text;
        slot.hash = h;
    } else {
        slot.seen = h;
    }
    return text;
}
