/*
 * Carries an enemy through its run, its arrival and its facing afterwards. Initialize stores the
 * handles that the rest depends on; Move starts a tween whose completion calls Arrive, and
 * FixedUpdate turns the root on its own, apart from the run. The tween callbacks hold only a weak
 * handle to the component and look it up again on each call, since the enemy can be destroyed
 * while the tween is alive.
 */
#include "enemies/EnemyMovementBase.h"

#include <array>

#include "core/ActionManager.h"
#include "enemies/EnemyBase.h"
#include "enemies/PlayerLink.h"
#include "engine/tween/Tween.h"
#include "levels/CoverWall.h"
#include "player/AnimationController.h"

namespace ks {
namespace {

constexpr float kQuickTransition = 0.075f;
constexpr int kPathResolution = 10;
constexpr float kLookAhead = 0.025f;
constexpr float kLeanYaw = 5.f;
constexpr float kTurnedAway = 180.f;

}  // namespace

void EnemyMovementBase::Initialize(EnemyBase& enemyBase) {
    enemy.Reset(&enemyBase);
    player.Reset(ActionManager::GetPlayerTransform.Call());
    animationController.Reset(enemyBase.GetComponentInChildren<AnimationController>());
    if (AnimationController* animation = animationController.Get())
        animation->SetAnimation(MainAnimations::Idle, enemyBase.GunType(), kQuickTransition);
}

float EnemyMovementBase::FacingOffset(CoverType enemyCover, bool playerHasCover, PlayerState playerState,
                                      CoverType playerCover) {
    // A player without a cover gives 0 even when the enemy itself stands at one.
    if (!playerHasCover) return 0.f;
    float lean = 0.f;
    if (playerState == PlayerState::FirstPerson) {
        if (playerCover == CoverType::LeftCover) lean = kLeanYaw;
        if (playerCover == CoverType::RightCover) lean = -kLeanYaw;
    }
    // With the player in first person at a left cover, an enemy at a low wall gets 5 + 180 = 185
    // and one in the open gets 5; a right cover gives 175 and -5.
    return enemyCover == CoverType::Uncovered ? lean : lean + kTurnedAway;
}

void EnemyMovementBase::FixedUpdate() {
    const CoverWall* wall = activeCoverWall.Get();
    const Transform* target = player.Get();
    const EnemyBase* owner = enemy.Get();
    if (!wall || !target || !owner || owner->Died()) return;
    Transform& root = transform();
    const Vector3 at = target->Position();
    // The target point takes the root's own height, so a player above or below does not tilt the
    // enemy.
    root.LookAt(Vector3(at.x, root.Position().y, at.z));
    const PlayerLink::Stance stance = PlayerLink::StanceOf(target);
    const CoverType playerCover = stance.activeCover ? stance.activeCover->CoverType() : CoverType::Uncovered;
    const float yaw =
        FacingOffset(wall->CoverType(), stance.activeCover != nullptr, stance.state, playerCover);
    // LookAt has just set the rotation afresh, so the offset does not add up from step to step.
    if (yaw != 0.f) root.Rotate(Vector3(0.f, yaw, 0.f), Space::Self);
}

void EnemyMovementBase::NeerTargetMove(Transform& newTarget) {
    const Vector3 from = transform().Position();
    const Vector3 to = newTarget.Position();
    const std::array<Vector3, 3> path{from, (from + to) * 0.5f, to};
    Move(path, nullptr);
}

void EnemyMovementBase::Move(std::span<const Vector3> path, std::function<void()> callback) {
    EnemyBase* owner = enemy.Get();
    // Subclasses set activeCoverWall before they call Move, so the enemy learns of the new cover
    // as the run begins, not when it ends.
    if (owner) owner->SetActiveCover(activeCoverWall.Get());
    const Ref<EnemyMovementBase> self(this);
    // The speed goes in where a duration would, and SetSpeedBased makes it units per second: 10
    // units at the default speed of 5 take 2 seconds.
    Tween::Path(transform(), path, movementSpeed, PathType::Linear, kPathResolution)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetLookAhead(kLookAhead)
        .SetId(TweenId(gameObject()))
        .OnStart([self] {
            EnemyMovementBase* movement = self.Get();
            const EnemyBase* runner = movement ? movement->enemy.Get() : nullptr;
            if (AnimationController* animation = movement ? movement->animationController.Get() : nullptr)
                animation->SetAnimation(MainAnimations::Run, runner ? runner->GunType() : GunType::Pistol,
                                        0.f);
        })
        .OnUpdate([self] {
            if (EnemyMovementBase* movement = self.Get()) {
                Transform& root = movement->transform();
                // Looking ahead along a sloping path pitches the root; keeping only the yaw takes
                // that out again.
                root.SetEulerAngles(Vector3(0.f, root.EulerAngles().y, 0.f));
            }
        })
        .OnComplete([self, callback = std::move(callback)] {
            if (EnemyMovementBase* movement = self.Get()) movement->Arrive(callback);
        });
}

void EnemyMovementBase::Arrive(const std::function<void()>& callback) {
    EnemyBase* owner = enemy.Get();
    // With the enemy gone the callback does not run either.
    if (!owner) return;
    const Ref<EnemyMovementBase> self(this);
    owner->SetAttackState(true);
    const CoverWall* wall = activeCoverWall.Get();
    const CoverType coverType = wall ? wall->CoverType() : CoverType::Uncovered;
    const MainAnimations pose = EnemyBase::CoverPose(coverType, false);
    if (coverType != CoverType::Uncovered)
        Tween::LocalRotate(transform(), Vector3(0.f, kTurnedAway, 0.f), kArrivalTurn)
            .SetEase(Ease::Linear)
            .SetId(TweenId(*this));
    // Runs after the attack has started and before the pose, and may destroy this component. For
    // that reason the test below asks self first and reads the enemy member only if the component
    // still exists.
    if (callback) callback();
    // The arrival may have ended the enemy (a bomber's blast); the pose is then nobody's.
    if (!self || !enemy) return;
    if (AnimationController* animation = animationController.Get())
        animation->SetAnimation(pose, owner->GunType(), kQuickTransition);
}

}  // namespace ks
