/*
 * Wraps a streaming XXH3 128-bit state: construction resets it, add() feeds bytes in order,
 * value() reads the digest so far, and ofFile() streams a whole file through it.
 */
#include "platform/ContentDigest.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <xxhash.h>

#include <new>

ContentDigest::ContentDigest() : m_state(XXH3_createState())
{
    // XXH3_createState returns null when it cannot allocate, so a digest without a state is never
    // built.
    if (!m_state) throw std::bad_alloc();
    XXH3_128bits_reset(m_state.get());
}

ContentDigest::~ContentDigest() = default;

void ContentDigest::FreeState::operator()(XXH3_state_s *state) const
{
    XXH3_freeState(state);
}

void ContentDigest::add(const char *data, qsizetype size)
{
    // Zero or negative sizes are skipped, so nothing reaches the hash for them.
    if (size > 0) XXH3_128bits_update(m_state.get(), data, size_t(size));
}

ContentDigest::Value ContentDigest::value() const
{
    const XXH128_hash_t hash = XXH3_128bits_digest(m_state.get());
    return {hash.low64, hash.high64};
}

std::optional<ContentDigest::Value> ContentDigest::ofFile(const QString &path)
{
    QFile file;
    if (!RegularFile::open(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
    // Read in pieces that stay in the cache while they are hashed.
    constexpr qint64 Piece = 1 << 20;
    QByteArray buffer(Piece, Qt::Uninitialized);
    ContentDigest digest;
    while (true) {
        const qint64 n = file.read(buffer.data(), Piece);
        // A read error partway gives nothing rather than the digest of a part.
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        digest.add(buffer.constData(), qsizetype(n));
    }
    return digest.value();
}
