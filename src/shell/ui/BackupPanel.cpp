/*
 * Shows the backup page. Two link-styled labels save the data file to a chosen backup or load one,
 * and a password frame, hidden until a backup is loaded, finishes a restore. Every click arrives
 * through eventFilter, which maps each watched label to its handler. A restore runs in order:
 * loadbackup_Click confirms, loads the file into m_restore and shows the frame; then
 * lblEnter_Click checks the password, copies the backup over the data file and emits
 * restartProgram. hideFrame both hides the frame and clears m_restore, so any cancel or failure
 * needs a fresh load.
 */
#include "shell/ui/BackupPanel.h"

#include "platform/Prompter.h"
#include "shell/BackupFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {
QString defaultProgramFolder()
{
    // The environment variable read here, when it is set and non-empty, overrides the
    // application's own folder.
    const QString home = qEnvironmentVariable("PENVARA_HOME");
    return home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
}
} // namespace

BackupPanel::BackupPanel(QWidget *parent) : QWidget(parent), m_programFolder(defaultProgramFolder())
{
    // Mouse tracking on the panel and on the labels delivers moves without a pressed button, which
    // the underline hover needs.
    setMouseTracking(true);
    m_heading = new QLabel(QStringLiteral("Pick a backup task..."), this);
    m_heading->setObjectName(QStringLiteral("Label1"));
    m_heading->setFont(QFont(QStringLiteral("Arial"), 12));
    m_heading->setGeometry(40, 24, 320, 24);
    m_save = makeLink(QStringLiteral("savebackup"), QStringLiteral("Save backup file"), QString(), this);
    m_save->setGeometry(60, 72, 200, 20);
    m_load = makeLink(QStringLiteral("loadbackup"), QStringLiteral("Load backup file"), QString(), this);
    m_load->setGeometry(60, 104, 200, 20);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frmPassword"));
    m_frame->setGeometry(30, 140, 360, 150);
    m_frame->setFrameShape(QFrame::Box);
    m_background = new QLabel(m_frame);
    m_background->setObjectName(QStringLiteral("Image1"));
    m_background->setGeometry(0, 0, 360, 150);
    m_background->setMouseTracking(true);
    // The background label is watched so that moving over it takes the underline off Enter and
    // Close.
    m_background->installEventFilter(this);
    auto *strip = new QLabel(m_frame);
    strip->setObjectName(QStringLiteral("Image2"));
    strip->setGeometry(20, 100, 320, 30);
    auto *prompt = new QLabel(QStringLiteral("Enter backup file password:"), m_frame);
    prompt->setObjectName(QStringLiteral("Label2"));
    prompt->setGeometry(20, 20, 300, 20);
    m_password = new QLineEdit(m_frame);
    m_password->setObjectName(QStringLiteral("Text1"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(QStringLiteral("Password"));
    m_password->setGeometry(20, 50, 300, 24);
    m_enter = makeLink(QStringLiteral("lblEnter"), QStringLiteral("Enter"), QStringLiteral("Enter Backup Password"),
                       m_frame);
    m_enter->setGeometry(40, 104, 80, 20);
    m_cancel =
        makeLink(QStringLiteral("lblCancel"), QStringLiteral("Close"), QStringLiteral("Close Backup"), m_frame);
    m_cancel->setGeometry(160, 104, 80, 20);
    m_close = new QLabel(QStringLiteral("X"), m_frame);
    m_close->setObjectName(QStringLiteral("xitload"));
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setGeometry(336, 4, 16, 16);
    m_close->installEventFilter(this);
    m_help = new QLabel(m_frame);
    m_help->setObjectName(QStringLiteral("imgHelp"));
    m_help->setToolTip(QStringLiteral("Help"));
    m_help->setGeometry(300, 4, 24, 24);
    m_help->installEventFilter(this);
    // The frame starts hidden, and loadbackup_Click shows it only after a backup was loaded and
    // both questions were answered yes.
    m_frame->hide();
    // Return in the password box acts as a click on Enter.
    connect(m_password, &QLineEdit::returnPressed, this, &BackupPanel::lblEnter_Click);
}

BackupPanel::~BackupPanel() = default;

// Each link is a plain-text label watched by this panel's eventFilter; its parent may be the panel
// or the frame.
QLabel *BackupPanel::makeLink(const QString &name, const QString &text, const QString &toolTip, QWidget *parent)
{
    auto *link = new QLabel(text, parent);
    link->setObjectName(name);
    link->setTextFormat(Qt::PlainText);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(toolTip);
    link->setMouseTracking(true);
    link->installEventFilter(this);
    return link;
}

void BackupPanel::setUnderlined(QLabel *link, bool on)
{
    QFont font = link->font();
    // Skips the font change when the state already matches, since every mouse move calls this.
    if (font.underline() == on)
        return;
    font.setUnderline(on);
    link->setFont(font);
}

QString BackupPanel::dataFilePath() const
{
    return m_programFolder + QStringLiteral("/System/Vok/0.pnvr");
}

QString BackupPanel::backupFolder() const
{
    return m_programFolder + QStringLiteral("/System/Vok/Backups/");
}

QString BackupPanel::deviceMessage()
{
    return QStringLiteral("You can't save your backup file here. Your computer cannot write to the selected device.");
}

QString BackupPanel::copyFailedMessage()
{
    return QStringLiteral("Backup file could not be copied over your data file. Your data was not changed.");
}

bool BackupPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // A click counts only when the left button is released inside the label, so pressing and
        // then dragging off it does nothing.
        if (mouse->button() == Qt::LeftButton && widget && widget->rect().contains(mouse->position().toPoint())) {
            if (watched == m_save)
                savebackup_Click();
            else if (watched == m_load)
                loadbackup_Click();
            else if (watched == m_enter)
                lblEnter_Click();
            else if (watched == m_cancel)
                lblCancel_Click();
            else if (watched == m_close)
                xitload_Click();
            else if (watched == m_help)
                imgHelp_Click();
        }
    } else if (event->type() == QEvent::MouseMove) {
        if (watched == m_save || watched == m_load || watched == m_enter || watched == m_cancel) {
            setUnderlined(static_cast<QLabel *>(watched), true);
        } else if (watched == m_background) {
            setUnderlined(m_enter, false);
            setUnderlined(m_cancel, false);
        }
    }
    // Events are handed on to the base filter rather than consumed here, so the labels still
    // receive them.
    return QWidget::eventFilter(watched, event);
}

