// The main program's parts that its core reaches only through hooks, so
// that main/core never depends on them: the task panel (its factory), the
// catalogues (materials, details, boundary conditions, the first-start
// takeover, the monthly climate's picks) and the table editors' openers.
// Korvex registers them all here, once, before Main(); the test of the start
// calls the same function.
#pragma once

#include <QStringList>

namespace kv {

void RegisterKorvexParts();

// The hooks RegisterKorvexParts fills that are empty now, by name.
QStringList MissingKorvexHooks();

}  // namespace kv
