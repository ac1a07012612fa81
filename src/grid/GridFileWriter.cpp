#include "grid/GridFileWriter.h"

#include "grid/GridFileFormat.h"
#include "platform/SafeFile.h"

#include <QIODevice>

#include <cstring>

namespace {
GridFileWriter::WriteFunction writeFunction = nullptr;
} // namespace

GridFileWriter::GridFileWriter(QIODevice &device, bool encipher)
    : m_device(device), m_key(encipher ? GridFileFormat::fileKey() : QByteArray())
{
    m_buffer.reserve(GridFileFormat::ChunkSize + 64 * 1024);
}

bool GridFileWriter::pass(qsizetype length)
{
    // A chunk that could not be enciphered is not written plain.
    if (!m_key.isEmpty() && !GridFileFormat::cipherChunk(m_buffer.data(), length, m_key)) m_failed = true;
    const qint64 written = m_failed        ? -1
                           : writeFunction ? writeFunction(m_device, m_buffer.constData(), length)
                                           : m_device.write(m_buffer.constData(), length);
    if (written != length) m_failed = true;
    if (!m_failed) {
        m_digest.add(m_buffer.constData(), length);
        SafeFile::startWriteback(m_device, m_written, length);
        m_written += length;
    }
    // What follows the chunk moves to the front of the same storage: removing from the front
    // would leave the room before the data, and the next line would need a new buffer.
    const qsizetype rest = m_buffer.size() - length;
    std::memmove(m_buffer.data(), m_buffer.constData() + length, size_t(rest));
    m_buffer.truncate(rest);
    return !m_failed;
}

bool GridFileWriter::written()
{
    // While more than a chunk and one byte is waiting, the next chunk is a whole one whatever
    // follows; the last chunk may be one byte longer.
    while (m_buffer.size() > GridFileFormat::ChunkSize + 1)
        if (!pass(GridFileFormat::ChunkSize)) return false;
    return !m_failed;
}

bool GridFileWriter::finish()
{
    if (!written()) return false;
    return m_buffer.isEmpty() || pass(m_buffer.size());
}

void GridFileWriter::setWriteFunction(WriteFunction write)
{
    writeFunction = write;
}
