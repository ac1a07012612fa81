#include "grid/SharedTexts.h"

#include "grid/GridFileFormat.h"

namespace {
quint32 hashOf(QByteArrayView bytes)
{
    // FNV-1a: short texts, and every byte counts.
    quint32 h = 2166136261u;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

bool sameText(const QString &text, QByteArrayView utf8)
{
    const qsizetype n = utf8.size();
    if (text.size() > n) return false;
    const char16_t *u = reinterpret_cast<const char16_t *>(text.utf16());
    if (text.size() == n) {
        qsizetype i = 0;
        while (i < n && u[i] < 0x80 && u[i] == char16_t(static_cast<unsigned char>(utf8[i])))
            ++i;
        if (i == n) return true;
        if (u[i] < 0x80 && static_cast<unsigned char>(utf8[i]) < 0x80) return false;
    }
    return text == GridFileFormat::decodeText(utf8);
}
} // namespace

SharedTexts::SharedTexts()
{
    m_slots.assign(1024, 0);
    m_mask = 1023;
}

void SharedTexts::rehash()
{
    const size_t size = m_slots.size() * 2;
    m_slots.assign(size, 0);
    m_mask = quint32(size - 1);
    for (quint32 i = 0; i < m_texts.size(); ++i) {
        quint32 s = m_hashes[i] & m_mask;
        while (m_slots[s])
            s = (s + 1) & m_mask;
        m_slots[s] = i + 1;
    }
}

QString SharedTexts::text(QByteArrayView utf8)
{
    if (utf8.isEmpty()) return QString();
    const quint32 h = hashOf(utf8);
    quint32 s = h & m_mask;
    while (const quint32 slot = m_slots[s]) {
        if (m_hashes[slot - 1] == h && sameText(m_texts[slot - 1], utf8)) return m_texts[slot - 1];
        s = (s + 1) & m_mask;
    }
    QString made = GridFileFormat::decodeText(utf8);
    m_texts.push_back(made);
    m_hashes.push_back(h);
    m_slots[s] = quint32(m_texts.size());
    // Kept at most half full, so that a miss ends soon.
    if (m_texts.size() * 2 > m_slots.size()) rehash();
    return made;
}
