#pragma once

// The process's heap is mimalloc, linked in place of the C library's malloc. It keeps freed
// memory for reuse a while, unless the user's own settings of the heap say otherwise, and gives
// it back when asked; grids of hundreds of thousands of rows, which hold most of the program's
// memory, ask once they are freed.
class HeapMemory
{
public:
    // What is free a second after the last call goes back to the system. Memory taken again within
    // that second (a report built anew into the grid just emptied) stays, and is not faulted in
    // afresh. Works through the event loop of the application's thread, and does nothing
    // elsewhere.
    static void giveBackSoon();
};
