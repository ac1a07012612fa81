#pragma once

#include "platform/ui/ScreenPlace.h"
#include "shell/ui/PasswordWindow.h"

#include <QString>

// The user types a new password twice and saves it; opened by every Password icon and, on
// the first run, by the start-up.
class frmSetPassword : public PasswordWindow
{
    Q_OBJECT

public:
    explicit frmSetPassword(Penvara &app);
    ~frmSetPassword() override;

    QLineEdit *Text2 = nullptr;
    // What the grid's protected save writes as the password line: always empty.
    QString password;

    // Empties the boxes and `password`, shows nothing; true once a password has been saved,
    // so that the grid may write a protected file under a name.
    bool ShowForm();
    bool saved() const { return m_saved; }

public slots:
    void lblSaveSetup_Click() override;
    void lblCancelSetup_Click() override;
    // Closing: without a password set, the program ends. False when the window stays.
    bool Form_Unload() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_saved = false;
    ScreenPlace m_place;
};
