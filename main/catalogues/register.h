// Fills the core's catalogue hooks (main/core/catalogue_hooks.h) with the
// materials catalogue window. The program calls it once at start, before
// Main(); tests call it in their set-up.
#pragma once

namespace kv {

void RegisterCatalogues();

}  // namespace kv
