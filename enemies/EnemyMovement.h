#pragma once
// EnemyMovement: the movement of every enemy but the boss: one second after its wave starts it runs to
// the first of its cover walls and fights from there.

#include "enemies/EnemyMovementBase.h"

namespace ks {

class EnemyMovement : public EnemyMovementBase {
public:
    // Seconds from the wave's start to the run.
    static constexpr float kStartDelay = 1.f;

    void Initialize(EnemyBase& enemyBase) override;
    // Runs to the active cover wall.
    void MainTargetMove();
};

}  // namespace ks
