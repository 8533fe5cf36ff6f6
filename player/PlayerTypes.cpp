#include "player/PlayerTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "player/AnimationController.h"
#include "player/Bullet.h"
#include "player/WeaponController.h"
#include "player/WeaponSettings.h"

namespace ks {

// Only authored values are serialized; what the components find at creation (the animator, the gun's
// body and collider) or hold in flight is set up again in every instance.
void RegisterPlayerTypes(TypeRegistry& registry) {
    registry.Component<AnimationController>("AnimationController")
        .Field("armorsParent", &AnimationController::armorsParent)
        .Field("knifePoint", &AnimationController::knifePoint)
        .Field("pistolPoint", &AnimationController::pistolPoint)
        .Field("rifflePoint", &AnimationController::rifflePoint);

    registry.Record<WeaponSettings>("WeaponSettings")
        .Field("gunFireType", &WeaponSettings::gunFireType)
        .Field("damage", &WeaponSettings::damage)
        .Field("fireRate", &WeaponSettings::fireRate)
        .Field("bulletLimit", &WeaponSettings::bulletLimit)
        .Field("bulletCount", &WeaponSettings::bulletCount);
    registry.Component<WeaponController>("WeaponController")
        .Field("firePoint", &WeaponController::firePoint)
        .Field("weaponSettings", &WeaponController::weaponSettings);

    registry.Component<Bullet>("Bullet")
        .Field("poolType", &Bullet::poolType)
        .Field("particle", &Bullet::particle);
}

}  // namespace ks
