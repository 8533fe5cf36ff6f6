/*
 * Keeps the player's state, health, gun and aim, driven by hub events and the engine's frame and
 * physics calls. SetState leads each change: it resets collider and camera following, then an
 * Enter method poses the body and requests a camera move, and the matching Arrive method finishes
 * the change once the camera is there. Beside it runs the aim loop: the mouse turns cameraParent,
 * FixedUpdate places targetPoint along rayPoint, and rigs and camera turn to that point.
 */
#include "player/PlayerController.h"

#include <string>

#include "core/ActionManager.h"
#include "core/ZelmMath.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "levels/CoverWall.h"
#include "levels/ZelmManagers.h"
#include "player/AnimationController.h"
#include "player/PlayerMovement.h"
#include "player/WeaponController.h"

namespace ks {

// The range in degrees of the pivot's local yaw, applied in MouseHold. The wide side is the one
// EnterFirstPerson leans to: a RightCover leans to +x and allows up to 90, a LeftCover leans to -x
// and allows down to -80.
PlayerController::YawLimits PlayerController::YawLimitsFor(CoverType coverType) {
    switch (coverType) {
        case CoverType::RightCover:
            return {-30.f, 90.f};
        case CoverType::LeftCover:
            return {-80.f, 30.f};
        case CoverType::ShortWall:
        case CoverType::Uncovered:
            break;
    }
    return {-75.f, 75.f};
}

ks::WeaponController* PlayerController::WeaponController() const {
    return weaponController.Get();
}

// The pointer comes from the gun held now. Ask again after SetActiveGun, which destroys that gun,
// and expect null while there is none.
ks::WeaponSettings* PlayerController::WeaponSettings() const {
    ks::WeaponController* gun = weaponController.Get();
    return gun ? &gun->WeaponSettings() : nullptr;
}

void PlayerController::Awake() {
    playerData.playerHealth = playerData.playerHealthMax;
    playerMovement.Reset(GetComponent<PlayerMovement>());
    playerCollider.Reset(GetComponent<CapsuleCollider>());
    if (const CapsuleCollider* capsule = playerCollider.Get()) {
        // The authored size is the base for every later change: RestoreCollider returns to it and
        // the crouch in EnterCover is computed from it.
        playerColliderDefaultHeight = capsule->height;
        playerColliderDefaultCenter = capsule->center;
    }
    rayPoint = trpRayPoint;
    if (Camera* main = Camera::Main(scene())) cameraTransform.Reset(&main->transform());
    if (const Transform* point = fpRayPoint.Get()) fpRayPointDefaultPos = point->LocalPosition();
    if (const Transform* pivot = cameraParent.Get()) defaultCameraParentRotation = pivot->LocalRotation();

    ActionManager::AimActive.Add(*this, &PlayerController::OnAimActive);
    ActionManager::MedkitUsed.Add(*this, &PlayerController::OnMedkitUsed);
    ActionManager::SetActiveGun.Add(*this, &PlayerController::SetActiveGun);
    ActionManager::PlayerReload.Add(*this, &PlayerController::OnPlayerReload);
    ActionManager::SetActiveOutfit.Add(*this, &PlayerController::SetActiveOutfit);
    ActionManager::SetWeaponsActive.Add(*this, &PlayerController::SetWeaponsActive);
    ActionManager::GetPlayerTransform.Add(*this, &PlayerController::OnGetPlayerTransform);
}

void PlayerController::Start() {
    SetState(PlayerState::ThirdPerson);
}

CoverWall* PlayerController::ActiveCover() const {
    const PlayerMovement* movement = playerMovement.Get();
    return movement ? movement->ActiveCover() : nullptr;
}

bool PlayerController::Moving() const {
    const PlayerMovement* movement = playerMovement.Get();
    return movement && movement->Moving();
}

// --- States ---

void PlayerController::SetState(PlayerState state) {
    // Undoes the crouch or lean of the state being left, before the new state sets its own.
    RestoreCollider();
    activeState = state;
    // Off until the Arrive method runs. Meanwhile the camera's glide turns it towards the target,
    // and FixedUpdate keeps its hands off.
    cameraFollow = false;
    CoverWall* cover = ActiveCover();
    switch (state) {
        case PlayerState::ThirdPerson:
            EnterThirdPerson(cover);
            break;
        case PlayerState::Cover:
            EnterCover(cover);
            break;
        case PlayerState::FirstPerson:
            EnterFirstPerson(cover);
            break;
    }
}

void PlayerController::EnterThirdPerson(CoverWall* cover) {
    ShowRigs(true, false);
    PlayTrp(cover ? MainAnimations::CoverWait : MainAnimations::Idle);
    const Ref<PlayerController> self(this);
    // A newer camera request drops this move together with its callback, so a late arrival cannot
    // overwrite the state that replaced this one.
    RaiseSetCamera(PlayerState::ThirdPerson, cameraParent.Get(), [self] {
        if (PlayerController* player = self.Get()) player->ArriveThirdPerson();
    });
}

void PlayerController::EnterCover(CoverWall* cover) {
    ShowRigs(true, false);
    // Without a cover (aiming switched off before the first arrival) there is no pose to take.
    if (cover) {
        switch (cover->CoverType()) {
            case CoverType::LeftCover:
            case CoverType::RightCover:
                PlayTrp(MainAnimations::CoverWait);
                break;
            case CoverType::ShortWall:
                PlayTrp(MainAnimations::LowerCoverIdle);
                // Crouched behind the low wall.
                if (CapsuleCollider* capsule = playerCollider.Get()) {
                    // Height and centre are halved together so that the feet stay put: height 1.8
                    // with centre y 0.9 becomes 0.9 with 0.45, and the bottom stays at 0. Taking
                    // the stored defaults keeps repeated entries from shrinking it further.
                    capsule->height = playerColliderDefaultHeight * 0.5f;
                    capsule->center = playerColliderDefaultCenter * 0.5f;
                }
                break;
            case CoverType::Uncovered:
                PlayTrp(MainAnimations::Aiming);
                break;
        }
    }
    const Ref<PlayerController> self(this);
    RaiseSetCamera(PlayerState::Cover, cameraParent.Get(), [self] {
        if (PlayerController* player = self.Get()) player->ArriveCover();
    });
}

void PlayerController::EnterFirstPerson(CoverWall* cover) {
    // Stays 0 for a ShortWall, an Uncovered cover or no cover at all, and then the rig is not
    // moved sideways.
    float lean = 0.f;
    if (cover) {
        switch (cover->CoverType()) {
            case CoverType::LeftCover:
                PlayTrp(MainAnimations::CoverShooting);
                lean = -kLeanDistance;
                break;
            case CoverType::RightCover:
                PlayTrp(MainAnimations::CoverShooting);
                lean = kLeanDistance;
                break;
            case CoverType::ShortWall:
                // Standing up to fire over the wall: the collider keeps its full size.
                PlayTrp(MainAnimations::LowerWallCoverShooting);
                break;
            case CoverType::Uncovered:
                PlayTrp(MainAnimations::Aiming);
                break;
        }
    }
    if (Transform* rig = firstPersonCharacter.Get(); rig && lean != 0.f) {
        // The hit volume leans out with the first-person rig.
        const Ref<Transform> rigRef(rig);
        const Ref<CapsuleCollider> capsuleRef = playerCollider;
        // Ends a lean still running from an earlier entry, so that two tweens never pull the rig's
        // x in different directions.
        Tween::Kill(*rig);
        // Each step copies the rig's local x into the capsule's centre, keeps its y and sets z to
        // 0. ArriveCover and ArriveThirdPerson bring both rig and capsule back to x = 0.
        Tween::LocalMoveX(*rig, lean, kLeanSeconds)
            .SetEase(Ease::Linear)
            .SetId(*rig)
            .OnUpdate([rigRef, capsuleRef] {
                const Transform* leaning = rigRef.Get();
                CapsuleCollider* capsule = capsuleRef.Get();
                if (leaning && capsule)
                    capsule->center = Vector3(leaning->LocalPosition().x, capsule->center.y, 0.f);
            });
    }
    const Ref<PlayerController> self(this);
    RaiseSetCamera(PlayerState::FirstPerson, firstPersonCharacter.Get(), [self] {
        if (PlayerController* player = self.Get()) player->ArriveFirstPerson();
    });
}

void PlayerController::RaiseSetCamera(PlayerState state, Transform* parent, CameraArrived arrived) {
    // targetPoint goes along as the look target, so the gliding camera turns to the same point the
    // aim loop moves.
    ActionManager::SetCamera.Raise(state, parent, arrived, targetPoint.Get(), ActiveCover());
}

void PlayerController::ArriveThirdPerson() {
    rayPoint = trpRayPoint;
    if (Transform* rig = firstPersonCharacter.Get()) {
        // Killed before x is reset; a lean still running would write its own x again on the next
        // step.
        Tween::Kill(*rig);
        const Vector3 p = rig->LocalPosition();
        rig->SetLocalPosition(Vector3(0.f, p.y, 0.f));
    }
    SetColliderCenterXZ(0.f, 0.f);
    cameraFollow = true;
    if (Transform* point = fpRayPoint.Get()) point->SetLocalPosition(fpRayPointDefaultPos);
    // Half a second after arrival, the turn that MouseHold gave the pivot eases back to the
    // rotation recorded in Awake.
    if (Transform* pivot = cameraParent.Get())
        Tween::LocalRotate(*pivot, defaultCameraParentRotation, 0.25f).SetDelay(0.5f).SetEase(Ease::Linear);
}

// Unlike ArriveThirdPerson, this leaves rayPoint and the pivot's rotation alone, so the aim goes
// on along the same ray when the player drops back into cover.
void PlayerController::ArriveCover() {
    if (Transform* rig = firstPersonCharacter.Get()) {
        Tween::Kill(*rig);
        const Vector3 p = rig->LocalPosition();
        rig->SetLocalPosition(Vector3(0.f, p.y, 0.f));
    }
    SetColliderCenterXZ(0.f, 0.f);
    cameraFollow = true;
}

void PlayerController::ArriveFirstPerson() {
    // The swap waits for the camera: until it has arrived the body is still seen from outside, and
    // hiding it earlier would leave an empty spot during the glide.
    ShowRigs(false, true);
    if (AnimationController* fp = fpAnimController.Get())
        fp->SetAnimation(MainAnimations::FirstPersonIdle, gunType, kTransition);
    if (Transform* point = fpRayPoint.Get()) {
        // Below cameraParent the ray point turns with the pivot that the mouse rotates. The world
        // pose is kept, so the move itself does not shift it.
        point->SetParent(cameraParent.Get(), true);
        // Aimed at the current target before it becomes rayPoint, so that targetPoint, recomputed
        // along the new ray, does not jump to another direction.
        LookAtTarget(point);
    }
    LookAtTarget(firstPersonCharacter.Get());
    rayPoint = fpRayPoint;
    cameraFollow = true;
}

void PlayerController::LookAtTarget(Transform* transform) const {
    const Transform* target = targetPoint.Get();
    if (transform && target) transform->LookAt(target->Position());
}

void PlayerController::PlayTrp(MainAnimations animation) const {
    if (AnimationController* trp = TrpAnimation()) trp->SetAnimation(animation, gunType, kTransition);
}

// Takes the rig's first child as the model, so the order of children matters. ShowRigs switches
// this child and not the rig, which stays free to lean and turn while the model is hidden.
GameObject* PlayerController::FirstPersonModel() const {
    const Transform* rig = firstPersonCharacter.Get();
    if (!rig || rig->ChildCount() == 0) return nullptr;
    return &rig->GetChild(0)->gameObject();
}

void PlayerController::ShowRigs(bool thirdPerson, bool firstPersonModel) const {
    if (const Transform* body = thirdPersonCharacter.Get()) body->gameObject().SetActive(thirdPerson);
    if (GameObject* model = FirstPersonModel()) model->SetActive(firstPersonModel);
}

void PlayerController::RestoreCollider() const {
    if (CapsuleCollider* capsule = playerCollider.Get()) {
        capsule->height = playerColliderDefaultHeight;
        capsule->center = playerColliderDefaultCenter;
    }
}

void PlayerController::SetColliderCenterXZ(float x, float z) const {
    // The y is kept because ArriveCover runs after EnterCover, which may have lowered it for a
    // crouch.
    if (CapsuleCollider* capsule = playerCollider.Get()) capsule->center = Vector3(x, capsule->center.y, z);
}

// --- Per frame and per step ---

void PlayerController::Update() {
    // Turning the view, the reload key and the crosshair ray work only while standing at a cover,
    // not before the first one or on the way to the next.
    if (!ActiveCover() || Moving()) return;
    SetCameraRotation();
    if (Input::GetKeyDown(Key::J)) ReloadTheGun(false);
    CrosshairRay();
}

void PlayerController::SetCameraRotation() {
    if (Input::GetMouseButtonDown(0))
        MouseDown();
    else if (Input::GetMouseButton(0))
        MouseHold();
    else if (Input::GetMouseButtonUp(0))
        MouseUp(kReleaseDelay);
}

void PlayerController::MouseHold() {
    const Vector2 p = Input::MousePosition();
    Transform* pivot = cameraParent.Get();
    if (pivot) {
        const float dt = Time::DeltaTime();
        // Yaw turns about the world's up axis, so a pivot that is pitched up or down does not
        // roll. At sensitivity 10 and a frame of 0.02 s, 50 pixels turn it 50 * 10 * 0.02 = 10
        // degrees.
        pivot->Rotate(Vector3(0.f, (p.x - mousePos.x) * sensitivity * dt, 0.f), Space::World);
        const Vector3 euler = pivot->EulerAngles();
        float pitch = euler.x - (p.y - mousePos.y) * sensitivity * dt;
        // Brings a reading such as 350 to -10 before the clamp; left at 350 it would be clamped to
        // 90 and throw the view to the other extreme.
        if (pitch > 180.f) pitch -= 360.f;
        pitch = Mathf::Clamp(pitch, -90.f, 90.f);
        pivot->SetEulerAngles(Vector3(pitch, euler.y, euler.z));

        const CoverWall* cover = ActiveCover();
        // These limits, with the pitch of 65 degrees either way, hold in the pivot's local space,
        // so they turn with its parent. They are tighter than the world pitch clamp above and
        // decide the final pose.
        const YawLimits yaw = YawLimitsFor(cover ? cover->CoverType() : CoverType::Uncovered);
        const Vector3 local = pivot->LocalEulerAngles();
        pivot->SetLocalEulerAngles(Vector3(ZelmMath::ClampAngle(local.x, -65.f, 65.f),
                                           ZelmMath::ClampAngle(local.y, yaw.min, yaw.max), local.z));
    }
    // Stored even without a pivot, so the next difference covers one frame's movement only.
    mousePos = p;
}

void PlayerController::FixedUpdate() {
    if (Moving()) return;
    const Transform* ray = rayPoint.Get();
    Transform* target = targetPoint.Get();
    // Placed first, because everything below turns towards this point in the same step.
    if (ray && target) target->SetPosition(ray->Position() + ray->Forward() * kTargetDistance);
    // The ray point of the other view is kept on the target, so an Arrive method can switch
    // rayPoint without moving the aim. In first person fpRayPoint also takes the camera's
    // position, so the ray starts where the player looks from.
    if (activeState == PlayerState::FirstPerson) {
        Transform* point = fpRayPoint.Get();
        if (const Transform* camera = cameraTransform.Get(); point && camera)
            point->SetPosition(camera->Position());
        LookAtTarget(trpRayPoint.Get());
    } else {
        LookAtTarget(fpRayPoint.Get());
    }
    LookAtTarget(firstPersonCharacter.Get());
    if (cameraFollow) LookAtTarget(cameraTransform.Get());
}

// --- Loadout and health ---

void PlayerController::SetActiveGun(ks::GunType type, ks::GunModelType model) {
    // Recorded before the registry check: without a registry the old gun stays in hand, but later
    // animations already use the new type.
    gunType = type;
    gunModelType = model;
    const PrefabManager* registry = ZelmManagers::Instance().PrefabManger();
    if (!registry) {
        Log::Error("PlayerController \"" + transform().Path() +
                   "\": no template registry to build the gun from");
        return;
    }
    // The gun held before goes: two guns in one hand would fire the old one.
    for (Ref<GameObject>* held : {&fpWeapon, &trpWeapon})
        if (GameObject* old = held->Get()) scene().Destroy(*old);
    // Cleared at once so that nothing reaches the old gun if building the new one fails; the
    // player then simply holds none.
    fpWeapon.Reset();
    trpWeapon.Reset();
    weaponController.Reset();
    firePoint.Reset();

    // The type picks the hand point on either rig: Pistol goes to PistolPoint, every other type to
    // RiflePoint.
    const auto mount = [type](const AnimationController& rig) {
        return type == ks::GunType::Pistol ? rig.PistolPoint() : rig.RiflePoint();
    };
    // Only the first-person gun supplies weaponController and firePoint; the copy on the
    // third-person rig is kept just as an object to show and hide.
    if (const AnimationController* fp = fpAnimController.Get()) {
        if (GameObject* gun = registry->GetGun(type, model, mount(*fp))) {
            fpWeapon.Reset(gun);
            weaponController.Reset(gun->GetComponent<ks::WeaponController>());
        }
    }
    if (const AnimationController* trp = trpAnimController.Get())
        if (GameObject* gun = registry->GetGun(type, model, mount(*trp))) trpWeapon.Reset(gun);
    if (ks::WeaponController* gun = weaponController.Get()) {
        firePoint = gun->firePoint;
        // Built under the hidden first-person model, the gun wakes only when the model is first shown.
        if (!gun->HasAwoken()) gun->weaponSettings.bulletCount = gun->weaponSettings.bulletLimit;
    }
}

void PlayerController::SetActiveOutfit(int level) {
    // The level is a zero-based index: with three outfits 0 to 2 are taken, while -1 and 3 only
    // log a warning.
    if (level < 0 || level >= static_cast<int>(outfits.size())) {
        Log::Warning("PlayerController \"" + transform().Path() + "\": no outfit " + std::to_string(level) +
                     " among its " + std::to_string(outfits.size()) + " outfits; the outfit stays as it is");
        return;
    }
    for (const Ref<GameObject>& outfit : outfits)
        if (GameObject* o = outfit.Get()) o->SetActive(false);
    if (GameObject* chosen = outfits[static_cast<size_t>(level)].Get()) chosen->SetActive(true);
}

// Acts on the guns held at this moment; one built later by SetActiveGun does not inherit the
// setting. CarController raises this event to hide the guns during its drive.
void PlayerController::SetWeaponsActive(bool active) {
    if (GameObject* gun = fpWeapon.Get()) gun->SetActive(active);
    if (GameObject* gun = trpWeapon.Get()) gun->SetActive(active);
}

// Subtracts the argument and does not assign it: SetHealth(30) at 100 leaves 70.
void PlayerController::SetHealth(float damage) {
    playerData.playerHealth -= damage;
}

// Bullet calls this on arrival, through IFireable, with the damage its shooter gave to Push.
void PlayerController::OnInteractBullet(Transform& /*bulletTransform*/, float damage) {
    playerData.playerHealth -= damage;
}

void PlayerController::AddKill() {
    ++playerData.killedEnemyCount;
}

void PlayerController::OnMedkitUsed() {
    playerData.playerHealth = playerData.playerHealthMax;
}

// CarController looks for a PlayerController on the transform returned here, so it has to be the
// one of this very object.
Transform* PlayerController::OnGetPlayerTransform() {
    return &transform();
}

}  // namespace ks
