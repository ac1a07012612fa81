#include "grid/GridFileReader.h"

#include "grid/GridFileFormat.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

GridFileReader::GridFileReader(QIODevice &device, qint64 size)
    : m_device(device), m_remaining(std::max<qint64>(size, 0)), m_key(GridFileFormat::fileKey())
{
}

bool GridFileReader::fill()
{
    if (m_remaining <= 0 || m_failed) return false;
    // What is left unread, at most one partial line, moves to the front of the same storage:
    // removing from the front would leave the room before the data, and every chunk would need
    // a new buffer.
    if (m_pos > 0) {
        const qsizetype rest = m_buffer.size() - m_pos;
        std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(rest));
        m_buffer.truncate(rest);
        m_pos = 0;
    }
    const qsizetype chunk = GridFileFormat::chunkLength(m_remaining);
    const qsizetype at = m_buffer.size();
    m_buffer.resize(at + chunk);
    qsizetype got = 0;
    while (got < chunk) {
        const qint64 n = m_device.read(m_buffer.data() + at + got, chunk - got);
        if (n < 0) m_failed = m_deviceFailed = true;
        if (n <= 0) break;
        got += qsizetype(n);
    }
    m_buffer.resize(at + got);
    // A file that ends early ends here.
    m_remaining = got < chunk ? 0 : m_remaining - got;
    if (got == 0) return false;

    char *data = m_buffer.data() + at;
    m_digest.add(data, got);
    if (!m_started) {
        m_started = true;
        m_enciphered = got >= 3 && QByteArrayView(data, 3) == GridFileFormat::encipheredMarker(m_key);
    }
    if (m_enciphered && !GridFileFormat::cipherChunk(data, got, m_key)) {
        m_failed = true;
        m_buffer.truncate(at);
        m_remaining = 0;
        return false;
    }
    return true;
}

bool GridFileReader::nextLine(QByteArrayView *line)
{
    while (true) {
        const char *start = m_buffer.constData() + m_pos;
        const qsizetype available = m_buffer.size() - m_pos;
        const void *cr = available > 0 ? std::memchr(start, '\r', size_t(available)) : nullptr;
        if (cr) {
            const qsizetype length = static_cast<const char *>(cr) - start;
            const qsizetype after = m_pos + length + 1;
            if (after < m_buffer.size()) {
                *line = QByteArrayView(start, length);
                m_pos = m_buffer.at(after) == '\n' ? after + 1 : after;
                return true;
            }
            // The CR is the last byte read: what follows it, if anything, decides whether the
            // line is whole. The line is looked for again in the refilled buffer.
            if (fill()) continue;
            break; // the file ends between CR and LF
        }
        // No line end in what is there: read on, or the rest is a line the file lost the end of.
        if (fill()) continue;
        if (m_pos == m_buffer.size()) return false;
        break;
    }
    m_cutShort = true;
    m_pos = m_buffer.size();
    return false;
}

std::optional<ContentDigest::Value> GridFileReader::digestOfWhole()
{
    // What the lines did not need is only hashed, never deciphered.
    if (m_remaining > 0 && !m_failed) {
        QByteArray rest(GridFileFormat::chunkLength(m_remaining), Qt::Uninitialized);
        while (m_remaining > 0) {
            const qint64 n = m_device.read(rest.data(), std::min<qint64>(rest.size(), m_remaining));
            if (n < 0) m_failed = m_deviceFailed = true;
            if (n <= 0) break;
            m_digest.add(rest.constData(), qsizetype(n));
            m_remaining -= n;
        }
        m_remaining = 0;
    }
    if (m_failed) return std::nullopt;
    return m_digest.value();
}
