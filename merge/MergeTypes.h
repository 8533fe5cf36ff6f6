#pragma once
// Registration of the merge screen's components and the GridSettings asset.

namespace ks {
class TypeRegistry;
void RegisterMergeTypes(TypeRegistry& registry);
}  // namespace ks
