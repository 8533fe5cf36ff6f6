/*
 * Tells the type registry which player components and records exist and which of their members it
 * handles. RegisterPlayerTypes is one straight run: it installs the player link, then names one
 * type after another, chaining a Field call for each string and member pointer pair.
 * WeaponSettings is a plain struct, so it goes in as a record, ahead of the WeaponController that
 * embeds it. A member without a Field call is not described to the registry here, so its component
 * has to set it up at run time.
 */
#include "player/PlayerTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "levels/TargetPointPath.h"
#include "player/AnimationController.h"
#include "player/AttackPanel.h"
#include "player/Bullet.h"
#include "player/CameraMovement.h"
#include "player/CarController.h"
#include "player/Crosshair.h"
#include "player/FireButton.h"
#include "player/Medkit.h"
#include "player/PlayerController.h"
#include "player/PlayerData.h"
#include "player/PlayerLinkInstall.h"
#include "player/PlayerMovement.h"
#include "player/WeaponController.h"
#include "player/WeaponSettings.h"

namespace ks {

// Only authored values are serialized; what the components find at creation (the animator, the gun's
// body and collider, the crosshair's images, the player's collider and camera) or hold in flight or in
// a fight is set up again in every instance.
void RegisterPlayerTypes(TypeRegistry& registry) {
    InstallPlayerLink();
    // The string is independent of the C++ name: renaming rifflePoint in the class leaves the
    // registered name as it was unless the string is edited too.
    registry.Component<AnimationController>("AnimationController")
        .Field("armorsParent", &AnimationController::armorsParent)
        .Field("knifePoint", &AnimationController::knifePoint)
        .Field("pistolPoint", &AnimationController::pistolPoint)
        .Field("rifflePoint", &AnimationController::rifflePoint);

    // bulletCount is registered, yet WeaponController::Awake overwrites it with bulletLimit: a gun
    // authored with 5 of 30 cartridges still starts with 30.
    registry.Record<WeaponSettings>("WeaponSettings")
        .Field("gunFireType", &WeaponSettings::gunFireType)
        .Field("damage", &WeaponSettings::damage)
        .Field("fireRate", &WeaponSettings::fireRate)
        .Field("bulletLimit", &WeaponSettings::bulletLimit)
        .Field("bulletCount", &WeaponSettings::bulletCount);
    // Awake resets gunBoddy and gunCollider from GetComponent, so a registered value for either
    // would be replaced anyway.
    registry.Component<WeaponController>("WeaponController")
        .Field("firePoint", &WeaponController::firePoint)
        .Field("weaponSettings", &WeaponController::weaponSettings);

    registry.Component<Bullet>("Bullet")
        .Field("poolType", &Bullet::poolType)
        .Field("particle", &Bullet::particle);

    registry.Record<PlayerData>("PlayerData")
        .Field("killedEnemyCount", &PlayerData::killedEnemyCount)
        .Field("playerHealth", &PlayerData::playerHealth)
        .Field("playerHealthMax", &PlayerData::playerHealthMax);
    registry.Component<PlayerController>("PlayerController")
        .Field("sensitivity", &PlayerController::sensitivity)
        .Field("outfits", &PlayerController::outfits)
        .Field("firstPersonCharacter", &PlayerController::firstPersonCharacter)
        .Field("thirdPersonCharacter", &PlayerController::thirdPersonCharacter)
        .Field("targetPoint", &PlayerController::targetPoint)
        .Field("cameraParent", &PlayerController::cameraParent)
        .Field("fpRayPoint", &PlayerController::fpRayPoint)
        .Field("trpRayPoint", &PlayerController::trpRayPoint)
        .Field("fpAnimController", &PlayerController::fpAnimController)
        .Field("trpAnimController", &PlayerController::trpAnimController)
        .Field("playerData", &PlayerController::playerData);
    // The run state stays out: coverIndex starts at 0, moving at false, and the covers arrive
    // through OnUpdatePlayerPath. This thirdPersonCharacter is a separate member from
    // PlayerController's, so each needs its own authored reference.
    registry.Component<PlayerMovement>("PlayerMovement")
        .Field("thirdPersonCharacter", &PlayerMovement::thirdPersonCharacter);
    registry.Component<CameraMovement>("CameraMovement")
        .Field("thirdPersonOffset", &CameraMovement::thirdPersonOffset)
        .Field("thirdPersonRotation", &CameraMovement::thirdPersonRotation)
        .Field("coverOffset", &CameraMovement::coverOffset)
        .Field("coverRotation", &CameraMovement::coverRotation)
        .Field("firstPersonOffset", &CameraMovement::firstPersonOffset)
        .Field("firstPersonRotation", &CameraMovement::firstPersonRotation)
        .Field("leftCoverXOffset", &CameraMovement::leftCoverXOffset)
        .Field("rightCoverXOffset", &CameraMovement::rightCoverXOffset)
        .Field("middleCoverXOffset", &CameraMovement::middleCoverXOffset)
        .Field("thirdPersonParent", &CameraMovement::thirdPersonParent);

    registry.Component<CarController>("CarController")
        .Field("outCameraPose", &CarController::outCameraPose)
        .Field("drivingCameraPose", &CarController::drivingCameraPose)
        .Field("playerPoint", &CarController::playerPoint)
        .Field("targetPointPath", &CarController::targetPointPath);

    // Without a Field call only the type and its name are registered, which also holds for
    // FireButton.
    registry.Component<Crosshair>("Crosshair");
    registry.Component<FireButton>("FireButton");
    // killedEnemyCount shares its name with a PlayerData field but is a separate member of another
    // type; the two registrations do not connect them.
    registry.Component<AttackPanel>("AttackPanel")
        .Field("healthBarImage", &AttackPanel::healthBarImage)
        .Field("reloadButton", &AttackPanel::reloadButton)
        .Field("magazineText", &AttackPanel::magazineText)
        .Field("killedEnemyCount", &AttackPanel::killedEnemyCount);
    registry.Component<Medkit>("Medkit")
        .Field("medkitCountText", &Medkit::medkitCountText)
        .Field("medkitCount", &Medkit::medkitCount);
}

}  // namespace ks
