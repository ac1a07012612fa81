#pragma once

#include <QString>

// Loading a protected grid data file hands its password line to the password window; saving a
// protected file under a new name asks the set-password window. The grid only knows this seam.
class ListPasswordGate
{
public:
    virtual ~ListPasswordGate() = default;
    // True when the file may be loaded.
    virtual bool acceptFilePassword(const QString &passwordLine) = 0;
    // True when a password was saved; *password receives what the grid writes as password line.
    virtual bool askNewPassword(QString *password) = 0;
};
