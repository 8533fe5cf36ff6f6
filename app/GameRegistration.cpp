#include "app/GameRegistration.h"

namespace ks {

void RegisterGameTypes(TypeRegistry& /*registry*/) {}

}  // namespace ks
