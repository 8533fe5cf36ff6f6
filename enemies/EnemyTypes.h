#pragma once
// Registration of the enemy subsystem's types with the type registry.

namespace ks {
class TypeRegistry;
// The enemies (EnemyBase and its kinds), their movements, armour, target boards, damage numbers and bombs.
void RegisterEnemyTypes(TypeRegistry& registry);
}  // namespace ks
