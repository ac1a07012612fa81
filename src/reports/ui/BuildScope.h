#pragma once

#include "shell/ui/BusyScope.h"

#include <optional>

class QWidget;

// One build at a time: a click that arrives while a report is built is passed over. The wait box
// is on the screen while the build runs.
class BuildScope
{
public:
    BuildScope(bool &flag, QWidget *waitBox);
    ~BuildScope();

    BuildScope(const BuildScope &) = delete;
    BuildScope &operator=(const BuildScope &) = delete;

    bool entered() const { return m_entered; }

private:
    bool &m_flag;
    bool m_entered;
    std::optional<BusyScope> m_busy;
};
