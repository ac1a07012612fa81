/*
 * Gives every report panel its named, borderless, cyan-filled frame and a hover reset. Each widget
 * registered through resetOnMouseMove gets mouse tracking and this panel as its event filter. A
 * mouse move over such a widget clears the hover marks of the links listed for it and is consumed
 * there. makeShowAndClose builds the shared Show and X links and registers the panel itself for
 * them.
 */
#include "reports/ui/ReportPanel.h"

#include "reports/ui/ReportControls.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Twips.h"

#include <QEvent>

ReportPanel::ReportPanel(QWidget *parent, const char *name, const QRect &place) : QFrame(parent)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(place);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    // The selector names this frame by its object name, so the colour does not pass on to the
    // child labels and links.
    setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; }")
                      .arg(objectName(), QLatin1String(reportcontrols::Cyan)));
    // Mouse tracking lets moves reach the filter without a button pressed.
    setMouseTracking(true);
    hide();
}

void ReportPanel::resetOnMouseMove(QWidget *area, QList<LinkLabel *> links)
{
    area->setMouseTracking(true);
    area->installEventFilter(this);
    m_hoverResets.insert(area, std::move(links));
}

void ReportPanel::makeShowAndClose(LinkLabel *&show, const char *showName, const QString &showCaption,
                                   const QRect &place, LinkLabel *&close, const char *closeName)
{
    show = reportcontrols::makeLink(this, showName, showCaption, false, place, reportcontrols::Green);
    close = reportcontrols::makeLink(this, closeName, QStringLiteral("X"), true,
                                     twips::rect(5880, 240, 255, 255), reportcontrols::Red);
    show->setAlignment(Qt::AlignCenter);
    close->setAlignment(Qt::AlignCenter);
    resetOnMouseMove(this, {show, close});
}

bool ReportPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        if (auto it = m_hoverResets.constFind(watched); it != m_hoverResets.constEnd()) {
            for (LinkLabel *link : *it)
                link->setHovered(false);
            // The move ends here: passed on to the frame or the window it would take other marks.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
