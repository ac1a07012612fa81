#include "shell/ui/StackedCaption.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

StackedCaption::StackedCaption(const QString &text, const QList<int> &rowTops, int rowHeight, QWidget *parent)
    : QLabel(text, parent), m_rowTops(rowTops), m_rowHeight(rowHeight)
{
}

QStringList StackedCaption::parts() const
{
    // Parts stand on lines of their own, or, in a caption of one line, apart by a run of blanks.
    // Empty lines between them only spaced them out in a plain label.
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    const QString caption = text();
    if (caption.contains(QLatin1Char('\n'))) return caption.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList out = caption.split(blanks, Qt::SkipEmptyParts);
    for (QString &part : out)
        part = part.trimmed();
    return out;
}

QRect StackedCaption::partRect(qsizetype i) const
{
    const QStringList lines = parts();
    if (i < 0 || i >= lines.size() || i >= m_rowTops.size()) return {};
    const QSize size(fontMetrics().horizontalAdvance(lines.at(i)), fontMetrics().height());
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter, size,
                               QRect(0, m_rowTops.at(i), width(), m_rowHeight));
}

void StackedCaption::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    const QStringList lines = parts();
    for (qsizetype i = 0; i < lines.size() && i < m_rowTops.size(); ++i)
        p.drawText(QRect(0, m_rowTops.at(i), width(), m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   lines.at(i));
}
