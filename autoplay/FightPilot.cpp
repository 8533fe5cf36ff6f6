#include "autoplay/FightPilot.h"

#include <algorithm>

#include "core/Interfaces.h"
#include "enemies/EnemyBase.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "levels/CoverWall.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"
#include "player/WeaponSettings.h"

namespace ks::autoplay {
namespace {

// Where the look drag starts, and the part of the screen it stays in (clear of every button).
const Vector2 kAnchor(540.f, 1250.f);
constexpr float kLeft = 200.f, kRight = 880.f, kBottom = 900.f, kTop = 1600.f;

bool Inside(const Vector2& p) {
    return p.x >= kLeft && p.x <= kRight && p.y >= kBottom && p.y <= kTop;
}

}  // namespace

PlayerController* FightPilot::Player(const Scene& scene) {
    PlayerController* player = player_.Get();
    if (!player) {
        player = scene.FindFirstObjectOfType<PlayerController>();
        player_.Reset(player);
        movement_.Reset();
    }
    return player;
}

const PlayerMovement* FightPilot::Movement(const PlayerController& player) {
    if (!movement_.Get()) movement_.Reset(player.GetComponent<PlayerMovement>());
    return movement_.Get();
}

void FightPilot::Begin(const Scene& scene, LevelRow& row) {
    player_.Reset();
    movement_.Reset();
    fireButton_.Forget();
    medkitButton_.Forget();
    enemies_.clear();
    for (EnemyBase* enemy : scene.FindObjectsOfType<EnemyBase>(true))
        enemies_.push_back(Tracked{Ref<EnemyBase>(enemy), {}, false});
    candidates_.clear();
    candidates_.reserve(enemies_.size());
    lastBullets_ = -1;
    lastTap_ = lastShot_ = lastMedkit_ = reloadAt_ = -100;
    reloading_ = false;
    if (const PlayerController* player = Player(scene)) {
        row.lowestHealth = player->PlayerData().playerHealth;
        row.finalHealth = row.lowestHealth;
    }
}

void FightPilot::Watch(const Scene& scene, LevelRow& row) {
    PlayerController* player = Player(scene);
    if (!player) return;
    const float health = player->PlayerData().playerHealth;
    row.lowestHealth = std::min(row.lowestHealth, health);
    row.finalHealth = health;
    if (const WeaponSettings* gun = player->WeaponSettings()) {
        if (lastBullets_ >= 0 && gun->bulletCount < lastBullets_) {
            const int fired = lastBullets_ - gun->bulletCount;
            row.shots += fired;
            if (player->CrossOnEnemy()) row.hits += fired;
        }
        lastBullets_ = gun->bulletCount;
    }
    for (Tracked& t : enemies_) {
        const EnemyBase* enemy = t.enemy.Get();
        if (!t.died && enemy && enemy->Died()) {
            t.died = true;
            ++row.kills;
        }
    }
}

bool FightPilot::FindParts(Tracked& tracked) {
    if (const Collider* cached = tracked.parts[0].Get(); cached && cached->IsActiveAndEnabled()) return true;
    const EnemyBase* enemy = tracked.enemy.Get();
    if (!enemy) return false;
    // Before its wave starts an enemy has no body (the model its wave builds): nothing to look through
    // each frame until then. The search below runs once, when the body is there.
    if (!enemy->Model() || !enemy->GetComponentInChildren<Collider>()) return false;
    for (Ref<Collider>& part : tracked.parts) part.Reset();
    Collider* any = nullptr;
    for (Collider* collider : enemy->GetComponentsInChildren<Collider>()) {
        if (!collider->IsActiveAndEnabled() || !collider->GetComponent<IFireable>()) continue;
        if (!any) any = collider;
        for (size_t i = 0; i < kAimedParts.size(); ++i)
            if (!tracked.parts[i] && collider->gameObject().Name() == kAimedParts[i])
                tracked.parts[i].Reset(collider);
    }
    if (!tracked.parts[0]) tracked.parts[0].Reset(any);
    return tracked.parts[0].Get() != nullptr;
}

bool FightPilot::Look(size_t index, const Vector3& eye, Candidate& candidate) {
    const Tracked& t = enemies_[index];
    candidate.bound = -1.f;
    candidate.index = index;
    points_.Clear(24);  // a skeleton's chains from the parts to the root
    for (size_t i = 0; i < t.parts.size(); ++i) {
        const Collider* part = t.parts[i].Get();
        candidate.there[i] = part && part->Enabled();
        if (!candidate.there[i]) continue;
        candidate.centres[i] = points_.Point(part->transform(), part->center);
        const float d = (candidate.centres[i] - eye).Magnitude();
        candidate.distances[i] = d;
        if (candidate.bound < 0.f || d < candidate.bound) candidate.bound = d;
    }
    return candidate.bound >= 0.f;
}

bool FightPilot::Sight(const Tracked& tracked, const Candidate& candidate, const Vector3& eye, Vector3& point,
                       float& distance) {
    // The first part in sight (chest, head, hips), else the chest.
    const EnemyBase* enemy = tracked.enemy.Get();
    bool inSight = false;
    distance = 0.f;
    for (size_t i = 0; i < tracked.parts.size() && !inSight; ++i) {
        if (!candidate.there[i]) continue;
        const Vector3& centre = candidate.centres[i];
        const float d = candidate.distances[i];
        RaycastHit hit;
        const bool seen = d > 0.f && Physics::Raycast(eye, (centre - eye) / d, hit, d + 0.5f) &&
                          hit.transform && hit.transform->IsChildOf(enemy->transform());
        if (i == 0 || seen) {
            point = centre;
            distance = d;
            inSight = seen;
        }
    }
    return inSight;
}

bool FightPilot::ChooseTarget(const Vector3& eye, Vector3& aim) {
    // The living enemies with a body, nearest first by their nearest part: no enemy can be nearer than
    // that, so the look for one in sight stops at the first that cannot beat the best found.
    candidates_.clear();
    for (size_t i = 0; i < enemies_.size(); ++i) {
        Tracked& t = enemies_[i];
        const EnemyBase* enemy = t.enemy.Get();
        if (!enemy || enemy->Died() || !enemy->gameObject().ActiveInHierarchy()) continue;
        if (!FindParts(t)) continue;  // not on the street yet: its wave has not started
        Candidate candidate{};
        if (Look(i, eye, candidate)) candidates_.push_back(candidate);
    }
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.bound < b.bound || (a.bound == b.bound && a.index < b.index);
    });

    const EnemyBase* chosen = nullptr;
    size_t chosenIndex = 0;
    bool found = false, foundInSight = false;
    float nearest = 0.f;
    for (const Candidate& c : candidates_) {
        if (foundInSight && c.bound > nearest) break;
        Vector3 point;
        float distance = 0.f;
        const bool inSight = Sight(enemies_[c.index], c, eye, point, distance);
        if (distance <= 0.f) continue;
        // Ties go to the enemy listed first, as a walk of the list in order would choose.
        const bool nearer = distance < nearest || (distance == nearest && c.index < chosenIndex);
        const bool better = !found || (inSight && !foundInSight) || (inSight == foundInSight && nearer);
        if (!better) continue;
        found = true;
        foundInSight = inSight;
        nearest = distance;
        aim = point;
        chosen = enemies_[c.index].enemy.Get();
        chosenIndex = c.index;
    }
    targetInSight_ = foundInSight;
    // A new target, or one that has just come into sight, is fired at only after a reaction time.
    const bool same = chosen == target_.Get();
    if (!same || !foundInSight) seenSince_ = -1;
    if (foundInSight && seenSince_ < 0) seenSince_ = now_;
    target_.Reset(const_cast<EnemyBase*>(chosen));
    return found;
}

