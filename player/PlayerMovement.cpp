/*
 * Moves the player from cover to cover along a list supplied by the UpdatePlayerPath event. The
 * game start and each cleared wave lead to MoveTheTarget, which takes the next wall, switches the
 * controller to ThirdPerson and runs a path tween; its completion calls Arrive, which switches to
 * Cover and turns the player into place. coverIndex names the next wall, activeCover the one being
 * run to or occupied. Tweens tagged with this component are killed before a new run starts.
 */
#include "player/PlayerMovement.h"

#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "core/Run.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "levels/CoverWall.h"
#include "player/AnimationController.h"
#include "player/PlayerController.h"

namespace ks {

CoverWall* PlayerMovement::ActiveCover() const {
    return activeCover.Get();
}

void PlayerMovement::Awake() {
    playerController.Reset(GetComponent<PlayerController>());
    animationController.Reset(GetComponentInChildren<AnimationController>());
    ActionManager::WaveClear.Add(*this, &PlayerMovement::OnWaveClear);
    ActionManager::UpdatePlayerPath.Add(*this, &PlayerMovement::OnUpdatePlayerPath);
}

void PlayerMovement::Start() {
    GameManager& manager = GameManager::Instance();
    gameManager.Reset(&manager);
    manager.GameStart.Add(*this, &PlayerMovement::OnGameStart);
}

// A null startPoint leaves the player in place. The wall references are copied, so the caller's
// list need not outlive the call.
void PlayerMovement::OnUpdatePlayerPath(Transform* startPoint, const std::vector<Ref<CoverWall>>& covers) {
    Log::Info("Player Path Edited.");
    coverWalls.clear();
    if (startPoint) transform().SetPosition(startPoint->Position());
    coverWalls.insert(coverWalls.end(), covers.begin(), covers.end());
}

void PlayerMovement::OnGameStart() {
    MoveTheTarget();
}

// moving is set before the delay, so the player already counts as under way while waiting to
// leave. The reload passes false and therefore runs even with a full magazine.
void PlayerMovement::OnWaveClear(EnemyWave* /*enemyWave*/) {
    if (PlayerController* player = playerController.Get()) player->MouseUp(PlayerController::kReleaseDelay);
    moving = true;
    const Ref<PlayerMovement> self(this);
    Run::After(kLeaveDelay, [self] {
        PlayerMovement* movement = self.Get();
        if (!movement) return;
        movement->MoveTheTarget();
        if (PlayerController* player = movement->playerController.Get()) player->ReloadTheGun(false);
    });
}

// With no wall left, or one that no longer exists, this returns before touching the state, the
// running tweens or coverIndex.
void PlayerMovement::MoveTheTarget() {
    if (coverIndex >= static_cast<int>(coverWalls.size())) return;
    CoverWall* next = coverWalls[static_cast<size_t>(coverIndex)].Get();
    if (!next) return;
    Tween::Kill(*this);

    // Cleared before SetState so that anything asking for the active cover during the switch to
    // ThirdPerson gets null; the new wall is set only afterwards.
    activeCover.Reset();
    moving = true;
    PlayerController* player = playerController.Get();
    if (player) player->SetState(PlayerState::ThirdPerson);

    activeCover.Reset(next);
    next->GetPath(&transform(), path_);
    const std::vector<Vector3>& path = path_;
    ++coverIndex;

    Transform* body = thirdPersonCharacter.Get();
    if (onAttack && body && !path.empty()) {
        // Both signs end at the same facing and differ in the way round: from x = 4, a path ending
        // at x = 1 turns by 180, one ending at x = 7 by -180. onAttack is false until the first
        // arrival, so the opening run skips this.
        const float turn = path.back().x <= transform().Position().x ? 180.f : -180.f;
        Tween::Rotate(*body, Vector3(0.f, turn, 0.f), kTurnSeconds, RotateMode::Euler)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetId(*this);
    }

    const Ref<PlayerMovement> self(this);
    Tween::Path(transform(), path, kRunSpeed, PathType::CatmullRom, kSubdivisions)
        .SetSpeedBased()
        .SetLookAhead(kLookAhead)
        .SetEase(Ease::Linear)
        .SetId(*this)
        .OnStart([self] {
            PlayerMovement* movement = self.Get();
            if (!movement) return;
            const PlayerController* runner = movement->playerController.Get();
            if (AnimationController* animation = movement->animationController.Get())
                animation->SetAnimation(MainAnimations::Run, runner ? runner->GunType() : GunType::Pistol,
                                        0.f);
        })
        .OnUpdate([self] {
            PlayerMovement* movement = self.Get();
            if (!movement) return;
            // Upright, whatever the look-ahead turned.
            if (Transform* runningBody = movement->thirdPersonCharacter.Get())
                runningBody->SetLocalRotation(Quaternion::Identity());
            // Keeps the yaw the path gives the root and drops pitch and roll, so a sloping path
            // does not tilt the player.
            Transform& root = movement->transform();
            root.SetEulerAngles(Vector3(0.f, root.EulerAngles().y, 0.f));
        })
        .OnComplete([self] {
            if (PlayerMovement* movement = self.Get()) movement->Arrive();
        });
}

// If the wall has gone meanwhile, the type falls back to Uncovered and neither turn is made.
// moving is cleared after the state change, while the turns started here may still be playing.
void PlayerMovement::Arrive() {
    onAttack = true;
    CoverWall* cover = activeCover.Get();
    if (PlayerController* player = playerController.Get()) player->SetState(PlayerState::Cover);
    const CoverType type = cover ? cover->CoverType() : CoverType::Uncovered;
    Transform* body = thirdPersonCharacter.Get();
    // A negative x scale mirrors the body for a left cover; the other types restore the normal
    // scale, which undoes the mirroring of an earlier left cover.
    if (body) body->SetLocalScale(type == CoverType::LeftCover ? Vector3(-1.f, 1.f, 1.f) : Vector3::One());
    if (cover) {
        const Vector3 euler = transform().EulerAngles();
        Tween::Rotate(transform(), Vector3(euler.x, cover->transform().EulerAngles().y, euler.z),
                      kTurnSeconds)
            .SetEase(Ease::Linear);
    }
    if (body && type != CoverType::Uncovered)
        Tween::LocalRotate(*body, Vector3(0.f, 180.f, 0.f), kTurnSeconds).SetEase(Ease::Linear).SetId(*this);
    moving = false;
}

}  // namespace ks
