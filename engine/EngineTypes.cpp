#include "engine/EngineTypes.h"

namespace ks {

// Each module registers its own types; this is the one place that knows every module.
void RegisterEngineTypes(TypeRegistry& /*registry*/) {}

}  // namespace ks
