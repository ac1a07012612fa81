#pragma once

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

    QString helpTopic() const override;

public slots:
    void HelpImage_Click() override;
    void imgHelp_Click();
    void lblCancel_Click();
    void xitload_Click();
};
