// Registers the table editors of the input with the task description form
// (input_editors.h). The program calls it once at start.
#pragma once

namespace kv {

void RegisterInputEditors();
// Removes every editor's opener again (the tests start each case from a
// process without them).
void UnregisterInputEditors();

}  // namespace kv
