/*
 * Builds the frame shared by both chart windows: a top-level widget whose margin-free layout puts
 * the menu bar over a client widget, an icon strip on that client wired to help and the password
 * window, and the background artwork. Subclasses supply the help topic and read the outer size in
 * twips for their layout rules.
 */
#include "charts/ui/ChartWindowBase.h"

#include "shell/ui/Artwork.h"
#include "shell/ui/HelpAccess.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/IconStrip.h"
#include "shell/ui/Penvara.h"

#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Frame, title bar and menu bar around the client area, in twips.
constexpr int DecorationWidth = 120;
constexpr int DecorationHeight = 390;
} // namespace

// The Qt::Window flag makes each instance a top-level window even when a parent is given.
ChartWindowBase::ChartWindowBase(Penvara &app, const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent, Qt::Window), m_app(app)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setMouseTracking(true);
    layout->addWidget(m_client);
    m_strip = new IconStrip(m_client, IconStrip::NoOption);
    connect(m_strip->HelpImage, &IconLabel::clicked, this, &ChartWindowBase::HelpImage_Click);
    connect(m_strip->GPassword, &IconLabel::clicked, this, &ChartWindowBase::GPassword_Click);
}

void ChartWindowBase::HelpImage_Click()
{
    HelpAccess::openHelpTopic(this, helpTopic());
}

void ChartWindowBase::GPassword_Click()
{
    m_app.showSetPasswordOver();
}

int ChartWindowBase::outerWidthTwips() const
{
    // Counts 15 twips per pixel: a client 585 pixels wide gives 8775 + 120 = 8895.
    return m_client->width() * 15 + DecorationWidth;
}

int ChartWindowBase::outerHeightTwips() const
{
    // The menu bar's hinted height is counted in twips on top of the fixed frame and title
    // allowance.
    return m_client->height() * 15 + DecorationHeight + m_menuBar->sizeHint().height() * 15;
}

void ChartWindowBase::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Artwork::paintBackground(p, rect());
}

void ChartWindowBase::showEvent(QShowEvent *event)
{
    m_place.centreOnFirstShow(this);
    QWidget::showEvent(event);
}
