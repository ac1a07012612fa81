#include "grid/GridFileWriter.h"

#include "grid/GridFileFormat.h"

#include <QIODevice>

GridFileWriter::GridFileWriter(QIODevice &device, bool encipher)
    : m_device(device), m_key(encipher ? GridFileFormat::fileKey() : QByteArray())
{
    m_buffer.reserve(GridFileFormat::ChunkSize + 64 * 1024);
}

bool GridFileWriter::pass(qsizetype length)
{
    if (!m_key.isEmpty()) GridFileFormat::cipherChunk(m_buffer.data(), length, m_key);
    if (!m_failed && m_device.write(m_buffer.constData(), length) != length) m_failed = true;
    m_buffer.remove(0, length);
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
