#pragma once
// Registration of every engine component and data type with the type registry (called once per program).

namespace ks {
class TypeRegistry;
void RegisterEngineTypes(TypeRegistry& registry);
}  // namespace ks
