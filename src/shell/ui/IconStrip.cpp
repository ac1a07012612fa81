/*
 * Builds the icon strip on a window: a stretched background picture down the left edge, the column
 * of icons over it and, on request, the Online icon at the top right. Every widget, and the strip
 * object itself, is a child of the window. The strip's event filter watches both the window and
 * the background label. It resizes the picture on each window resize and paints it in place of the
 * label's own drawing.
 */
#include "shell/ui/IconStrip.h"

#include "shell/ui/Artwork.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {
// Places one icon at a rectangle already converted from twips to pixels; the name and tip are
// Latin-1 literals.
IconLabel *makeIcon(QWidget *parent, const char *name, const char *tip, Artwork::Picture picture, QRect place,
                    IconLabel::PressBorder border)
{
    auto *icon = new IconLabel(QString::fromLatin1(name), QString::fromLatin1(tip), parent);
    icon->setIcon(Artwork::icon(picture));
    icon->setGeometry(place);
    icon->setPressBorder(border);
    return icon;
}
} // namespace

IconStrip::IconStrip(QWidget *window, Options options) : QObject(window), m_window(window)
{
    using Border = IconLabel::PressBorder;
    // Without PressBorders every icon gets PressBorder::None; with it, Password and Setup keep
    // their border until the mouse moves and the others until release.
    const bool borders = options.testFlag(PressBorders);
    const Border up = borders ? Border::UntilMouseUp : Border::None;
    const Border move = borders ? Border::UntilMouseMove : Border::None;

    MenuFrame = new QLabel(window);
    MenuFrame->setObjectName(QStringLiteral("MenuFrame"));
    // 1020 twips come to (1020 + 7) / 15 = 68 pixels.
    MenuFrame->setGeometry(0, 0, twips::px(1020), window->height());
    // A picture behind the icons: the pointer over it is over the window's background, which
    // turns highlighted links and the Online icon back. As a widget of its own it would take
    // those moves and drop them.
    MenuFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    MenuFrame->installEventFilter(this);
    window->installEventFilter(this);

    // The icons are made after MenuFrame, so as later siblings they stack above it.
    HelpImage =
        makeIcon(window, "HelpImage", "Help", Artwork::Picture::Help, twips::rect(120, 120, 750, 750), up);
    GPassword = makeIcon(window, "GPassword", "Password", Artwork::Picture::Password,
                         twips::rect(120, 840, 750, 750), move);
    Setup =
        makeIcon(window, "Setup", "Setup", Artwork::Picture::Setup, twips::rect(120, 1680, 825, 855), move);
    Transactions = makeIcon(window, "Transactions", "Transactions", Artwork::Picture::Transactions,
                            twips::rect(120, 2640, 750, 750), up);
    Reports = makeIcon(window, "Reports", "Reports", Artwork::Picture::Reports,
                       twips::rect(120, 3480, 750, 750), up);
    Database = makeIcon(window, "Database", "Backup", Artwork::Picture::Backup,
                        twips::rect(120, 4440, 750, 750), up);
    if (options.testFlag(WithOnline)) {
        // This icon never gets a press border, whatever the options.
        ImageOnline = makeIcon(window, "ImageOnline", "Online", Artwork::Picture::OnlineNotSelected,
                               twips::rect(7800, 120, 825, 825), Border::None);
    }
}

bool IconStrip::eventFilter(QObject *watched, QEvent *event)
{
    // The frame is at least (5370 + 7) / 15 = 358 pixels tall; its width stays as set.
    if (watched == m_window && event->type() == QEvent::Resize) {
        // The stretched picture always reaches the window's bottom edge.
        MenuFrame->resize(MenuFrame->width(), std::max(m_window->height(), twips::px(5370)));
    } else if (watched == MenuFrame && event->type() == QEvent::Paint) {
        QPainter p(MenuFrame);
        Artwork::paintMenuFrame(p, MenuFrame->rect());
        // Returning true keeps QLabel from painting over the artwork.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
