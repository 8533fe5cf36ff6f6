/*
 * Runs an enemy from the building of its model to its death. Initialize builds the model and gun
 * and hands over to the movement; SetAttackState then starts a timed attack routine that loops
 * while canAttack is set. A hit passes through Shooted, which lowers health, stops that routine
 * and schedules its restart, or ends in OnDied. The health bar tween and the pending restart share
 * one tween id, so killing that id cancels both.
 */
#include "enemies/EnemyBase.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/ZelmMath.h"
#include "enemies/BigBomb.h"
#include "enemies/BodyArmor.h"
#include "enemies/EnemyMovementBase.h"
#include "enemies/GhostText.h"
#include "enemies/PlayerLink.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Random.h"
#include "engine/tween/Tween.h"
#include "levels/CoverWall.h"
#include "levels/EnemyWave.h"
#include "levels/ZelmManagers.h"
#include "player/AnimationController.h"
#include "player/Bullet.h"
#include "player/WeaponController.h"
#include "ragdoll/RagdollController.h"

namespace ks {
namespace {

constexpr float kPoseTransition = 0.15f;
constexpr float kQuickTransition = 0.075f;
constexpr float kOpeningWaitMin = 0.5f;
constexpr float kOpeningWaitMax = 3.f;
// Equal to kOpeningWaitMin, so the wait after a hit is also 0.5 to 3 s; only a larger value would
// raise the lower bound.
constexpr float kHitRestartDelay = 0.5f;
constexpr int kRifleBursts = 5;
constexpr int kShotgunPellets = 5;
constexpr float kLeanOut = 0.75f;
constexpr float kBetweenBursts = 0.2f;
constexpr float kBeforeRest = 0.25f;
constexpr float kRest = 2.f;
constexpr float kStrikeJitter = 1.f;
constexpr float kAimJitter = 0.2f;
constexpr float kShortWallDrop = 0.2f;
constexpr float kRayStart = 3.f;
constexpr float kHealthBarSeconds = 0.2f;

}  // namespace

CoverWall* EnemyBase::ActiveCover() const {
    return activeCover.Get();
}

void EnemyBase::SetActiveCover(CoverWall* cover) {
    activeCover.Reset(cover);
}

MainAnimations EnemyBase::CoverPose(CoverType coverType, bool fire) {
    switch (coverType) {
        case CoverType::LeftCover:
        case CoverType::RightCover:
            return fire ? MainAnimations::CoverShooting : MainAnimations::CoverWait;
        case CoverType::ShortWall:
            return fire ? MainAnimations::LowerWallCoverShooting : MainAnimations::LowerCoverIdle;
        case CoverType::Uncovered:
            break;
    }
    // Reached for Uncovered and for a value outside the switch, so a pose is returned in either
    // case.
    return fire ? MainAnimations::Shooting : MainAnimations::Aiming;
}

// Remap clamps, so extra health from armour does not show: 200 health over a full 100 still fills
// the bar to 1, and it starts to shrink only below 100. Health under zero gives 0.
float EnemyBase::HealthFill(float health, float fullHealth) {
    return ZelmMath::Remap(health, 0.f, fullHealth, 0.f, 1.f);
}

void EnemyBase::Initialize() {
    enemyMovement.Reset(GetComponent<EnemyMovementBase>());
    player.Reset(ActionManager::GetPlayerTransform.Call());
    health = defaultHealth;

    const ZelmManagers& managers = ZelmManagers::Instance();
    if (const PrefabManager* prefabs = managers.PrefabManger())
        model_.Reset(prefabs->GetEnemy(groupType, enemyType, &transform()));
    // Searched among the children, so the model must already be in place; BuildGun in turn needs
    // this controller for its mount points.
    animationController.Reset(GetComponentInChildren<AnimationController>());
    if (Transform* bar = healthBarImage.Get()) bar->gameObject().SetActive(false);
    if (enemyType != EnemySpawnType::SuicideBomber) BuildGun();
    if (Transform* bar = healthBarImage.Get())
        bar->SetLocalScale({HealthFill(health, defaultHealth), 1.f, 1.f});
    if (EnemyMovementBase* movement = enemyMovement.Get()) movement->Initialize(*this);
}

void EnemyBase::BuildGun() {
    const AnimationController* animation = animationController.Get();
    const PrefabManager* prefabs = ZelmManagers::Instance().PrefabManger();
    if (!animation || !prefabs) return;
    Transform* mount = gunType == GunType::Pistol       ? animation->PistolPoint()
                       : gunType == GunType::HandWeapon ? animation->KnifePoint()
                                                        : animation->RiflePoint();
    GameObject* gun = prefabs->GetGun(gunType, gunModelType, mount);
    if (!gun) return;
    weaponController.Reset(gun->GetComponent<WeaponController>());
    // A weapon without a muzzle leaves firePoint as it was; while that is empty, FireOneShot
    // returns before taking a bullet from the pool.
    if (const WeaponController* weapon = weaponController.Get())
        if (Transform* muzzle = weapon->FirePoint()) firePoint.Reset(muzzle);
}

void EnemyBase::SetAttackState(bool active) {
    canAttack = active;
    if (enemyType == EnemySpawnType::SuicideBomber) {
        // Set before the blast, because the bomb goes off at this enemy's own position and can hit
        // it. If that hit kills it, CountKill must already see the flag.
        detonated = true;
        if (GameObject* bomb =
                ActionManager::GetItemFromPool.Call(PoolType::BigBomb, transform().Position(), nullptr))
            if (BigBomb* blast = bomb->GetComponent<BigBomb>()) blast->Initialize();
        gameObject().SetActive(false);
        return;
    }
    StartAttackRoutine(0.f);
}

// firstDelay matters only to guns; a hand weapon restarts with CloseAttack's own random wait.
void EnemyBase::StartAttackRoutine(float firstDelay) {
    StopAttackRoutine();
    attackRoutine = StartRoutine(gunType == GunType::HandWeapon ? CloseAttack() : FireRoutine(firstDelay));
}

void EnemyBase::StopAttackRoutine() {
    attackRoutine.Stop();
    attackRoutine = {};
}

Routine EnemyBase::FireRoutine(float firstDelay) {
    PlayAnimation(MainAnimations::Aiming, kQuickTransition);
    co_await WaitSeconds(Random::Range(std::max(kOpeningWaitMin, firstDelay), kOpeningWaitMax));
    // Read once per cycle, so clearing canAttack alone lets the current bursts finish;
    // StopAttackRoutine is what interrupts them. A Riffle cycle at a left, right or short-wall
    // cover lasts 5 x (0.75 + 0.2) + 0.25 + 2 = 7 s, and 3.25 s without the lean-out.
    while (canAttack) {
        const int bursts = gunType == GunType::Riffle ? kRifleBursts : 1;
        for (int burst = 0; burst < bursts; ++burst) {
            const int pellets = gunType == GunType::Shotgun ? kShotgunPellets : 1;
            for (int pellet = 0; pellet < pellets; ++pellet) {
                SetAnimation(true);
                // Looked up again for each shot, since the cover is held weakly and may change or
                // vanish during the waits.
                const CoverWall* cover = activeCover.Get();
                if (cover && cover->CoverType() != CoverType::Uncovered) co_await WaitSeconds(kLeanOut);
                FireOneShot();
            }
            co_await WaitSeconds(kBetweenBursts);
        }
        co_await WaitSeconds(kBeforeRest);
        SetAnimation(false);
        co_await WaitSeconds(kRest);
    }
}

void EnemyBase::FireOneShot() {
    Transform* muzzle = firePoint.Get();
    const WeaponController* weapon = weaponController.Get();
    if (!muzzle || !weapon) return;
    GameObject* bulletObject =
        ActionManager::GetItemFromPool.Call(PoolType::PistolBullet, muzzle->Position(), nullptr);
    Bullet* bullet = bulletObject ? bulletObject->GetComponent<Bullet>() : nullptr;
    if (!bullet) return;

    const CoverWall* cover = activeCover.Get();
    const bool uncovered = !cover || cover->CoverType() == CoverType::Uncovered;
    // At cover the enemy stands turned away from the player, so it fires backwards.
    const Vector3 facing = uncovered ? transform().Forward() : -transform().Forward();
    Vector3 direction = facing;
    // The jitter is added to the direction directly: for an enemy facing along z, 0.2 on x turns
    // the shot by about 11 degrees.
    direction.x += Random::Range(-kAimJitter, kAimJitter);
    direction.y += Random::Range(-kAimJitter, kAimJitter);
    const PlayerLink::Stance stance = PlayerLink::StanceOf(player.Get());
    if (stance.state == PlayerState::Cover && stance.activeCover &&
        stance.activeCover->CoverType() == CoverType::ShortWall)
        direction.y -= kShortWallDrop;

    // The ray starts 3 m out the way the enemy fires, past its own body and the wall it leans out from;
    // started along the gun's own forward at cover it would begin behind the enemy and meet its body.
    const Vector3 origin = muzzle->Position() + facing * kRayStart;
    if (Physics::Raycast(origin, direction, rayHit)) {
        bullet->Push(BulletType::FromEnemy, rayHit.point, rayHit.transform, weapon->weaponSettings.damage);
        return;
    }
    // A miss clears the stored hit so that rayHit does not keep an earlier target. The bullet
    // still flies, straight along facing without the jitter, with no target and no damage.
    rayHit = {};
    bullet->Push(BulletType::FromEnemy, muzzle->Position() + facing * Bullet::kMissDistance, nullptr, 0.f);
}

Routine EnemyBase::CloseAttack() {
    PlayAnimation(MainAnimations::Idle, kQuickTransition);
    co_await WaitSeconds(Random::Range(kOpeningWaitMin, kOpeningWaitMax));
    const float fireRate = weaponController ? weaponController->weaponSettings.fireRate : 0.f;
    // Drawn once per routine, so the rhythm stays the same until a restart: a fireRate of 2 gives
    // a fixed interval between 1 and 3 s.
    const float interval = fireRate + Random::Range(-kStrikeJitter, kStrikeJitter);
    while (canAttack) {
        // The loop only plays the strike; the damage is dealt by OnAttacked when the clip event
        // arrives.
        PlayAnimation(MainAnimations::Shooting, kQuickTransition);
        co_await WaitSeconds(interval);
    }
}

void EnemyBase::OnAttacked(float damage) {
    if (Transform* target = player.Get())
        if (IFireable* fireable = target->gameObject().GetComponent<IFireable>())
            fireable->OnInteractBullet(transform(), damage);
}

float EnemyBase::TakeDamage(float damage) {
    // Must come before the new bar tween, which carries the same id and would otherwise be killed
    // too. It also cancels the restart left pending by the previous hit.
    Tween::Kill(TweenId(*this));
    // A hit of 50 takes between 45 and 55.
    const float taken = damage + Random::Range(-kDamageVariance, kDamageVariance);
    health -= taken;
    if (Transform* bar = healthBarImage.Get())
        Tween::Scale(*bar, Vector3(HealthFill(health, defaultHealth), 1.f, 1.f), kHealthBarSeconds)
            .SetEase(Ease::OutBack)
            .SetId(TweenId(*this));
    return taken;
}

void EnemyBase::Shooted(float damage, MainAnimations hitReactionsAnim, bool& diedOut) {
    if (Transform* bar = healthBarImage.Get(); bar && !bar->gameObject().ActiveSelf())
        bar->gameObject().SetActive(true);
    // Has to run before the restart sequence below is built, because its kill would remove that
    // sequence as well.
    const float taken = TakeDamage(damage);
    // Already false for a second hit within the pause; the attack is stopped by then and only the
    // restart is pushed back.
    if (canAttack) {
        canAttack = false;
        StopAttackRoutine();
    }
    if (health <= 0.f) {
        diedOut = OnDied();
        return;
    }
    ShowGhostText(taken);
    PlayAnimation(hitReactionsAnim, kQuickTransition);

    // The callback runs later, so it holds a weak reference and checks it instead of capturing
    // this.
    const Ref<EnemyBase> self(this);
    hitReactionSequence =
        Tween::Sequence().SetId(TweenId(*this)).SetDelay(kHitPause).SetLink(*this).AppendCallback([self] {
            EnemyBase* enemy = self.Get();
            if (!enemy || enemy->died) return;
            enemy->canAttack = true;
            enemy->StartAttackRoutine(kHitRestartDelay);
        });
    diedOut = false;
}

void EnemyBase::ShowGhostText(float damage) const {
    const Vector3 at = transform().Position() + Vector3::Up() * kGhostTextHeight;
    GameObject* text = ActionManager::GetItemFromPool.Call(PoolType::GhostText, at, nullptr);
    if (!text) return;
    if (GhostText* ghost = text->GetComponent<GhostText>())
        ghost->Initalize(damage, transform().Position() + transform().Forward() * kGhostTextAhead);
}

bool EnemyBase::OnDied() {
    // This id belongs to the object, not to the component as in TakeDamage, so it reaches a
    // different set of tweens.
    Tween::Kill(TweenId(gameObject()));
    if (WeaponController* weapon = weaponController.Get()) weapon->ParentDied();
    died = true;
    GameObject* model = model_.Get();
    if (model)
        for (BodyArmor* armor : model->GetComponentsInChildren<BodyArmor>())
            if (!armor->IsBroken()) armor->Died();
    // Detached before the root is switched off, so the body stays visible. From here on the model
    // is reached through the local pointer, as a search below this enemy would no longer find it.
    if (model) model->transform().SetParent(nullptr);
    ReportToWave();
    CountKill();
    if (model)
        if (RagdollController* ragdoll = model->GetComponent<RagdollController>())
            ragdoll->SetRagdollActive(true);
    gameObject().SetActive(false);
    return true;
}

// Looks upwards from this enemy, so it must still be parented under its wave when it dies.
void EnemyBase::ReportToWave() {
    if (EnemyWave* wave = GetComponentInParent<EnemyWave>()) wave->EnemyDied(this);
}

void EnemyBase::CountKill() {
    if (detonated || !PlayerLink::enemyKilled) return;
    if (Transform* target = player.Get()) PlayerLink::enemyKilled(*target);
}

void EnemyBase::BackToAttackFromHitReaction() {
    SetAnimation(false);
}

void EnemyBase::SetAnimation(bool fire) {
    const CoverWall* cover = activeCover.Get();
    // Without a cover the current pose stays; the Aiming and Shooting poses need a cover of type
    // Uncovered.
    if (!cover) return;
    PlayAnimation(CoverPose(cover->CoverType(), fire), kPoseTransition);
}

void EnemyBase::PlayAnimation(MainAnimations animation, float transition) const {
    if (AnimationController* controller = animationController.Get())
        controller->SetAnimation(animation, gunType, transition);
}

}  // namespace ks
