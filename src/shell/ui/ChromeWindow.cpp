/*
 * Builds the frame shared by the program's main windows and routes its strip icons. Help, password
 * and the online icon go to the shared application object, while the place icons show another
 * window and hide this one. Mouse moves over the background clear link hovers and put back the
 * unselected online icon. Closing asks the exit question and keeps the window.
 */
#include "shell/ui/ChromeWindow.h"

#include "shell/ui/Artwork.h"
#include "shell/ui/HelpAccess.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmSettings.h"

#include <QCloseEvent>
#include <QPainter>

ChromeWindow::ChromeWindow(Penvara &app, Place own, const QString &name, const QString &caption)
    : QWidget(nullptr, Qt::Window), m_app(app), m_own(own)
{
    setObjectName(name);
    setWindowTitle(caption);
    setMouseTracking(true);
    resize(twips::px(8775), twips::px(5370));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // The handlers are virtual, so these lambdas reach a subclass's override once construction is
    // done.
    m_strip = new IconStrip(this, IconStrip::WithOnline | IconStrip::PressBorders);
    connect(m_strip->HelpImage, &IconLabel::clicked, this, [this] { HelpImage_Click(); });
    connect(m_strip->GPassword, &IconLabel::clicked, this, [this] { GPassword_Click(); });
    connect(m_strip->Setup, &IconLabel::clicked, this, [this] { Setup_Click(); });
    connect(m_strip->Transactions, &IconLabel::clicked, this, [this] { Transactions_Click(); });
    connect(m_strip->Reports, &IconLabel::clicked, this, [this] { Reports_Click(); });
    connect(m_strip->Database, &IconLabel::clicked, this, [this] { Database_Click(); });
    connect(m_strip->ImageOnline, &IconLabel::clicked, this, [this] { ImageOnline_Click(); });
    connect(m_strip->ImageOnline, &IconLabel::mouseMoved, this, &ChromeWindow::ImageOnline_MouseMove);

    // The window's own icon has no handler and shows no border (the reports window sets its own back).
    IconLabel *ownIcon = nullptr;
    // Main and Reports fall to the default case, so every icon keeps the strip's press border
    // there.
    switch (own) {
    case Place::Setup:
        ownIcon = m_strip->Setup;
        break;
    case Place::Transactions:
        ownIcon = m_strip->Transactions;
        break;
    case Place::Backup:
        ownIcon = m_strip->Database;
        break;
    default:
        break;
    }
    if (ownIcon) ownIcon->setPressBorder(IconLabel::PressBorder::None);
}

void ChromeWindow::setFixedBorder(bool minimizeBox)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    // Fixed at the current size, so the design size must be set before this call; a later resize
    // is held to it.
    setFixedSize(size());
}

void ChromeWindow::registerLink(LinkLabel *link)
{
    m_links << link;
}

void ChromeWindow::HelpImage_Click()
{
    HelpAccess::openHelpTopic(this, helpTopic());
}

void ChromeWindow::GPassword_Click()
{
    m_app.showSetPasswordOver();
}

void ChromeWindow::goTo(Place target)
{
    if (target == m_own) return;
    // The target is shown before this window hides, so at no step are both of them hidden.
    m_app.window(target)->show();
    hide();
}

void ChromeWindow::Setup_Click()
{
    goTo(Place::Setup);
}

void ChromeWindow::Transactions_Click()
{
    goTo(Place::Transactions);
}

void ChromeWindow::Reports_Click()
{
    goTo(Place::Reports);
}

void ChromeWindow::Database_Click()
{
    goTo(Place::Backup);
}

void ChromeWindow::ImageOnline_Click()
{
    m_app.mainWindow()->ImageOnline_Click();
}

void ChromeWindow::ImageOnline_MouseMove()
{
    // Hovering swaps in the selected picture from the settings window; Form_MouseMove swaps it
    // back.
    m_strip->ImageOnline->setIcon(m_app.settings()->ImageOnlineSelected->icon());
}

void ChromeWindow::Form_MouseMove()
{
    for (LinkLabel *link : std::as_const(m_links))
        link->setHovered(false);
    IconLabel *online = m_strip->ImageOnline;
    const frmSettings *settings = m_app.settings();
    // Comparing cache keys swaps back only the selected picture; any other picture the icon holds
    // is left as it is.
    if (online->icon().cacheKey() == settings->ImageOnlineSelected->icon().cacheKey())
        online->setIcon(settings->ImageOnlineNotSelected->icon());
}

bool ChromeWindow::Form_Unload()
{
    // Yes ends the program; No keeps the window. Either way this window does not close.
    m_app.askExit();
    return false;
}

void ChromeWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Artwork::paintBackground(p, rect());
}

void ChromeWindow::mouseMoveEvent(QMouseEvent *event)
{
    // Moves over an icon label are accepted by the label and never reach this handler.
    Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

void ChromeWindow::closeEvent(QCloseEvent *event)
{
    // With the base Form_Unload the close is always ignored; only an override returning true lets
    // the window close.
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

void ChromeWindow::showEvent(QShowEvent *event)
{
    m_place.centreOnFirstShow(this);
    QWidget::showEvent(event);
}
