#include "grid/ListViewHooks.h"

// A view without cell editors has nothing to mark.
void ListViewHooks::markFound(int column, int start, int length)
{
    Q_UNUSED(column);
    Q_UNUSED(start);
    Q_UNUSED(length);
}
