#include "enemies/EnemyTypes.h"

#include "enemies/EnemyBase.h"
#include "enemies/EnemyBoss.h"
#include "engine/assets/TypeRegistry.h"

namespace ks {

void RegisterEnemyTypes(TypeRegistry& registry) {
    // EnemyBase is the base every enemy kind includes with .Base<EnemyBase>(); its authored fields go here.
    registry.AbstractComponent<EnemyBase>("EnemyBase");
    registry.Component<Enemy>("Enemy").Base<EnemyBase>();
    registry.Component<EnemyBoss>("EnemyBoss")
        .Base<EnemyBase>()
        .Field("healthValues", &EnemyBoss::healthValues)
        .Field("healthIndex", &EnemyBoss::healthIndex);
}

}  // namespace ks
