#pragma once
// Registration of the drawable components with the type registry.

namespace ks {
class TypeRegistry;
void RegisterRenderTypes(TypeRegistry& registry);
}  // namespace ks
