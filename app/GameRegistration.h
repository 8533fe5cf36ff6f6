#pragma once
// Registration of the game's component, record and data-asset types (after the engine's).

namespace ks {
class TypeRegistry;
void RegisterGameTypes(TypeRegistry& registry);
}  // namespace ks
