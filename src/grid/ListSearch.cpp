#include "grid/List.h"

bool List::FindText(const QString &Text, bool ExactMatch)
{
    Q_UNUSED(Text);
    Q_UNUSED(ExactMatch);
    return false;
}

bool List::FindAndReplaceText(const QString &SrcText, const QString &NewText, bool All, bool ExactMatch)
{
    Q_UNUSED(SrcText);
    Q_UNUSED(NewText);
    Q_UNUSED(All);
    Q_UNUSED(ExactMatch);
    return false;
}
