#pragma once

#include <QString>

#include <optional>

// The user's password is kept only as an Argon2id hash (libsodium's string form) in settings
// row 1; an empty row 1 means no password.
class PasswordHash
{
public:
    // nullopt when libsodium could not hash (out of memory).
    static std::optional<QString> hash(const QString &password);
    // True when `typed` is the password behind `stored`. A `stored` value that is not a hash
    // (a data file written before hashing) is compared exactly, case included. A hash whose
    // cost parameters exceed those hash() uses matches nothing.
    static bool verify(const QString &stored, const QString &typed);
    static bool isHash(const QString &stored);
};
