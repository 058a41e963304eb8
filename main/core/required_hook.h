// The main program reaches areas its core must not depend on (the task
// panel, the catalogues, the input editors) through hooks that the program
// fills once at start (RegisterKorvexParts, main/app/korvex_parts.h). A
// command that finds its hook empty is therefore a programming error, never
// a state a user can reach: it ends the program naming the hook, so the test
// that ran the command fails with that name.
#pragma once

namespace kv {

[[noreturn]] void MissingHook(const char* name);

// The hook itself; an empty one ends the program.
template <class Hook>
const Hook& RequiredHook(const Hook& hook, const char* name) {
    if (!hook) MissingHook(name);
    return hook;
}

}  // namespace kv
