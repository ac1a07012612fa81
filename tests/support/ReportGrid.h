#pragma once

class List;

namespace reportgrid {
// Gives the report grid `columns` columns and `rows` rows whose cells read "r<row>c<column>",
// so a printed page tells which rows it holds.
void fill(List &report, int columns, int rows);
} // namespace reportgrid