void BackupPanel::mouseMoveEvent(QMouseEvent *event)
{
    // Moving over the panel itself, outside the child labels, clears the underline on Save and
    // Load.
    setUnderlined(m_save, false);
    setUnderlined(m_load, false);
    QWidget::mouseMoveEvent(event);
}

void BackupPanel::savebackup_Click()
{
    // The application folders are made first when a callback was set; otherwise the dialog opens
    // without that step.
    if (m_createAppFolders)
        m_createAppFolders();
    Prompter &prompter = Prompter::instance();
    Prompter::FileRequest request;
    request.title = QStringLiteral("Save Backup File ");
    request.fileName = QStringLiteral("Backup File");
    request.directory = backupFolder();
    request.filters = {filter()};
    const std::optional<QString> chosen = prompter.saveFileName(request);
    // A cancelled dialog (no value) and an empty name both report that nothing was saved.
    if (!chosen || chosen->isEmpty()) {
        prompter.show(QStringLiteral("Backup was not saved!"), Prompter::Icon::Exclamation,
                      QStringLiteral("Backup File"));
        return;
    }
    const QString target = *chosen;
    // Asked before the replace question: the data file itself is never a backup's target.
    if (BackupFile::sameFile(dataFilePath(), target)) {
        prompter.show(deviceMessage(), Prompter::Icon::Critical, QStringLiteral("Backup was not saved!"));
        return;
    }
    // Declining to replace an existing file returns without a message.
    if (QFileInfo::exists(target) &&
        !prompter.askYesNo(QStringLiteral("Backup ") + target + QStringLiteral(" already exist. Replace this file?"),
                           Prompter::Icon::None, Prompter::Answer::Yes))
        return;
    // The earlier file is replaced only by a complete copy; a failed one leaves it as it was.
    if (BackupFile::save(dataFilePath(), target) != BackupFile::Result::Saved)
        prompter.show(deviceMessage(), Prompter::Icon::Critical, QStringLiteral("Backup was not saved!"));
}

