#pragma once

#include <QByteArray>

// A signing key for tests only, made from a fixed seed; it signs nothing that ships. install()
// makes it the program's update key (PENVARA_UPDATE_KEY).
namespace testkey {
QByteArray publicKey();
QByteArray sign(const QByteArray &data);
// Signs an upgrade file as the release key does: its name on the server with its bytes.
QByteArray signFile(const QString &fileName, const QByteArray &data);
void install();
} // namespace testkey
