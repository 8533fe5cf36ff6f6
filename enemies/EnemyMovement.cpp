#include "enemies/EnemyMovement.h"

#include "levels/CoverWall.h"

namespace ks {

void EnemyMovement::Initialize(EnemyBase& enemyBase) {
    EnemyMovementBase::Initialize(enemyBase);
    activeCoverWall = coverWalls.empty() ? Ref<CoverWall>() : coverWalls.front();
    // On this component, so that it dies with the enemy.
    const Ref<EnemyMovement> self(this);
    Invoke(
        [self] {
            if (EnemyMovement* movement = self.Get()) movement->MainTargetMove();
        },
        kStartDelay);
}

void EnemyMovement::MainTargetMove() {
    const CoverWall* wall = activeCoverWall.Get();
    if (!wall) return;
    const std::vector<Vector3> path = wall->GetPath(&transform());
    Move(path, nullptr);
}

}  // namespace ks
