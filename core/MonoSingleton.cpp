#include "core/MonoSingleton.h"

#include "engine/assets/TypeRegistry.h"

namespace ks::detail {

std::string SingletonObjectName(const std::type_info& type) {
    // The registered name is the game's class name; an unregistered type falls back to its C++ name
    // without namespaces.
    std::string name = TypeRegistry::Instance().NameOf(type);
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace ks::detail
