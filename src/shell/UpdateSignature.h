#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Downloaded program files are trusted only when they carry a detached Ed25519 signature by the
// maker's release key. The public key is a setting, PENVARA_UPDATE_KEY (base64 of the 32 key
// bytes), so a test or a re-keyed release can supply its own.
class UpdateSignature
{
public:
    static constexpr int PublicKeyBytes = 32;
    static constexpr int SignatureBytes = 64;

    // The key in force: the setting when set, else the built-in release key. A setting that does
    // not decode to a key gives no key at all, so nothing verifies, rather than silently falling
    // back to the built-in one.
    static std::optional<QByteArray> publicKey();
    static QByteArray builtInPublicKey();
    static std::optional<QByteArray> decodeKey(const QString &base64);

    static bool verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey);
    // Both files read whole; a missing or unreadable one does not verify.
    // What the release key signs for one upgrade file: its name on the server and its bytes, so
    // that a genuine file cannot be served in another file's place.
    static QByteArray signedMessage(const QString &fileName, const QByteArray &data);
    static bool verifyFile(const QString &path, const QString &signaturePath, const QString &fileName,
                           const QByteArray &publicKey);
};
