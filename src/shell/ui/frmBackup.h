#pragma once

#include "platform/Prompter.h"
#include "shell/RestoreCheck.h"
#include "shell/ui/ChromeWindow.h"

class IconLabel;
class LinkLabel;
class QFrame;
class QLabel;
class QLineEdit;

// Backs the data file up and restores it; the tasks fill in its links.
class frmBackup : public ChromeWindow
{
    Q_OBJECT

public:
    explicit frmBackup(Penvara &app);

    QLabel *Label1 = nullptr;
    LinkLabel *savebackup = nullptr;
    LinkLabel *loadbackup = nullptr;
    // The backup-password frame (not the password window).
    QFrame *frmPassword = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text1 = nullptr;
    LinkLabel *lblEnter = nullptr;
    LinkLabel *lblCancel = nullptr;
    LinkLabel *xitload = nullptr;
    IconLabel *imgHelp = nullptr;
    QLabel *Image1 = nullptr; // the frame's background
    QLabel *Image2 = nullptr; // behind the Enter and Close links

    QString helpTopic() const override;

    // The backup chosen for a restore, loaded into a grid of its own until its password is given.
    const RestoreCheck &restore() const { return m_restore; }

    // For a name that is the data file's: no backup is ever saved over it.
    static QString deviceMessage();
    // For a backup at `target` that could not be written, with the system's reason `error`.
    static QString deviceMessage(const QString &target, int error);
    static QString copyFailedMessage(int error);

public slots:
    void HelpImage_Click() override;
    void savebackup_Click();
    void loadbackup_Click();
    void lblEnter_Click();
    void imgHelp_Click();
    void lblCancel_Click();
    void xitload_Click();

    void Image1_MouseMove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString backupFolder() const;
    // The file dialog's request for a backup file in the backups folder.
    Prompter::FileRequest backupRequest(const QString &title) const;
    void hidePasswordFrame();

    RestoreCheck m_restore;
};
