/*
 * Builds each display-mode request into DisplayRecord and passes its "WxHxBxF" line to the text
 * output, if one is set. ChangeResolution fills the fields a request leaves at zero from
 * LastResolution, then RememberResolution stores only the fields named by that request's mode
 * word, so each partial request builds on the last one. saveCurrentMode fills SavedResolution from
 * the mode query or the primary screen, and RestoreResolution replays it.
 */
#include "output/ChangeVideoResolution.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

QString ChangeVideoResolution::Request::line() const
{
    return QStringLiteral("%1x%2x%3x%4").arg(width).arg(height).arg(depth).arg(frequency);
}

void ChangeVideoResolution::ChangeResolution(qint16 width, qint16 height, qint16 depth, qint16 frequency)
{
    // Zero marks a field that the request leaves as it was; with all four zero, nothing is sent
    // and no state changes.
    const bool w = width != 0, h = height != 0, d = depth != 0, f = frequency != 0;
    if (!w && !h && !d && !f) return;
    QString mode;
    // Only four mixes are understood: with LastResolution at 800x600x16x60, a request of 0,0,32,0
    // sends 800x600x32x60 and stores depth 32.
    if (w && h && !d && !f) {
        mode = QStringLiteral("ChangeResol");
        DisplayRecord.width = width;
        DisplayRecord.height = height;
        DisplayRecord.depth = LastResolution.depth;
        DisplayRecord.frequency = LastResolution.frequency;
    } else if (!w && !h && d && !f) {
        mode = QStringLiteral("ChangeColor");
        DisplayRecord.width = LastResolution.width;
        DisplayRecord.height = LastResolution.height;
        DisplayRecord.depth = depth;
        DisplayRecord.frequency = LastResolution.frequency;
    } else if (!w && !h && !d && f) {
        mode = QStringLiteral("ChangeFreq");
        DisplayRecord.width = LastResolution.width;
        DisplayRecord.height = LastResolution.height;
        DisplayRecord.depth = LastResolution.depth;
        DisplayRecord.frequency = frequency;
    } else if (w && h && d && f) {
        mode = QStringLiteral("ChangeAll");
        DisplayRecord.width = width;
        DisplayRecord.height = height;
        DisplayRecord.depth = depth;
        DisplayRecord.frequency = frequency;
    }
    // Any other mix sends the record as the last request left it, and stores nothing.
    if (!mode.isEmpty()) RememberResolution(width, height, depth, frequency, mode);
    // The mask is set on every send, whatever mix came in.
    DisplayRecord.fields = AllFields;
    if (m_output) m_output(DisplayRecord.line());
}

void ChangeVideoResolution::RememberResolution(qint16 width, qint16 height, qint16 depth, qint16 frequency,
                                               const QString &mode)
{
    if (mode == QLatin1String("ChangeResol")) {
        LastResolution.width = width;
        LastResolution.height = height;
    } else if (mode == QLatin1String("ChangeColor")) {
        LastResolution.depth = depth;
    } else if (mode == QLatin1String("ChangeFreq")) {
        LastResolution.frequency = frequency;
    } else if (mode == QLatin1String("ChangeAll")) {
        LastResolution = Mode{width, height, depth, frequency};
    }
}

void ChangeVideoResolution::RestoreResolution()
{
    // A saved mode with all four fields non-zero goes through as ChangeAll, while an all-zero one,
    // as when no screen was found, sends nothing.
    ChangeResolution(SavedResolution.width, SavedResolution.height, SavedResolution.depth,
                     SavedResolution.frequency);
}

void ChangeVideoResolution::saveCurrentMode()
{
    SavedResolution = m_query ? m_query() : primaryScreenMode();
}

ChangeVideoResolution::Mode ChangeVideoResolution::primaryScreenMode()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QSize size = screen->size();
    // Each value is clamped to 0 through 32767 to fit a qint16, and the refresh rate is rounded
    // first, so 59.94 Hz gives 60.
    return Mode{qint16(qBound(0, size.width(), 32767)), qint16(qBound(0, size.height(), 32767)),
                qint16(qBound(0, screen->depth(), 32767)),
                qint16(qBound(0, int(std::lround(screen->refreshRate())), 32767))};
}
