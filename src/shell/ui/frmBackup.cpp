/*
 * Runs the backup window, which saves the data file to a backup and restores the data file from
 * one. A save asks for a name, gives it the backup extension, refuses the data file itself, asks
 * before replacing a file and reports each failure of BackupFile::save. A restore takes three
 * steps: loadbackup_Click warns the user, loads the chosen file into m_restore and shows the
 * password frame. lblEnter_Click checks the password, copies the backup over the data file and
 * starts a new instance. m_restore is shared by these steps, and hidePasswordFrame empties it
 * however the frame is closed.
 */
#include "shell/ui/frmBackup.h"

#include "lock/ProgramLock.h"
#include "platform/FileExtension.h"
#include "platform/Prompter.h"
#include "platform/WriteRefusal.h"
#include "shell/BackupFile.h"
#include "shell/DesktopHold.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramStarter.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/HelpAccess.h"
#include "shell/ui/IconLabel.h"
#include "shell/ui/LinkLabel.h"
#include "shell/ui/Penvara.h"
#include "shell/ui/Twips.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {
// The extension every backup is saved under, and the one "Load backup file" lists.
constexpr QStringView kBackupExtension = u"pvbk";
} // namespace

// Every control is placed in twips and converted to pixels. The password frame starts hidden and
// is shown only by loadbackup_Click once a backup has loaded and the second warning was accepted.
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
    // Only savebackup, loadbackup, lblEnter and lblCancel are passed to registerLink; xitload and
    // imgHelp are not.
    registerLink(savebackup);
    registerLink(loadbackup);

    frmPassword = new QFrame(this);
    frmPassword->setObjectName(QStringLiteral("frmPassword"));
    frmPassword->setGeometry(twips::rect(1800, 2800, 5400, 1800));
    frmPassword->hide();
    Image1 = new QLabel(frmPassword);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Image1 covers the whole frame, 5400 by 1800 twips. It is created before the frame's other
    // children, so it stays beneath them as their background.
    Image1->setGeometry(0, 0, twips::px(5400), twips::px(1800));
    Image1->setAutoFillBackground(true);
    // Mouse tracking sends move events without a pressed button, and the event filter turns them
    // into Image1_MouseMove.
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);
    Image2 = new QLabel(frmPassword);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(twips::rect(60, 1020, 2100, 420));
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
    connect(savebackup, &LinkLabel::clicked, this, &frmBackup::savebackup_Click);
    connect(loadbackup, &LinkLabel::clicked, this, &frmBackup::loadbackup_Click);
    connect(lblEnter, &LinkLabel::clicked, this, &frmBackup::lblEnter_Click);
    // Pressing Return in the password box runs the same check as clicking Enter.
    connect(Text1, &QLineEdit::returnPressed, this, &frmBackup::lblEnter_Click);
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
    // The frame's own help icon opens the backup-password topic, not the window's Backup.htm.
    HelpAccess::openHelpTopic(this, QStringLiteral("Backupfilepassword.htm"));
}

void frmBackup::lblCancel_Click()
{
    hidePasswordFrame();
}

// The red X closes the frame exactly as Close does.
void frmBackup::xitload_Click()
{
    hidePasswordFrame();
}

// Only mouse moves over Image1 are handled here. Every event still reaches
// ChromeWindow::eventFilter, and its answer is returned.
bool frmBackup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseMove) Image1_MouseMove();
    return ChromeWindow::eventFilter(watched, event);
}

// A move over the background, away from both links, clears the hover state that Enter and Close
// may still show.
void frmBackup::Image1_MouseMove()
{
    lblEnter->setHovered(false);
    lblCancel->setHovered(false);
}

void frmBackup::hidePasswordFrame()
{
    frmPassword->hide();
    // Whatever way the frame closes, the restore it waited for is over.
    m_restore.clear();
}

QString frmBackup::backupFolder() const
{
    // The path is taken relative to the program folder, and the save and load dialogs both open
    // there.
    return ProgramFolder::file(QStringLiteral("/System/Vok/Backups/"));
}

QString frmBackup::deviceMessage()
{
    return QStringLiteral(
        "You can't save your backup file here. Your computer cannot write to the selected device.");
}

// WriteRefusal::failure adds the reason for target and error, judged against the program folder.
QString frmBackup::deviceMessage(const QString &target, int error)
{
    return QStringLiteral("You can't save your backup file here. Your computer cannot write to the selected "
                          "file:") +
           WriteRefusal::failure(target, error, ProgramFolder::path());
}

Prompter::FileRequest frmBackup::backupRequest(const QString &title) const
{
    Prompter::FileRequest request;
    request.title = title;
    request.fileName = QStringLiteral("Backup File");
    request.directory = backupFolder();
    // Only *.pvbk files are listed, matching kBackupExtension.
    request.filters = {QStringLiteral("Penvara Backups(*.pvbk)")};
    return request;
}

QString frmBackup::copyFailedMessage(int error)
{
    return QStringLiteral("Backup file could not be copied over your data file. Your data was not changed. "
                          "Your computer cannot write to the data file:") +
           WriteRefusal::failure(ProgramFolder::dataFile(), error, ProgramFolder::path());
}

