#include "LoadFloor.h"

#include "grid/GridFileFormat.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {
// 32 bytes as one value: GCC and Clang give it the widest vector instructions the target has,
// and two 16-byte halves where it has no wider ones.
typedef unsigned char Bytes32 __attribute__((vector_size(32)));
constexpr int PatternVectors = GridFileFormat::KeyLength; // 352 bytes bring the key round again

// The line ends and "#" of one chunk, deciphered in place when `pattern` is given: the key
// repeated to 352 bytes from the key position of the chunk's first byte.
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
__attribute__((target_clones("avx2", "default")))
#endif
#endif
void countChunk(char *data, qsizetype size, const Bytes32 *pattern, long long *lines, long long *hashes)
{
    const Bytes32 cr = Bytes32{} + '\r';
    const Bytes32 hash = Bytes32{} + '#';
    qsizetype i = 0;
    // One byte a lane counts up to 255: the sums go out every 16 rounds of 11 vectors.
    while (i + 32 * PatternVectors <= size) {
        Bytes32 crs{};
        Bytes32 hashesSeen{};
        for (int round = 0; round < 16 && i + 32 * PatternVectors <= size; ++round) {
            for (int k = 0; k < PatternVectors; ++k, i += 32) {
                Bytes32 v;
                std::memcpy(&v, data + i, sizeof v);
                if (pattern) {
                    v ^= pattern[k];
                    std::memcpy(data + i, &v, sizeof v);
                }
                crs -= (Bytes32)(v == cr);
                hashesSeen -= (Bytes32)(v == hash);
            }
        }
        for (int lane = 0; lane < 32; ++lane) {
            *lines += crs[lane];
            *hashes += hashesSeen[lane];
        }
    }
    for (; i < size; ++i) {
        if (pattern)
            data[i] = char(data[i] ^ reinterpret_cast<const char *>(pattern)[i % (32 * PatternVectors)]);
        *lines += data[i] == '\r';
        *hashes += data[i] == '#';
    }
}

} // namespace

int loadFloorOnce(const char *path)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return 1;
    const QByteArray key = GridFileFormat::fileKey();
    Bytes32 pattern[PatternVectors];
    // Byte 0 of every chunk takes key character 2.
    for (int j = 0; j < 32 * PatternVectors; ++j)
        reinterpret_cast<char *>(pattern)[j] = key[(1 + j) % GridFileFormat::KeyLength];
    QByteArray buffer(GridFileFormat::ChunkSize + 1, Qt::Uninitialized);
    long long lines = 0;
    long long hashes = 0;
    bool enciphered = false;
    for (qint64 remaining = file.size(); remaining > 0;) {
        const qsizetype chunk = GridFileFormat::chunkLength(remaining);
        if (file.read(buffer.data(), chunk) != chunk) return 1;
        if (remaining == file.size())
            enciphered = QByteArrayView(buffer.constData(), 3) == GridFileFormat::encipheredMarker(key);
        countChunk(buffer.data(), chunk, enciphered ? pattern : nullptr, &lines, &hashes);
        remaining -= chunk;
    }
    const qint64 ns = timer.nsecsElapsed();
    std::printf("%lld %lld %lld\n", static_cast<long long>(ns), lines, hashes);
    return 0;
}
