#pragma once
// Registration of the player subsystem's types with the type registry.

namespace ks {
class TypeRegistry;
// The animation controller, the gun's settings and controller, and the bullet.
void RegisterPlayerTypes(TypeRegistry& registry);
}  // namespace ks
