#pragma once

#include <functional>

// Every way the program ends goes through here. The program installs a handler that leaves
// the event loops; tests install one that records the call. An end asked for while the data
// file is being written waits until the write is over, so the file is never cut in half.
class ProgramEnd
{
public:
    using Handler = std::function<void(int code)>;
    static void setHandler(Handler handler);

    static void request(int code = 0);
    // True once an end was requested (and not yet reset by a new handler).
    static bool requested();

    // Held around every write of the data file.
    class WriteScope
    {
    public:
        WriteScope();
        ~WriteScope();
        WriteScope(const WriteScope &) = delete;
        WriteScope &operator=(const WriteScope &) = delete;
    };
    static bool writing();
};
