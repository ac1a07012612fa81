#include "shell/ui/frmBackup.h"

#include "platform/Prompter.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/HelpAccess.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

frmBackup::frmBackup(Penvara &app)
    : ChromeWindow(app, Place::Backup, QStringLiteral("frmBackup"), QStringLiteral("Penvara Backup"))
{
    setFixedBorder(true);
    Label1 = new QLabel(QStringLiteral("Pick a backup task..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(QFont(QStringLiteral("Arial"), 12));
    Label1->setGeometry(twips::rect(1800, 600, 4500, 400));

    savebackup = new LinkLabel(QStringLiteral("savebackup"), QStringLiteral("Save backup file"),
                               LinkLabel::Hover::Underline, this);
    savebackup->setGeometry(twips::rect(2200, 1500, 3000, 300));
    loadbackup = new LinkLabel(QStringLiteral("loadbackup"), QStringLiteral("Load backup file"),
                               LinkLabel::Hover::Underline, this);
    loadbackup->setGeometry(twips::rect(2200, 2100, 3000, 300));
    registerLink(savebackup);
    registerLink(loadbackup);

    frmPassword = new QFrame(this);
    frmPassword->setObjectName(QStringLiteral("frmPassword"));
    frmPassword->setGeometry(twips::rect(1800, 2800, 5400, 1800));
    frmPassword->hide();
    Label2 = new QLabel(QStringLiteral("Enter backup file password:"), frmPassword);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twips::rect(120, 120, 3000, 300));
    Text1 = new QLineEdit(frmPassword);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setToolTip(QStringLiteral("Password"));
    Text1->setGeometry(twips::rect(120, 480, 3000, 360));
    lblEnter = new LinkLabel(QStringLiteral("lblEnter"), QStringLiteral("Enter"), LinkLabel::Hover::Underline,
                             frmPassword);
    lblEnter->setToolTip(QStringLiteral("Enter Backup Password"));
    lblEnter->setGeometry(twips::rect(120, 1080, 800, 300));
    lblCancel = new LinkLabel(QStringLiteral("lblCancel"), QStringLiteral("Close"),
                              LinkLabel::Hover::Underline, frmPassword);
    lblCancel->setToolTip(QStringLiteral("Close Backup"));
    lblCancel->setGeometry(twips::rect(1200, 1080, 800, 300));
    xitload =
        new LinkLabel(QStringLiteral("xitload"), QStringLiteral("X"), LinkLabel::Hover::Bold, frmPassword);
    xitload->setToolTip(QStringLiteral("Close"));
    xitload->setStyleSheet(QStringLiteral("color: #ff0000;"));
    xitload->setGeometry(twips::rect(5100, 0, 255, 255));
    imgHelp = new IconLabel(QStringLiteral("imgHelp"), QStringLiteral("Help"), frmPassword);
    imgHelp->setIcon(Artwork::icon(Artwork::Picture::Help));
    imgHelp->setGeometry(twips::rect(3400, 360, 600, 600));
    registerLink(lblEnter);
    registerLink(lblCancel);

    connect(imgHelp, &IconLabel::clicked, this, &frmBackup::imgHelp_Click);
    connect(lblCancel, &LinkLabel::clicked, this, &frmBackup::lblCancel_Click);
    connect(xitload, &LinkLabel::clicked, this, &frmBackup::xitload_Click);
}

QString frmBackup::helpTopic() const
{
    return QStringLiteral("Backup.htm");
}

void frmBackup::HelpImage_Click()
{
    // This window's own help icon words the missing-file message without the leading blank.
    HelpAccess::openHelpTopic(this, helpTopic(), false);
}

void frmBackup::imgHelp_Click()
{
    HelpAccess::openHelpTopic(this, QStringLiteral("Backupfilepassword.htm"));
}

void frmBackup::lblCancel_Click()
{
    frmPassword->hide();
}

void frmBackup::xitload_Click()
{
    frmPassword->hide();
}
