#pragma once

#include <QString>

// Values the shell used to carry built in, now settings with the same defaults.
class ShellSettings
{
public:
    // The password line that marks a protected grid file as carrying no password:
    // PENVARA_NO_PASSWORD_VALUE, by default "#Kup&7=Q".
    static QString noPasswordValue();
};
