/*
 * Only the scope that found the flag clear shows the wait box and clears the flag again.
 */
#include "reports/ui/BuildScope.h"

BuildScope::BuildScope(bool &flag, QWidget *waitBox) : m_flag(flag), m_entered(!flag)
{
    m_flag = true;
    if (m_entered) m_busy.emplace(waitBox);
}

BuildScope::~BuildScope()
{
    if (m_entered) m_flag = false;
}
