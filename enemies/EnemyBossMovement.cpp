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
    const std::vector<Vector3> path = wall->GetPath(&transform());
    moving = true;
    Move(path, std::move(callback));
}

void EnemyBossMovement::Move(std::span<const Vector3> path, std::function<void()> callback) {
    const Ref<EnemyBossMovement> self(this);
    EnemyMovementBase::Move(path, [self, callback = std::move(callback)] {
        if (callback) callback();
        if (EnemyBossMovement* movement = self.Get()) movement->moving = false;
    });
}

}  // namespace ks
