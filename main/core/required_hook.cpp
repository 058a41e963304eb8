/*
 * Ends the program with a fatal message naming the unregistered hook.
 */
#include "main/core/required_hook.h"

#include <QtGlobal>
#include <cstdlib>

namespace kv {

void MissingHook(const char* name) {
    qFatal("Korvex: the hook \"%s\" was not registered at start", name);
    std::abort();
}

}  // namespace kv
