#pragma once
// Registration of the level subsystem's types with the type registry.

namespace ks {
class TypeRegistry;
// Paths and cover walls, the level list and its assets, the level root, the waves and the end trigger.
void RegisterLevelTypes(TypeRegistry& registry);
}  // namespace ks
