/*
 * Derives one Ed25519 key pair from a fixed seed with libsodium, once per process, and signs with
 * its secret half. install hands the public half, in base64, to the program through
 * PENVARA_UPDATE_KEY.
 */
#include "support/TestSigningKey.h"

#include "shell/UpdateSignature.h"

#include <sodium.h>

namespace {
struct Pair
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
};

const Pair &pair()
{
    static const Pair keys = [] {
        Pair p;
        if (sodium_init() < 0) qFatal("libsodium did not start");
        unsigned char seed[crypto_sign_SEEDBYTES] = {};
        const char text[] = "penvara test signing key - tests only";
        // The seed repeats the text's characters and leaves out its closing NUL, so every run
        // produces the same pair.
        for (size_t i = 0; i < sizeof seed; ++i)
            seed[i] = static_cast<unsigned char>(text[i % (sizeof text - 1)]);
        crypto_sign_seed_keypair(p.pk, p.sk, seed);
        return p;
    }();
    return keys;
}
} // namespace

namespace testkey {
QByteArray publicKey()
{
    return QByteArray(reinterpret_cast<const char *>(pair().pk), crypto_sign_PUBLICKEYBYTES);
}

QByteArray sign(const QByteArray &data)
{
    unsigned char signature[crypto_sign_BYTES];
    // The signature is detached: only the signature is produced, and the length pointer may be
    // null.
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(data.constData()),
                         quint64(data.size()), pair().sk);
    return QByteArray(reinterpret_cast<const char *>(signature), crypto_sign_BYTES);
}

QByteArray signFile(const QString &fileName, const QByteArray &data)
{
    return sign(UpdateSignature::signedMessage(fileName, data));
}

void install()
{
    qputenv("PENVARA_UPDATE_KEY", publicKey().toBase64());
}
} // namespace testkey
