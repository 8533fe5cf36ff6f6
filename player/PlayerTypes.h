#pragma once
// Registration of the player subsystem's types with the type registry.

namespace ks {
class TypeRegistry;
// The animation controller, the guns and bullets, the player, its movement and camera rig, and the
// combat HUD.
void RegisterPlayerTypes(TypeRegistry& registry);
}  // namespace ks
