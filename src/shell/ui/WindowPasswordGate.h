#pragma once

#include "grid/ListPasswordGate.h"

class Penvara;

// The grid's file code asks the password windows through this.
class WindowPasswordGate : public ListPasswordGate
{
public:
    explicit WindowPasswordGate(Penvara &app) : m_app(app) {}
    bool acceptFilePassword(const QString &passwordLine) override;
    bool askNewPassword(QString *password) override;

private:
    Penvara &m_app;
};