void frmBackup::savebackup_Click()
{
    // This is called before the dialog, which opens in the backups folder.
    m_app.CreateAppFolders();
    Prompter &prompter = Prompter::instance();
    const std::optional<QString> chosen =
        prompter.saveFileName(backupRequest(QStringLiteral("Save Backup File ")));
    // A cancelled dialog and an empty name get the same "not saved" notice.
    if (!chosen || chosen->isEmpty()) {
        prompter.show(QStringLiteral("Backup was not saved!"), Prompter::Icon::Exclamation,
                      QStringLiteral("Backup File"));
        return;
    }
    // Saved under the backups' extension, or "Load backup file", which lists only that, never
    // shows it.
    const QString target = FileExtension::ensure(*chosen, kBackupExtension);
    // Refused before the replace question: the data file is never its own backup. The name as
    // typed counts too: whoever typed the data file's name meant to write over it.
    if (BackupFile::sameFile(ProgramFolder::dataFile(), *chosen) ||
        BackupFile::sameFile(ProgramFolder::dataFile(), target)) {
        prompter.show(deviceMessage(), Prompter::Icon::Critical, QStringLiteral("Backup was not saved!"));
        return;
    }
    // If the user declines the replace question, the save ends with no message.
    if (QFileInfo::exists(target) && !prompter.askYesNo(QStringLiteral("Backup ") + target +
                                                        QStringLiteral(" already exist. Replace this file?")))
        return;
    // An earlier file of that name is replaced only by a complete copy.
    int error = 0;
    switch (BackupFile::save(ProgramFolder::dataFile(), target, &error)) {
    case BackupFile::Result::Saved:
        break;
    case BackupFile::Result::WriteFailed:
        prompter.show(deviceMessage(target, error), Prompter::Icon::Critical,
                      QStringLiteral("Backup was not saved!"));
        break;
    // The case where the target is the data file can still come from save itself. It shares the
    // general device message with an unreadable data file, because neither has a write error to
    // report.
    case BackupFile::Result::SameAsDataFile:
    case BackupFile::Result::SourceUnreadable:
        prompter.show(deviceMessage(), Prompter::Icon::Critical, QStringLiteral("Backup was not saved!"));
        break;
    }
}

void frmBackup::loadbackup_Click()
{
    Prompter &prompter = Prompter::instance();
    // Declining this first warning ends before any dialog opens or any folder is made.
    if (!prompter.askYesNo(
            QStringLiteral(
                "This action permanently erase all current data and replace them with the data from "
                "the loaded backup file! Before every loading action, you should first backup (save) "
                "your current data or they will be lost... \n\nDo you wish to load file now?"),
            Prompter::Icon::Critical, Prompter::Answer::No,
            QStringLiteral("Attention! This action permanently erase all current data! ")))
        return;
    m_app.CreateAppFolders();
    Prompter::FileRequest request = backupRequest(QStringLiteral("Load Backup File"));
    // Only the load request sets a default suffix. The save relies on FileExtension::ensure
    // instead.
    request.defaultSuffix = kBackupExtension.toString();
    const std::optional<QString> chosen = prompter.openFileName(request);
    // A cancelled load ends silently, unlike a cancelled save.
    if (!chosen) return;
    // A name typed as it was typed for the save, which added the backups' extension.
    const QString backup = FileExtension::saved(*chosen, kBackupExtension);
    if (backup.isEmpty()) return;

    // The backup is read into a grid of its own: the data grid and the data file stay as they
    // are until its password was given, and a file that is no data file goes no further.
    if (!m_restore.load(backup)) {
        prompter.show(QStringLiteral("Invalid File Format!"), Prompter::Icon::Critical);
        return;
    }
    // Declining here clears m_restore, so no loaded backup is left waiting for a password.
    if (!prompter.askYesNo(
            QStringLiteral(
                "Attention! Loading Backup File will permanently replace all your current data ( except "
                "your saved reports ) with information's from Backup file! Continue with loading ?"),
            Prompter::Icon::Critical, Prompter::Answer::No, QStringLiteral("Not Reversible Action"))) {
        m_restore.clear();
        return;
    }
    // raise() keeps the frame above the window's other controls, which it overlaps.
    frmPassword->show();
    frmPassword->raise();
}

void frmBackup::lblEnter_Click()
{
    // Return in Text1 also reaches this method, so it does nothing unless the frame is visible and
    // a backup is loaded.
    if (!frmPassword->isVisible() || !m_restore.isLoaded()) return;
    Prompter &prompter = Prompter::instance();
    // A wrong password closes the frame and drops the loaded backup. To try again, the file must
    // be loaded again.
    if (!m_restore.passwordMatches(Text1->text())) {
        prompter.show(QStringLiteral("Your Password is invalid. Backup file was not loaded!"),
                      Prompter::Icon::Critical);
        hidePasswordFrame();
        return;
    }
    // The data file is touched only after the password matches. If the copy fails, the message
    // gives the system's reason for the data file.
    if (int error = 0; !m_restore.copyOverDataFile(ProgramFolder::dataFile(), &error)) {
        prompter.show(copyFailedMessage(error), Prompter::Icon::Critical);
        hidePasswordFrame();
        return;
    }
    // The frame is closed and m_restore cleared before the restart notice, so nothing of the
    // restore is left waiting.
    hidePasswordFrame();
    prompter.show(QStringLiteral("Application needs to be restarted before backup can take effect"),
                  Prompter::Icon::Information);
    // The new instance reads the restored data file; this one ends without asking anything, and
    // writes nothing more: the program folder is the new one's from here.
    ProgramLock::releaseHeld();
    // On the VNC desktop of scripts/vnc.sh, the new instance keeps the desktop as this one did.
    DesktopHold::handOn([] {
        // The same executable is started again, with the program folder passed as its last
        // argument.
        return ProgramStarter::startDetached(QCoreApplication::applicationFilePath(), {},
                                             ProgramFolder::path());
    });
    // This instance ends only after the lock was released and the new instance was started.
    m_app.end();
}
