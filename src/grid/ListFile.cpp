#include "grid/List.h"

ListLoadResult List::OpenFile(const QString &FileName)
{
    Q_UNUSED(FileName);
    m_lastLoad = ListLoadResult::Missing;
    return m_lastLoad;
}

bool List::SaveFile(const QString &FileName, bool Encrypted)
{
    return writeFile(FileName, Encrypted);
}

bool List::SaveFileAs(const QString &FileName, bool Encrypted)
{
    return writeFile(FileName, Encrypted);
}

bool List::writeFile(const QString &FileName, bool Encrypted)
{
    Q_UNUSED(FileName);
    Q_UNUSED(Encrypted);
    return false;
}
