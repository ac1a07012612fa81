/*
 * Picks the mask byte, from the environment or the built-in default, and combines every byte of a
 * buffer with it by exclusive or.
 */
#include "output/ReportScramble.h"

#include <QtGlobal>

quint8 ReportScramble::mask()
{
    // Read on every call, so a changed setting takes effect on the next file.
    const QByteArray setting = qgetenv("PENVARA_REPORT_KEY");
    if (setting.isEmpty()) return DefaultMask;
    quint8 value = 0;
    if (!parseMask(setting, &value)) {
        qWarning("PENVARA_REPORT_KEY is not a byte from 1 to 255; using the built-in report key");
        return DefaultMask;
    }
    return value;
}

bool ReportScramble::parseMask(QByteArrayView setting, quint8 *mask)
{
    bool ok = false;
    const QByteArray text = setting.trimmed().toByteArray();
    // For example, " 0x1F " trims to "0x1F" and parses as hex 31; "31" parses as decimal 31.
    const uint value =
        text.startsWith("0x") || text.startsWith("0X") ? text.mid(2).toUInt(&ok, 16) : text.toUInt(&ok, 10);
    // A mask of 0 would leave the file as it is.
    if (!ok || value == 0 || value > 0xFF) return false;
    *mask = quint8(value);
    return true;
}

void ReportScramble::apply(QByteArray &bytes, quint8 mask)
{
    char *data = bytes.data();
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(quint8(data[i]) ^ mask);
}
