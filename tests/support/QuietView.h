#pragma once

#include "grid/ListViewHooks.h"

// A view that does nothing, for tests that record one or two of the grid's calls to its view
// and let the rest pass.
class QuietView : public ListViewHooks
{
public:
    void renderColumn(int) override {}
    void setScrollers() override {}
    void fitRowNumbers() override {}
    void placeHeaders() override {}
    void endEdit() override {}
    void columnLoaded(int) override {}
    void columnUnloaded(int) override {}
    void layoutChanged() override {}
    void selectRow(qint32, int) override {}
    void focusScrollStrip() override {}
};
