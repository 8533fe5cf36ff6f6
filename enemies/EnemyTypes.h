#pragma once
// Registration of the enemy subsystem's types with the type registry.

namespace ks {
class TypeRegistry;
// EnemyBase (abstract), Enemy and EnemyBoss.
void RegisterEnemyTypes(TypeRegistry& registry);
}  // namespace ks
