#pragma once

#include "platform/ContentDigest.h"

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// Writes a grid data file through one buffer of a chunk and a little more, enciphering each
// chunk as it leaves: memory holds one chunk whatever the file's size.
class GridFileWriter
{
public:
    GridFileWriter(QIODevice &device, bool encipher);

    // Lines are appended here; after each, written() passes on every whole chunk.
    QByteArray &buffer() { return m_buffer; }
    bool written();
    // The rest, as the last chunk; false when any write failed.
    bool finish();
    // The digest of the bytes written so far, as the device received them.
    ContentDigest::Value digest() const { return m_digest.value(); }

    // The write to the device, replaceable so that the tests can make it fail whatever the
    // device; nullptr puts QIODevice::write back.
    using WriteFunction = qint64 (*)(QIODevice &device, const char *data, qint64 size);
    static void setWriteFunction(WriteFunction write);

private:
    bool pass(qsizetype length);

    QIODevice &m_device;
    QByteArray m_key; // empty for the plain form
    QByteArray m_buffer;
    ContentDigest m_digest;
    bool m_failed = false;
    qint64 m_written = 0;
};
