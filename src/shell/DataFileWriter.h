#pragma once

class List;

// The data grid is written to the data file only through here, always protected, so that an
// end of the program asked for meanwhile waits for the write (see ProgramEnd).
class DataFileWriter
{
public:
    [[nodiscard]] static bool save(List &grid);
    // Under a file name: the grid asks the set-password window before it writes.
    [[nodiscard]] static bool saveAs(List &grid);
};
