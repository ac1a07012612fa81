#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Report files lie on disk with every byte combined with one mask byte by exclusive or. This
// only keeps a report from being read at a glance: anyone with the program can read it, and
// nothing may treat it as protection.
class ReportScramble
{
public:
    static constexpr quint8 DefaultMask = 0xA7;

    // PENVARA_REPORT_KEY when it names a usable byte (1 to 255, decimal or 0x hex), else the
    // built-in mask.
    static quint8 mask();
    static bool parseMask(QByteArrayView setting, quint8 *mask);
    // Scrambles or unscrambles in place: two calls give the bytes back.
    static void apply(QByteArray &bytes, quint8 mask);
    static void apply(QByteArray &bytes) { apply(bytes, mask()); }
};
