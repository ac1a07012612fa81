#pragma once

#include "app/PenvaraProgram.h"
#include "support/FixedClock.h"
#include "support/RecordingPrompter.h"

#include <QString>

#include <memory>

class List;

// A program with its folders and a saved data file, for tests that drive the money windows:
// the data grid is set up as on a first run, then changed by `prepare` and saved.
class RecordsProgram
{
public:
    RecordsProgram();
    ~RecordsProgram();

    PenvaraProgram &app() { return *m_app; }
    List &dataGrid();
    RecordingPrompter prompter;
    FixedClock clock;

    // Saves the data grid as it stands now.
    void save();
    // The data file loaded afresh into `grid`; false when it did not load.
    static bool loadDataFile(List &grid);
    // The data file loaded afresh, always into the same list, so that a reference taken earlier
    // sees the latest load; ends the test program when the file does not load.
    const List &loadedDataFile();
    // Makes every save of the data file fail until allowSaves().
    void breakSaves();
    void allowSaves();

private:
    std::unique_ptr<PenvaraProgram> m_app;
    std::unique_ptr<List> m_loaded;
};
