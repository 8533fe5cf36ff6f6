#pragma once
// Registration of the game core's types: every enumeration and the core components.

namespace ks {
class TypeRegistry;
void RegisterCoreTypes(TypeRegistry& registry);
}  // namespace ks
