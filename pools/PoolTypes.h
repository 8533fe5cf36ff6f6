#pragma once
// Registration of the pool and template subsystem's types with the type registry.

namespace ks {
class TypeRegistry;
// The two pools with their authored entries, the template registry with its tables, and the material
// registry.
void RegisterPoolTypes(TypeRegistry& registry);
}  // namespace ks