void BackupPanel::loadbackup_Click()
{
    Prompter &prompter = Prompter::instance();
    // The default answer is No, so a hasty Enter keeps the current data.
    if (!prompter.askYesNo(
            QStringLiteral("This action permanently erase all current data and replace them with the data from "
                           "the loaded backup file! Before every loading action, you should first backup (save) "
                           "your current data or they will be lost... \n\nDo you wish to load file now?"),
            Prompter::Icon::Critical, Prompter::Answer::No,
            QStringLiteral("Attention! This action permanently erase all current data! ")))
        return;
    if (m_createAppFolders)
        m_createAppFolders();
    Prompter::FileRequest request;
    request.title = QStringLiteral("Load Backup File");
    request.fileName = QStringLiteral("Backup File");
    request.directory = backupFolder();
    request.filters = {filter()};
    const std::optional<QString> chosen = prompter.openFileName(request);
    // A cancelled, empty or vanished choice ends here without a message.
    if (!chosen || chosen->isEmpty() || !QFileInfo::exists(*chosen))
        return;

    // The backup goes into a grid of its own; the data grid and the data file stay as they are
    // until its password was given.
    if (!m_restore.load(*chosen)) {
        prompter.show(QStringLiteral("Invalid File Format!"), Prompter::Icon::Critical);
        return;
    }
    if (!prompter.askYesNo(
            QStringLiteral("Attention! Loading Backup File will permanently replace all your current data ( except "
                           "your saved reports ) with information's from Backup file! Continue with loading ?"),
            Prompter::Icon::Critical, Prompter::Answer::No, QStringLiteral("Not Reversible Action"))) {
        // Declining drops the loaded backup, so nothing is left pending for lblEnter_Click.
        m_restore.clear();
        return;
    }
    m_frame->show();
    m_frame->raise();
}

void BackupPanel::lblEnter_Click()
{
    // Guards against Return or a click with no backup pending: the frame must be showing and
    // m_restore must be loaded.
    if (!m_frame->isVisible() || !m_restore.isLoaded())
        return;
    Prompter &prompter = Prompter::instance();
    if (!m_restore.passwordMatches(m_password->text())) {
        prompter.show(QStringLiteral("Your Password is invalid. Backup file was not loaded!"),
                      Prompter::Icon::Critical);
        // A wrong password closes the frame and clears the loaded backup, so the user must load it
        // again.
        hideFrame();
        return;
    }
    // Reached only after the password matched.
    if (!m_restore.copyOverDataFile(dataFilePath())) {
        prompter.show(copyFailedMessage(), Prompter::Icon::Critical);
        hideFrame();
        return;
    }
    hideFrame();
    prompter.show(QStringLiteral("Application needs to be restarted before backup can take effect"),
                  Prompter::Icon::Information);
    // The copy is already in place before the restart is signalled.
    emit restartProgram();
}

void BackupPanel::lblCancel_Click()
{
    hideFrame();
}

void BackupPanel::xitload_Click()
{
    hideFrame();
}

void BackupPanel::imgHelp_Click()
{
    emit helpRequested(QStringLiteral("Backupfilepassword.htm"));
}

void BackupPanel::hideFrame()
{
    m_frame->hide();
    // Clearing here makes every close path (cancel, X, wrong password or failed copy) discard the
    // loaded backup.
    m_restore.clear();
}
