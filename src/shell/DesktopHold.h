#pragma once

#include <functional>

// The VNC desktop that scripts/vnc.sh makes where there is no display lasts as long as a copy of
// the program runs on it, the one that a backup restore starts too. Every copy holds the write end
// of a pipe, at the descriptor that PENVARA_VNC_HOLD names, whose read end the script alone holds:
// the script waits on it for the end that comes once the last copy is gone, which costs it
// nothing while they run. Each copy writes its process id there, by which the script ends the
// copies before the server.
class DesktopHold
{
public:
    // At start, before any other thread: the programs that this one starts (the spreadsheet
    // application, the updater) do not keep the desktop, and the desktop learns this process.
    static void settle();
    // Runs start, which starts this program anew, with the hold open to the program it starts.
    static bool handOn(const std::function<bool()> &start);
};
