/*
 * Takes the front cover wall at Initialize and, from a delayed call, runs along that wall's path
 * with the shared Move.
 */
#include "enemies/EnemyMovement.h"

#include "levels/CoverWall.h"

namespace ks {

void EnemyMovement::Initialize(EnemyBase& enemyBase) {
    EnemyMovementBase::Initialize(enemyBase);
    // An empty list leaves the handle empty, and the delayed MainTargetMove then returns without a
    // run.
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
    wall->GetPath(&transform(), path_);
    Move(path_, nullptr);
}

}  // namespace ks
