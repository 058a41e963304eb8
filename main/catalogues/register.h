// Fills the core's catalogue hooks (main/core/catalogue_hooks.h) with the
// catalogue windows. The program calls it once at start, before Main(),
// through RegisterKorvexParts; tests call it in their set-up.
#pragma once

namespace kv {

// Sets the hooks of the materials, detail and boundary-conditions catalogues
// and the monthly form's catalogue picks.
void RegisterCatalogues();
// Empties every hook RegisterCatalogues sets, as before it ran (a test's
// tear-down, so the next test starts without the catalogues).
void UnregisterCatalogues();

}  // namespace kv
