#pragma once
// MaterialManager: the material registry, an authored data asset ("managers/MaterialManager") that
// ZelmManagers holds. It has no fields and no operations, and nothing reads it; it exists so that the
// registry's third reference has a type.

namespace ks {

struct MaterialManager {};

}  // namespace ks
