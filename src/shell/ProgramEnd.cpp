/*
 * Keeps one process-wide state: the handler, a count of open write scopes, whether an end was
 * requested, and the code of an end that a write deferred. request either fires the handler at
 * once or, while a scope is open, keeps the code; the last scope to close then fires it.
 */
#include "shell/ProgramEnd.h"

#include <optional>

namespace {
struct State
{
    ProgramEnd::Handler handler;
    int writers = 0;
    bool requested = false;
    std::optional<int> pending;
};

State &state()
{
    static State s;
    return s;
}

void fire(int code)
{
    if (state().handler) state().handler(code);
}
} // namespace

void ProgramEnd::setHandler(Handler handler)
{
    state().handler = std::move(handler);
    state().requested = false;
    state().pending.reset();
}

void ProgramEnd::request(int code)
{
    if (state().requested) return;
    state().requested = true;
    if (state().writers > 0) {
        state().pending = code;
        return;
    }
    fire(code);
}

bool ProgramEnd::requested()
{
    return state().requested;
}

bool ProgramEnd::writing()
{
    return state().writers > 0;
}

ProgramEnd::WriteScope::WriteScope()
{
    ++state().writers;
}

ProgramEnd::WriteScope::~WriteScope()
{
    // With nested scopes only the last to close fires the handler: with two open, the first
    // closing leaves 1 and the end keeps waiting.
    if (--state().writers == 0 && state().pending) {
        const int code = *state().pending;
        state().pending.reset();
        fire(code);
    }
}
