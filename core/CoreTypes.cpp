/*
 * Tells the type registry about the core enumerations and the two core components, so each can be
 * found by name.
 */
#include "core/CoreTypes.h"

#include "core/EnumController.h"
#include "core/GameManager.h"
#include "core/ObjectManager.h"
#include "engine/assets/TypeRegistry.h"

namespace ks {

namespace {

// NamedEnum limits this to enumerations with a name table, so declare the table before registering
// a new one.
template <NamedEnum E>
void RegisterEnum(TypeRegistry& registry) {
    registry.Enum<E>(std::string(EnumTypeName<E>()), EnumNameValues<E>());
}

}  // namespace

// This list is kept by hand: the checks in EnumController.h catch a missing value name, not an
// enumeration left out here.
void RegisterCoreTypes(TypeRegistry& registry) {
    RegisterEnum<PoolType>(registry);
    RegisterEnum<ParticleType>(registry);
    RegisterEnum<UpgradeType>(registry);
    RegisterEnum<CoverType>(registry);
    RegisterEnum<PlayerState>(registry);
    RegisterEnum<EnemySpawnGroupType>(registry);
    RegisterEnum<EnemySpawnType>(registry);
    RegisterEnum<EnemyMovementState>(registry);
    RegisterEnum<BulletType>(registry);
    RegisterEnum<GunType>(registry);
    RegisterEnum<GunFireType>(registry);
    RegisterEnum<GunModelType>(registry);
    RegisterEnum<OutFitModelType>(registry);
    RegisterEnum<MergableType>(registry);
    RegisterEnum<SlotType>(registry);
    RegisterEnum<BodyPartType>(registry);
    RegisterEnum<SettingButtonType>(registry);
    RegisterEnum<GameEndType>(registry);
    RegisterEnum<ButtonType>(registry);
    RegisterEnum<MainAnimations>(registry);
    RegisterEnum<AnimationType>(registry);

    // The quoted field name is separate from the member pointer, so renaming the C++ member leaves
    // the registered name unchanged.
    registry.Component<GameManager>("GameManager").Field("executeGame", &GameManager::executeGame);
    registry.Component<ObjectManager>("ObjectManager").Field("orthoCamera", &ObjectManager::orthoCamera);
}

}  // namespace ks
