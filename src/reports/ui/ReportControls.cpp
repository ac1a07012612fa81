/*
 * Makes the window's plain text labels and coloured link labels, each named and set at the place
 * given.
 */
#include "reports/ui/ReportControls.h"

#include "shell/ui/LinkLabel.h"

#include <QLabel>

namespace reportcontrols {

const char *const Blue = "#0000ff";
const char *const Red = "#ff0000";
const char *const Green = "#008000";
const char *const Cyan = "#00ffff";

QLabel *makeText(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so a caption is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

LinkLabel *makeLink(QWidget *parent, const char *name, const QString &caption, bool bold, const QRect &place,
                    const char *color, const QString &toolTip)
{
    auto *link = new LinkLabel(QString::fromLatin1(name), caption,
                               bold ? LinkLabel::Hover::Bold : LinkLabel::Hover::Underline, parent);
    link->setGeometry(place);
    link->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    // An empty tool tip is skipped, leaving the link with none.
    if (!toolTip.isEmpty()) link->setToolTip(toolTip);
    return link;
}

} // namespace reportcontrols
