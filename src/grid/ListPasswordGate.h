#pragma once

#include <QString>

// Loading a protected grid data file hands its password line to the password window; saving a
// protected file under a new name asks the set-password window. The grid only knows this seam.
// A grid without a gate accepts only the lines that mean "no password" (empty, or the
// no-password value) and saves protected files with an empty password line, so every file the
// program writes loads again.
class ListPasswordGate
{
public:
    virtual ~ListPasswordGate() = default;
    // frmPassword.ShowForm: true when the file may be loaded.
    virtual bool acceptFilePassword(const QString &passwordLine) = 0;
    // frmSetPassword.ShowForm: true when a password was saved in this run; *password receives
    // what the grid writes as password line (frmSetPassword.password, emptied by the call).
    virtual bool askNewPassword(QString *password) = 0;
};
