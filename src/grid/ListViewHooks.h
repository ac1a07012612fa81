#pragma once

#include <QtGlobal>

// What the data side of a grid asks of its view. A grid that is never shown has no view and
// does no drawing at all; the grid widget installs itself here when it shows a grid.
class ListViewHooks
{
public:
    virtual ~ListViewHooks() = default;

    // Draws column `stol`; -1 every column and then what -2 does; -2 the row-number strip and
    // the area below the last row.
    virtual void renderColumn(int stol) = 0;
    virtual void setScrollers() = 0;
    virtual void fitRowNumbers() = 0;
    virtual void placeHeaders() = 0;
    virtual void endEdit() = 0;
    // Column parts (picture, editor, header label) come and go with the columns.
    virtual void columnLoaded(int column) = 0;
    virtual void columnUnloaded(int column) = 0;
    // The grid area or the header strip moved or changed its width.
    virtual void layoutChanged() = 0;
    // SelectItem with Button 1: lay the editors over the selected row; iX >= 1 activates one.
    virtual void selectRow(qint32 row, int iX) = 0;
    // SelectItem with another button: the vertical scroll strip takes the focus.
    virtual void focusScrollStrip() = 0;
    // After a search hit: column's cell editor keeps its focus selection and marks `length`
    // characters from the 0-based `start`.
    virtual void markFound(int column, int start, int length);
};
