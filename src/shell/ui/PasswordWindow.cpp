/*
 * Base for the password windows: builds a fixed-size top-level window with the shared caption,
 * creates and wires the save link, close link and help icon, and paints the background. Subclasses
 * supply the save, close and unload slots; closeEvent lets Form_Unload decide whether the window
 * may go. Mouse tracking lets moves over the background reach Form_MouseMove, which takes the
 * hover off both links.
 */
#include "shell/ui/PasswordWindow.h"

#include "platform/Prompter.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/HelpAccess.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Twips.h"

#include <QCloseEvent>
#include <QPainter>

QString PasswordWindow::designCaption()
{
    // The caption is "PASSWORD", 17 blanks, then the program title.
    return QStringLiteral("PASSWORD") + QString(17, QLatin1Char(' ')) + programTitle();
}

PasswordWindow::PasswordWindow(Penvara &app, Qt::WindowType type, const QString &name, int width, int height)
    : QWidget(nullptr, type), m_app(app)
{
    setObjectName(name);
    setWindowTitle(designCaption());
    // Replacing the flags keeps the given type and adds a title bar, system menu and close box,
    // with a size the user cannot drag.
    setWindowFlags(type | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips::px(width), twips::px(height));
    // With tracking on, moves arrive with no button held, so the links lose their hover as soon as
    // the pointer leaves them.
    setMouseTracking(true);
}

void PasswordWindow::makeLinks(const QString &saveCaption, const QRect &save, const QRect &cancel,
                               const QRect &help)
{
    lblSaveSetup = new LinkLabel(QStringLiteral("lblSaveSetup"), saveCaption, LinkLabel::Hover::Bold, this);
    lblSaveSetup->setStyleSheet(QStringLiteral("color: #008000;"));
    lblSaveSetup->setGeometry(save);
    lblCancelSetup = new LinkLabel(QStringLiteral("lblCancelSetup"), QStringLiteral("Close"),
                                   LinkLabel::Hover::Bold, this);
    lblCancelSetup->setStyleSheet(QStringLiteral("color: #ff0000;"));
    lblCancelSetup->setGeometry(cancel);
    HelpImage = new IconLabel(QStringLiteral("HelpImage"), QStringLiteral("Help"), this);
    HelpImage->setIcon(Artwork::icon(Artwork::Picture::Help));
    HelpImage->setGeometry(help);

    // Each click reaches the subclass's slot; the help icon opens the Password.htm topic.
    connect(lblSaveSetup, &LinkLabel::clicked, this, &PasswordWindow::lblSaveSetup_Click);
    connect(lblCancelSetup, &LinkLabel::clicked, this, &PasswordWindow::lblCancelSetup_Click);
    connect(HelpImage, &IconLabel::clicked, this, &PasswordWindow::HelpImage_Click);
}

void PasswordWindow::HelpImage_Click()
{
    HelpAccess::openHelpTopic(this, QStringLiteral("Password.htm"));
}

// Needs makeLinks to have run first, because both links are used without a check.
void PasswordWindow::Form_MouseMove()
{
    lblSaveSetup->setHovered(false);
    lblCancelSetup->setHovered(false);
}

void PasswordWindow::closeEvent(QCloseEvent *event)
{
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

void PasswordWindow::mouseMoveEvent(QMouseEvent *event)
{
    Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

void PasswordWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Artwork::paintBackground(p, rect());
}
