#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

// Gives the lines of a grid data file in one forward pass over its own chunks, deciphering an
// enciphered file chunk by chunk on the way: memory holds one chunk and the line being read,
// whatever the file's size.
class GridFileReader
{
public:
    // `size` is the file's length; nothing after it is read.
    GridFileReader(QIODevice &device, qint64 size);

    // The line that follows, without its end; valid until the next call. A line ends at CR,
    // which takes a following LF with it. False when the file is used up or could not be read.
    bool nextLine(QByteArrayView *line);
    bool enciphered() const { return m_enciphered; }
    bool readFailed() const { return m_failed; }
    // Whether the bytes read so far end with CR LF, as every file the program writes does.
    bool endsWithLineEnd() const { return m_last[0] == '\r' && m_last[1] == '\n'; }

private:
    // Reads the next chunk behind what is left unread; false when nothing more came.
    bool fill();

    QIODevice &m_device;
    qint64 m_remaining;
    QByteArray m_key;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_started = false;
    bool m_enciphered = false;
    bool m_failed = false;
    bool m_skipLineFeed = false; // the last line ended at a CR that was the last byte read
    char m_last[2] = {0, 0};
};
