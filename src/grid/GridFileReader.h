#pragma once

#include "platform/ContentDigest.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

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
    // The last line counts only with its CR LF: a file cut inside a line would otherwise give
    // the line's front as a line of its own, whose fields from the right can name another cell.
    bool nextLine(QByteArrayView *line);
    bool enciphered() const { return m_enciphered; }
    bool readFailed() const { return m_failed; }
    // Whether that was the system's failure to read the file (a failing disk), which says
    // nothing of what the file holds.
    bool deviceFailed() const { return m_deviceFailed; }
    // Whether the file ended inside a line, which was then passed over: every file the program
    // writes ends with CR LF.
    bool cutShort() const { return m_cutShort; }
    // The digest of the file's bytes as they lie on the disk, enciphered or not, taken as the
    // lines are read: what a later look at the file compares with. A reader that stopped before
    // the end reads the rest for it. Nothing when the file could not be read.
    std::optional<ContentDigest::Value> digestOfWhole();

private:
    // Reads the next chunk behind what is left unread; false when nothing more came.
    bool fill();

    QIODevice &m_device;
    qint64 m_remaining;
    QByteArray m_key;
    QByteArray m_buffer;
    ContentDigest m_digest;
    qsizetype m_pos = 0;
    bool m_started = false;
    bool m_enciphered = false;
    bool m_failed = false;
    bool m_deviceFailed = false;
    bool m_cutShort = false;
};
