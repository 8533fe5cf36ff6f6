#include "enemies/EnemyBossMovement.h"

#include <string>

#include "core/Run.h"
#include "enemies/EnemyBoss.h"
#include "engine/log/Log.h"
#include "levels/CoverWall.h"

namespace ks {

void EnemyBossMovement::Initialize(EnemyBase& enemyBase) {
    EnemyMovementBase::Initialize(enemyBase);
    enemyBoss.Reset(dynamic_cast<EnemyBoss*>(&enemyBase));
    const Ref<EnemyBossMovement> self(this);
    Run::After(kStartDelay, [self] {
        EnemyBossMovement* movement = self.Get();
        if (movement && movement->IsActiveAndEnabled()) movement->MoveTheNext(nullptr);
    });
}

void EnemyBossMovement::MoveTheNext(std::function<void()> callback) {
    const EnemyBoss* boss = enemyBoss.Get();
    if (!boss) return;
    const int index = boss->HealthIndex();
    CoverWall* wall = index >= 0 && index < static_cast<int>(coverWalls.size())
                          ? coverWalls[static_cast<size_t>(index)].Get()
                          : nullptr;
    if (!wall) {
        Log::Warning("EnemyBossMovement on \"" + transform().Path() +
                     "\" has no cover wall for health step " + std::to_string(index) +
                     "; the boss fights on where it stands");
        if (EnemyBase* owner = enemy.Get()) owner->SetAttackState(true);
        if (callback) callback();
        return;
    }
    activeCoverWall.Reset(wall);
    wall->GetPath(&transform(), path_);
    moving = true;
    Move(path_, std::move(callback));
}

void EnemyBossMovement::Move(std::span<const Vector3> path, std::function<void()> callback) {
    // The boss runs one way at a time (it cannot be hurt into the next run while it moves), so its
    // arrival waits here and the run's own callback only holds a Ref, small enough to stay inline.
    arrival_ = std::move(callback);
    const Ref<EnemyBossMovement> self(this);
    EnemyMovementBase::Move(path, [self] {
        EnemyBossMovement* movement = self.Get();
        if (!movement) return;
        const std::function<void()> arrived = std::move(movement->arrival_);
        movement->arrival_ = nullptr;
        if (arrived) arrived();
        if (EnemyBossMovement* still = self.Get()) still->moving = false;
    });
}

}  // namespace ks
