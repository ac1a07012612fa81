#pragma once

#include <QStringList>

class List;

namespace rankinggrid {
// Makes `grid` a ranking report: name, "Current", "Note", one row per value ("Name1" ...);
// an empty value leaves its cell empty.
void fill(List &grid, const QStringList &values);
} // namespace rankinggrid
