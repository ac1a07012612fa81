#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

struct XXH3_state_s;

// A 128-bit digest of a file's bytes as they lie on the disk, taken on the way as they are read
// or written. It tells a file that only looks different (a new time, inode or device number)
// from one whose content changed. No adversary chooses the bytes: a fast hash that no mishap
// makes collide is enough.
class ContentDigest
{
public:
    struct Value
    {
        quint64 low = 0;
        quint64 high = 0;
        bool operator==(const Value &) const = default;
    };

    ContentDigest();
    ~ContentDigest();
    ContentDigest(const ContentDigest &) = delete;
    ContentDigest &operator=(const ContentDigest &) = delete;

    // The bytes that follow those added before.
    void add(const char *data, qsizetype size);
    // Of every byte added so far.
    Value value() const;

    // Of the regular file at `path` as it is now; nothing when it cannot be read whole.
    static std::optional<Value> ofFile(const QString &path);

private:
    struct FreeState
    {
        void operator()(XXH3_state_s *state) const;
    };
    std::unique_ptr<XXH3_state_s, FreeState> m_state;
};
