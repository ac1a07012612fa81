#pragma once

#include <QString>

class ListControl;

namespace editorrow {
// How the cell editors laid over the selected row differ from that row drawn as the grid's
// column pictures draw a cell: empty when every visible editor shows its cell's text from its
// first character, whole where the column shows it whole, and, unless it has the focus (whose
// caret and selection are its own), in the pixels the column would ink for it in the editor's
// face (the display font's, when one is chosen); otherwise the first column that differs and
// what it shows.
QString mismatch(ListControl &grid);
} // namespace editorrow
