/*
 * Fills the type registry with the game's own types by calling one registration function per
 * subsystem on the same registry. Adding a subsystem's types means adding its call here, after
 * those of any subsystem whose types its fields use.
 */
#include "app/GameRegistration.h"

#include "core/CoreTypes.h"
#include "enemies/EnemyTypes.h"
#include "levels/LevelTypes.h"
#include "merge/MergeTypes.h"
#include "persistence/PersistenceTypes.h"
#include "player/PlayerTypes.h"
#include "pools/PoolTypes.h"
#include "ragdoll/RagdollTypes.h"
#include "ui/ScreenTypes.h"

namespace ks {

// Core first: the enumerations and records the other subsystems' fields use.
void RegisterGameTypes(TypeRegistry& registry) {
    RegisterCoreTypes(registry);
    RegisterPersistenceTypes(registry);
    RegisterLevelTypes(registry);
    RegisterEnemyTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterRagdollTypes(registry);
    RegisterPoolTypes(registry);
    RegisterScreenTypes(registry);
    RegisterMergeTypes(registry);
}

}  // namespace ks