void FightPilot::Aim(const Camera& camera, const Vector3& aim, Finger& finger, bool& onTarget) {
    onTarget = false;
    const PlayerController* player = player_.Get();
    if (!player) return;
    const Vector3 screen = camera.WorldToScreenPoint(aim);
    const Vector2 centre(static_cast<float>(Screen::Width()) * 0.5f,
                         static_cast<float>(Screen::Height()) * 0.5f);
    Vector2 offset(screen.x - centre.x, screen.y - centre.y);
    if (screen.z <= camera.nearClipPlane) {
        // Behind: turn the short way round.
        const Vector3 local = camera.transform().InverseTransformPoint(aim);
        offset = Vector2(local.x >= 0.f ? 4000.f : -4000.f, 0.f);
    }
    onTarget = offset.Magnitude() < kOnTarget;
    if (!finger.Down()) {
        finger.Hold(kAnchor);
        return;
    }
    AimMath::View view;
    view.fieldOfView = camera.fieldOfView;
    view.screenHeight = static_cast<float>(Screen::Height());
    view.sensitivity = player->sensitivity;
    view.frameSeconds = Time::DeltaTime();
    const Vector2 step = AimMath::PointerStep(offset, view);
    const Vector2 next(finger.Position().x + step.x, finger.Position().y + step.y);
    if (Inside(next))
        finger.MoveTo(next);
    else
        finger.Replant(kAnchor);
}

