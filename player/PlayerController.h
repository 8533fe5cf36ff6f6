#pragma once
// PlayerController: the player character's main component, on the player's root beside PlayerMovement
// and the capsule collider.
// Design notes:
// - Three states (ThirdPerson, Cover, FirstPerson). SetState runs a state's immediate steps at once and
//   hands its arrival steps to the camera rig through the hub's SetCamera; the rig calls them when the
//   camera has arrived, and a newer SetState drops them. Between the two the camera does not follow the
//   target point.
// - Look: pointer drags turn cameraParent (pitch held to [-90, 90], then the local pitch to [-65, 65] and
//   the local yaw to the cover's window). The active ray point sets the target point 10 m ahead; the
//   first-person rig and the camera face it every physics step. Nothing of that runs while the player
//   runs, and pointer input waits for the first cover.
// - Aiming and firing (PlayerFiring.cpp): AimActive(true) leans out after 0.35 s and aiming is live
//   1.05 s after the event. Single guns fire at a release; SemiAuto and Auto guns fire from a routine
//   (bursts of 4, 3, 3 ... for SemiAuto). A release lets the aim go 0.75 s later (tween id "AimId").
// - Equipping a gun builds it on both rigs and removes the gun the player held before, so the
//   controller always fires the gun it shows. The first-person gun is built under a hidden model and
//   wakes only when the model is shown, so its magazine is filled when it is built. An outfit index outside
//   the authored list is refused with a warning, keeping the outfit shown.
// - Leaning out goes to ±0.65 m from the rig's rest, not by a further 0.65 m, so aiming again before the
//   camera has settled in cover never leans the player further out.
// - Every other object is held weakly and checked at use; a missing rig part skips its step.
// - Kills: an enemy that dies calls AddKill() on the PlayerController found through the hub's
//   GetPlayerTransform; the HUD shows the count.

#include <cstdint>
#include <vector>

#include "core/ActionManager.h"
#include "core/EnumController.h"
#include "core/Interfaces.h"
#include "core/Run.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/PlayerData.h"

namespace ks {

class AnimationController;
class CoverWall;
class PlayerMovement;
class WeaponController;
struct WeaponSettings;

class PlayerController : public Component, public IFireable {
public:
    // The tween id of the delayed aim release.
    static constexpr const char* kAimId = "AimId";
    // Seconds from AimActive(true) to the lean, and from the lean to live aiming.
    static constexpr float kLeanDelay = 0.35f;
    static constexpr float kLiveDelay = 0.7f;
    // Seconds a release holds the aim before letting it go.
    static constexpr float kReleaseDelay = 0.75f;
    // How far the first-person rig leans out of a left or right cover, and in how long.
    static constexpr float kLeanDistance = 0.65f;
    static constexpr float kLeanSeconds = 0.45f;
    // Metres from the ray point to the target point.
    static constexpr float kTargetDistance = 10.f;
    // Transition of the player's animation changes.
    static constexpr float kTransition = 0.075f;

    // The local yaw window of the look pivot at a kind of cover, in degrees.
    struct YawLimits {
        float min;
        float max;
    };
    static YawLimits YawLimitsFor(CoverType coverType);

    // Authored.
    float sensitivity = 10.f;
    std::vector<Ref<GameObject>> outfits;
    Ref<Transform> firstPersonCharacter;
    Ref<Transform> thirdPersonCharacter;
    Ref<Transform> targetPoint;
    Ref<Transform> cameraParent;
    Ref<Transform> fpRayPoint;
    Ref<Transform> trpRayPoint;
    Ref<AnimationController> fpAnimController;
    Ref<AnimationController> trpAnimController;
    ks::PlayerData playerData;

    PlayerState ActiveState() const { return activeState; }
    void SetActiveState(PlayerState state) { activeState = state; }
    ks::GunType GunType() const { return gunType; }
    ks::GunModelType GunModelType() const { return gunModelType; }
    ks::PlayerData& PlayerData() { return playerData; }
    const ks::PlayerData& PlayerData() const { return playerData; }
    ks::WeaponController* WeaponController() const;
    // The settings of the equipped gun (its magazine), or null before a gun is equipped.
    ks::WeaponSettings* WeaponSettings() const;
    bool AimActiveNow() const { return aimActive; }
    bool AutoFiring() const { return autoFiring; }
    bool CameraFollow() const { return cameraFollow; }
    bool CrossOnEnemy() const { return crossOnEnemy; }
    Transform* RayPoint() const { return rayPoint.Get(); }
    GameObject* FpWeapon() const { return fpWeapon.Get(); }
    GameObject* TrpWeapon() const { return trpWeapon.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The state machine (see the notes above).
    void SetState(PlayerState state);

    // Damage from a close attack, and from a bullet (IFireable).
    void SetHealth(float damage);
    void OnInteractBullet(Transform& bulletTransform, float damage) override;
    // One more enemy died.
    void AddKill();

    // Hub handlers.
    void SetActiveGun(ks::GunType type, ks::GunModelType model);
    void SetActiveOutfit(int level);
    void SetWeaponsActive(bool active);
    void OnMedkitUsed();
    Transform* OnGetPlayerTransform();

    // Aiming and firing (PlayerFiring.cpp).
    void AimActive(bool active);
    void OnAimActive(bool active);
    void MouseDown();
    void MouseUp(float delay);
    void Fired();
    void ReloadTheGun(bool checkTheAmmo);
    void OnPlayerReload();

    // The per-frame pointer dispatch and one look step.
    void SetCameraRotation();
    void MouseHold();

private:
    CoverWall* ActiveCover() const;
    bool Moving() const;
    AnimationController* TrpAnimation() const { return trpAnimController.Get(); }
    void PlayTrp(MainAnimations animation) const;
    void ShowRigs(bool thirdPerson, bool firstPersonModel) const;
    GameObject* FirstPersonModel() const;
    void RestoreCollider() const;
    void SetColliderCenterXZ(float x, float z) const;
    void RaiseSetCamera(PlayerState state, Transform* parent, CameraArrived arrived);
    void EnterThirdPerson(CoverWall* cover);
    void EnterCover(CoverWall* cover);
    void EnterFirstPerson(CoverWall* cover);
    void ArriveThirdPerson();
    void ArriveCover();
    void ArriveFirstPerson();
    void LookAtTarget(Transform* transform) const;

    // Firing internals (PlayerFiring.cpp).
    void AimLive();
    void StartFireRoutine();
    Routine FireRoutine();
    bool Automatic() const;
    void CrosshairRay();

    bool aimActive = false;
    ks::GunType gunType = ks::GunType::Pistol;
    ks::GunModelType gunModelType = ks::GunModelType::Pistol1;
    Ref<Transform> firePoint;
    Ref<ks::WeaponController> weaponController;
    Vector2 mousePos;
    PlayerState activeState = PlayerState::ThirdPerson;
    Ref<PlayerMovement> playerMovement;
    Ref<Transform> cameraTransform;
    Ref<Transform> rayPoint;
    Ref<CapsuleCollider> playerCollider;
    RoutineHandle fireRoutine;
    Ref<GameObject> fpWeapon;
    Ref<GameObject> trpWeapon;
    Vector3 fpRayPointDefaultPos;
    Quaternion defaultCameraParentRotation;
    RaycastHit rayHit;
    Vector3 playerColliderDefaultCenter;
    float playerColliderDefaultHeight = 2.f;
    bool cameraFollow = true;
    bool crossOnEnemy = false;
    bool autoFiring = false;
    bool gunCooldown = true;
};

}  // namespace ks
