/*
 * Verifies upgrade files by detached Ed25519 signature through libsodium: verifyFile reads file
 * and signature whole, binds the file's name into the message with signedMessage, and verify
 * checks sizes before libsodium, against the key publicKey picks.
 */
#include "shell/UpdateSignature.h"

#include <QFile>

#include <sodium.h>

namespace {
// The public half of the maker's release signing key.
const char builtInKey[] = "UkbQpoEABEnF3T26zgD97xKstUycEX+ttbNMgtom+r0=";

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    // A read error part way through gives no bytes, so a partial file never reaches verify.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}
} // namespace

QByteArray UpdateSignature::builtInPublicKey()
{
    return *decodeKey(QString::fromLatin1(builtInKey));
}

std::optional<QByteArray> UpdateSignature::decodeKey(const QString &base64)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // 32 bytes take 44 base64 characters with one pad; any invalid character, or any other length,
    // gives no key.
    if (!decoded || decoded.decoded.size() != PublicKeyBytes) return std::nullopt;
    return decoded.decoded;
}

std::optional<QByteArray> UpdateSignature::publicKey()
{
    if (!qEnvironmentVariableIsSet("PENVARA_UPDATE_KEY")) return builtInPublicKey();
    // A variable that is set but empty decodes to zero bytes and so gives no key.
    return decodeKey(qEnvironmentVariable("PENVARA_UPDATE_KEY"));
}

bool UpdateSignature::verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey)
{
    if (!sodiumReady() || signature.size() != SignatureBytes || publicKey.size() != PublicKeyBytes)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(data.constData()),
                                       quint64(data.size()),
                                       reinterpret_cast<const unsigned char *>(publicKey.constData())) == 0;
}

QByteArray UpdateSignature::signedMessage(const QString &fileName, const QByteArray &data)
{
    // For the name "a.bin" the message starts "Penvara upgrade file: a.bin" and a newline, then
    // the file's bytes.
    return QByteArrayLiteral("Penvara upgrade file: ") + fileName.toUtf8() + '\n' + data;
}

bool UpdateSignature::verifyFile(const QString &path, const QString &signaturePath, const QString &fileName,
                                 const QByteArray &publicKey)
{
    const auto data = readWhole(path);
    const auto signature = readWhole(signaturePath);
    return data && signature && verify(signedMessage(fileName, *data), *signature, publicKey);
}
