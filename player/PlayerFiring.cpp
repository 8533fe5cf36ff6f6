// The combat half of PlayerController: aiming on and off, presses and releases, the automatic-fire
// routine, one shot with its ray, reloading and the crosshair ray.
#include "core/ActionManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Random.h"
#include "engine/tween/Tween.h"
#include "player/AnimationController.h"
#include "player/Bullet.h"
#include "player/PlayerController.h"
#include "player/WeaponController.h"

namespace ks {

namespace {
// Shotgun spread of a pellet's direction, and of a miss's far point, on the world x and y axes.
constexpr float kPelletSpread = 0.05f;
constexpr float kMissSpread = 5.f;
// How far ahead a miss aims.
constexpr float kMissDistance = 150.f;
constexpr int kShotgunPellets = 4;
// SemiAuto: a pause of 1 s after the 4th shot and after every 3 shots from then on.
constexpr float kBurstPause = 1.f;
constexpr int kBurst = 3;
// Seconds after the aim is released with an empty magazine before the reload starts.
constexpr float kEmptyReloadDelay = 0.2f;
}  // namespace

bool PlayerController::Automatic() const {
    const ks::WeaponSettings* settings = WeaponSettings();
    return settings &&
           (settings->gunFireType == GunFireType::SemiAuto || settings->gunFireType == GunFireType::Auto);
}

void PlayerController::AimActive(bool active) {
    aimActive = active;
    ActionManager::AimActive.Raise(active);
}

// Both delayed steps reach the player through a weak reference, because it may be destroyed during
// the wait. Letting go returns to cover at once and, with an empty magazine, reloads shortly
// after.
void PlayerController::OnAimActive(bool active) {
    const Ref<PlayerController> self(this);
    if (active) {
        Tween::Sequence().AppendInterval(kLeanDelay).AppendCallback([self] {
            PlayerController* player = self.Get();
            if (!player) return;
            Run::After(kLiveDelay, [self] {
                if (PlayerController* live = self.Get()) live->AimLive();
            });
            player->SetState(PlayerState::FirstPerson);
        });
        return;
    }
    SetState(PlayerState::Cover);
    if (const ks::WeaponSettings* settings = WeaponSettings(); settings && settings->bulletCount <= 0) {
        Run::After(kEmptyReloadDelay, [self] {
            if (PlayerController* player = self.Get()) player->ReloadTheGun(false);
        });
    }
}

// An automatic gun opens fire here without a further press; a Single gun waits for MouseUp.
void PlayerController::AimLive() {
    aimActive = true;
    if (Automatic()) StartFireRoutine();
}

void PlayerController::StartFireRoutine() {
    fireRoutine = StartRoutine(FireRoutine());
}

// Dropping the pending release keeps the aim when the player presses again within the release
// delay. The autoFiring test stops a press from starting a second routine beside the running one.
void PlayerController::MouseDown() {
    Tween::Kill(kAimId);
    mousePos = Input::MousePosition();
    if (aimActive && !autoFiring && Automatic()) StartFireRoutine();
}

// Ends automatic fire, schedules the aim release after delay seconds and, for a Single gun,
// shoots. The empty-magazine branch returns before the shot, so bulletCount is not taken below
// zero here.
void PlayerController::MouseUp(float delay) {
    if (autoFiring) {
        autoFiring = false;
        StopRoutine(fireRoutine);
    }
    if (!aimActive) {
        Tween::Kill(kAimId);
        return;
    }
    const Ref<PlayerController> self(this);
    Tween::Sequence().SetId(kAimId).AppendInterval(delay).AppendCallback([self] {
        if (PlayerController* player = self.Get()) player->AimActive(false);
    });
    ks::WeaponSettings* settings = WeaponSettings();
    if (!settings) return;
    if (settings->bulletCount <= 0) {
        // Released at once: the pending release would only switch aiming off a second time and start
        // the reload over.
        Tween::Kill(kAimId);
        AimActive(false);
        ReloadTheGun(false);
        return;
    }
    if (settings->gunFireType != GunFireType::Single) return;
    // A shell costs one round whatever its pellet count: a shotgun with 5 rounds calls Fired four
    // times and is left with 4.
    settings->bulletCount -= 1;
    const int shots = gunType == ks::GunType::Shotgun ? kShotgunPellets : 1;
    for (int i = 0; i < shots; ++i) Fired();
}

// Fires until autoFiring is cleared, the gun is gone or the magazine is empty. A true gunCooldown
// means ready to fire. It is rearmed by a separate Run call, so it still recovers when MouseUp
// stops the routine, and a quick new press does not beat the fire rate.
Routine PlayerController::FireRoutine() {
    int shots = 0;
    autoFiring = true;
    const ks::WeaponSettings* start = WeaponSettings();
    const float fireRate = start ? start->fireRate : 0.f;
    const Ref<PlayerController> self(this);
    const auto rearm = [self] {
        if (PlayerController* player = self.Get()) player->gunCooldown = true;
    };
    while (autoFiring) {
        // Fetched again on each pass, since the gun may have changed during the wait.
        ks::WeaponSettings* settings = WeaponSettings();
        if (!settings || settings->bulletCount <= 0) break;
        const bool semiAuto = settings->gunFireType == GunFireType::SemiAuto;
        if (gunCooldown) {
            Fired();
            settings->bulletCount -= 1;
            gunCooldown = false;
            RunHandle rearmCall = Run::After(fireRate, rearm);
            co_await WaitSeconds(fireRate);
            // shots is counted up after this test, so it is 3 at the fourth shot and 6 at the
            // seventh. The lower bound excludes 0, which would also divide evenly.
            if (semiAuto && shots >= kBurst && shots % kBurst == 0) {
                // A rearm still pending would make the gun ready in the middle of the pause; one
                // that has already run is undone by clearing gunCooldown again.
                Run::Stop(rearmCall);
                gunCooldown = false;
                Run::After(kBurstPause, rearm);
                co_await WaitSeconds(kBurstPause);
            }
            ++shots;
        } else {
            // Reached, for example, when a new routine starts while the last shot's cooldown is
            // still running.
            co_await WaitSeconds(semiAuto ? kBurstPause : fireRate);
        }
    }
    if (const ks::WeaponSettings* settings = WeaponSettings(); settings && settings->bulletCount <= 0) {
        MouseUp(0.f);
        ReloadTheGun(false);
    }
    autoFiring = false;
}

// Sends one bullet or pellet. The ray decides what is hit, and the pooled bullet is only told the
// result, so without a bullet the target point still moves and the animation still plays. Callers
// subtract the ammunition, which lets several pellets share one round.
void PlayerController::Fired() {
    Transform* ray = rayPoint.Get();
    const Transform* muzzle = firePoint.Get();
    if (!ray) return;
    Bullet* bullet = nullptr;
    if (GameObject* object = ActionManager::GetItemFromPool.Call(
            PoolType::PistolBullet, muzzle ? muzzle->Position() : ray->Position(), nullptr))
        bullet = object->GetComponent<Bullet>();

    const bool shotgun = gunType == ks::GunType::Shotgun;
    const Vector3 forward = ray->Forward();
    Vector3 direction = forward;
    if (shotgun) {
        // With the ray point facing along z, 0.05 puts a pellet at most 0.5 m off on each axis at
        // 10 m.
        direction.x += Random::Range(-kPelletSpread, kPelletSpread);
        direction.y += Random::Range(-kPelletSpread, kPelletSpread);
    }
    Transform* target = targetPoint.Get();
    const ks::WeaponSettings* settings = WeaponSettings();
    if (Physics::Raycast(ray->Position() + forward, direction, rayHit)) {
        if (target) target->SetPosition(rayHit.point);
        if (bullet)
            bullet->Push(BulletType::FromPlayer, rayHit.point, rayHit.transform,
                         settings ? settings->damage : 0.f);
    } else {
        // rayHit is a member, so the previous shot's hit would otherwise survive a miss.
        rayHit = {};
        Vector3 far = ray->Position() + forward * kMissDistance;
        if (shotgun) {
            far.x += Random::Range(-kMissSpread, kMissSpread);
            far.y += Random::Range(-kMissSpread, kMissSpread);
        }
        if (target) target->SetPosition(far);
        if (bullet) bullet->Push(BulletType::FromPlayer, far, nullptr, 0.f);
    }
    if (AnimationController* fp = fpAnimController.Get())
        fp->SetAnimation(MainAnimations::FirstPersonShooting, gunType, kTransition);
}

// The magazine is filled in the callback handed to Reload, so without a third-person animation
// controller nothing is refilled. The callback holds the gun equipped at the start, so a gun
// swapped in meanwhile is not filled by it.
void PlayerController::ReloadTheGun(bool checkTheAmmo) {
    ks::WeaponSettings* settings = WeaponSettings();
    if (!settings) return;
    if (checkTheAmmo && settings->bulletCount >= settings->bulletLimit) return;
    AnimationController* trp = trpAnimController.Get();
    if (!trp) return;
    const Ref<ks::WeaponController> gun = weaponController;
    trp->Reload(gunType, [gun] {
        if (ks::WeaponController* held = gun.Get())
            held->weaponSettings.bulletCount = held->weaponSettings.bulletLimit;
    });
}

// The full-magazine check comes first, so a needless reload does not cost the player the aim.
void PlayerController::OnPlayerReload() {
    const ks::WeaponSettings* settings = WeaponSettings();
    if (!settings || settings->bulletCount >= settings->bulletLimit) return;
    MouseUp(0.f);
    ReloadTheGun(false);
}

// Raises the event only when the answer changes, so a steady aim sends no repeats. A hit object
// counts if it has an IFireable.
void PlayerController::CrosshairRay() {
    const Transform* camera = cameraTransform.Get();
    if (!camera) return;
    RaycastHit hit;
    const Vector3 forward = camera->Forward();
    const bool onTarget = Physics::Raycast(camera->Position() + forward, forward, hit) && hit.collider &&
                          hit.collider->gameObject().GetComponent<IFireable>() != nullptr;
    if (onTarget == crossOnEnemy) return;
    crossOnEnemy = onTarget;
    ActionManager::CrossOnEnemy.Raise(onTarget);
}

}  // namespace ks
