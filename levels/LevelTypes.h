#pragma once
// Registration of the level subsystem's types with the type registry.

namespace ks {
class TypeRegistry;
// Paths and cover walls, the level list and its assets, the level root, the waves, the end trigger and
// the manager registry ZelmManagers, which it also installs as the host of delayed calls (Run::SetHost).
void RegisterLevelTypes(TypeRegistry& registry);
}  // namespace ks
