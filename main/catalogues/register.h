// Fills the core's catalogue hooks (main/core/catalogue_hooks.h) with the
// catalogue windows. The program calls it once at start, before Main(),
// through RegisterKorvexParts; tests call it in their set-up.
#pragma once

namespace kv {

void RegisterCatalogues();

}  // namespace kv
