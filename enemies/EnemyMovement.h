#pragma once
// EnemyMovement: the movement of every enemy but the boss: one second after its wave starts it runs to
// the first of its cover walls and fights from there.

#include <functional>
#include <vector>

#include "enemies/EnemyMovementBase.h"

namespace ks {

class EnemyMovement : public EnemyMovementBase {
public:
    // Seconds from the wave's start to the run.
    static constexpr float kStartDelay = 1.f;

    void Initialize(EnemyBase& enemyBase) override;
    // Runs to the active cover wall.
    void MainTargetMove();

private:
    // The points of the run, kept for the next one; room for a cover wall's path from the start, so that
    // no run of the fight allocates.
    std::vector<Vector3> path_ = PathController::PathBuffer();
};

}  // namespace ks
