/*
 * Puts a chart picture on the system clipboard with a mark naming this process and this copy, so
 * the program can later tell whether the clipboard still holds its latest copy. copy() sets the
 * shared mark, holdsOurs() compares it with the clipboard's data, and clearIfOurs() clears only on
 * a match.
 */
#include "charts/ChartClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
const QString MarkFormat = QStringLiteral("application/x-penvara-chart");

// Each copy gets its own mark: another program's copy of an older chart is not ours to clear.
QByteArray &currentMark()
{
    static QByteArray mark;
    return mark;
}
} // namespace

void ChartClipboard::copy(const QImage &picture)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    static quint64 counter = 0;
    // Process id and a rising count, such as 1234-1 then 1234-2, so an earlier copy's mark no
    // longer matches.
    currentMark() =
        QByteArray::number(QCoreApplication::applicationPid()) + '-' + QByteArray::number(++counter);
    auto *data = new QMimeData;
    data->setImageData(picture);
    data->setData(MarkFormat, currentMark());
    clipboard->setMimeData(data);
}

bool ChartClipboard::holdsOurs()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Before any copy the mark is empty, and nothing counts as ours.
    if (!clipboard || currentMark().isEmpty()) return false;
    const QMimeData *data = clipboard->mimeData();
    return data && data->hasFormat(MarkFormat) && data->data(MarkFormat) == currentMark();
}

bool ChartClipboard::clearIfOurs()
{
    if (!holdsOurs()) return false;
    QGuiApplication::clipboard()->clear();
    return true;
}

QImage ChartClipboard::picture()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}
