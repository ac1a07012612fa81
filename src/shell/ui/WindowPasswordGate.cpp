/*
 * Passes the grid's password questions on to the program's password window and set-password
 * window, and returns what each window answers.
 */
#include "shell/ui/WindowPasswordGate.h"

#include "shell/ui/Penvara.h"
#include "shell/ui/frmPassword.h"
#include "shell/ui/frmSetPassword.h"

bool WindowPasswordGate::acceptFilePassword(const QString &passwordLine)
{
    return m_app.passwordWindow()->ShowForm(passwordLine);
}

bool WindowPasswordGate::askNewPassword(QString *password)
{
    frmSetPassword *w = m_app.setPasswordWindow();
    const bool saved = w->ShowForm();
    // The password is copied out even when nothing was saved; a null pointer skips the copy.
    if (password) *password = w->password;
    return saved;
}
