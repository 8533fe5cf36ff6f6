/*
 * Gives the registry a name for each enemy component and a member pointer for each authored field.
 * Fields shared by several kinds are listed once on an abstract base, and Base links the concrete
 * types to it, so most of those add no fields of their own.
 */
#include "enemies/EnemyTypes.h"

#include "enemies/BigBomb.h"
#include "enemies/BodyArmor.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyBossMovement.h"
#include "enemies/EnemyMovement.h"
#include "enemies/GhostText.h"
#include "enemies/SuicideBomber.h"
#include "enemies/TargetBoard.h"
#include "engine/assets/TypeRegistry.h"

namespace ks {

// Only authored values are serialized; what the enemies find or build at Initialize is made again in
// every instance.
void RegisterEnemyTypes(TypeRegistry& registry) {
    // The strings are separate from the C++ identifiers: renaming a member leaves the registered
    // name as it was.
    registry.AbstractComponent<EnemyBase>("EnemyBase")
        .Field("gunType", &EnemyBase::gunType)
        .Field("gunModelType", &EnemyBase::gunModelType)
        .Field("defaultHealth", &EnemyBase::defaultHealth)
        .Field("healthBarImage", &EnemyBase::healthBarImage)
        .Field("groupType", &EnemyBase::groupType)
        .Field("enemyType", &EnemyBase::enemyType)
        .Field("armorActive", &EnemyBase::armorActive);
    registry.Component<Enemy>("Enemy").Base<EnemyBase>();
    registry.Component<EnemyAttackController>("EnemyAttackController").Base<EnemyBase>();
    // bossMovement is left out because EnemyBoss::Initialize finds it with GetComponent.
    registry.Component<EnemyBoss>("EnemyBoss")
        .Base<EnemyBase>()
        .Field("healthValues", &EnemyBoss::healthValues)
        .Field("healthIndex", &EnemyBoss::healthIndex);
    registry.Component<SuicideBomber>("SuicideBomber").Base<EnemyBase>();

    // The enemy, animation and player handles are filled by Initialize and so are not listed.
    // EnemyMovement also overwrites activeCoverWall there, with the front of coverWalls.
    registry.AbstractComponent<EnemyMovementBase>("EnemyMovementBase")
        .Field("movementSpeed", &EnemyMovementBase::movementSpeed)
        .Field("activeCoverWall", &EnemyMovementBase::activeCoverWall)
        .Field("coverWalls", &EnemyMovementBase::coverWalls);
    registry.Component<EnemyMovement>("EnemyMovement").Base<EnemyMovementBase>();
    registry.Component<EnemyBossMovement>("EnemyBossMovement").Base<EnemyMovementBase>();

    registry.Component<BodyArmor>("BodyArmor")
        .Field("armorHealth", &BodyArmor::armorHealth)
        .Field("brokenArmor", &BodyArmor::brokenArmor)
        .Field("bodyPartType", &BodyArmor::bodyPartType);
    registry.Component<TargetBoard>("TargetBoard");
    registry.Component<GhostText>("GhostText").Field("damageText", &GhostText::damageText);
    registry.Component<BigBomb>("BigBomb");
}

}  // namespace ks