void FightPilot::LetGo(Finger& finger) {
    if (finger.Down()) finger.Lift();
}

void FightPilot::Step(const Scene& scene, double now, Finger& finger, LevelRow& row) {
    now_ = now;
    PlayerController* player = Player(scene);
    if (!player) return;
    const PlayerData& data = player->PlayerData();

    if (data.playerHealth < kMedkitBelow * data.playerHealthMax && now - lastMedkit_ > kMedkitGap &&
        medkitButton_.Showing(scene)) {
        if (finger.Down()) {
            LetGo(finger);  // one finger: lift it first
            return;
        }
        if (const std::optional<Vector2> point = medkitButton_.Point(scene); point && finger.Click(*point)) {
            ++row.medkits;
            lastMedkit_ = now;
        }
        return;
    }

    const PlayerMovement* movement = Movement(*player);
    if (!movement || !movement->ActiveCover() || movement->Moving()) {
        LetGo(finger);
        return;
    }
    const WeaponSettings* gun = player->WeaponSettings();
    if (!gun) return;

    if (reloading_ && gun->bulletCount >= gun->bulletLimit) reloading_ = false;
    if (reloading_ && now - reloadAt_ < kReloadPatience) {
        LetGo(finger);
        return;  // after that, a tap on the fire button completes the reload
    }
    if (gun->bulletCount <= 0 && !reloading_) {
        LetGo(finger);
        finger.PressKey(Key::J);
        reloading_ = true;
        reloadAt_ = now;
        return;
    }

    const Camera* camera = Camera::Main(scene);
    const Vector3 eye = camera ? camera->transform().Position() : player->transform().Position();
    Vector3 aim;
    if (!ChooseTarget(eye, aim)) {
        LetGo(finger);
        return;
    }

    if (!player->AimActiveNow()) {
        if (finger.Down()) {
            LetGo(finger);
            return;
        }
        if (player->ActiveState() == PlayerState::Cover && now - lastTap_ > kTapGap &&
            fireButton_.Showing(scene))
            if (const std::optional<Vector2> point = fireButton_.Point(scene); point && finger.Click(*point))
                lastTap_ = now;
        return;
    }

    const bool wasDown = finger.Down();
    const bool automatic = gun->gunFireType != GunFireType::Single;
    const bool reacted = seenSince_ >= 0 && now - seenSince_ >= kReaction;
    if (automatic && (!targetInSight_ || (!wasDown && !reacted))) {
        // Holding an automatic gun is firing it: wait for the target to show (the aim holds 0.75 s after a
        // release, then the player goes back into cover and the fire button is tapped again).
        LetGo(finger);
        return;
    }
    bool onTarget = false;
    if (camera) Aim(*camera, aim, finger, onTarget);
    if (!wasDown) return;
    if (!automatic && reacted && onTarget && player->CrossOnEnemy() && now - lastShot_ >= kShotGap) {
        finger.Lift();  // the release is the shot
        lastShot_ = now;
    }
}

}  // namespace ks::autoplay
