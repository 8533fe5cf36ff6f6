#pragma once
// EnemyBossMovement: the boss's movement: one run per health step, each to the cover wall of the step.
// Design notes:
// - One second after its wave starts the boss runs to coverWalls[HealthIndex()], and again after every
//   health step (EnemyBoss::Shooted calls MoveTheNext). `moving` is true from the start of a run until
//   its arrival callback has run; the boss cannot be hurt meanwhile.
// - A step with no cover wall left keeps the boss where it stands (with a warning), fighting
//   on, rather than leaving it unhurtable for good.

#include <functional>
#include <vector>

#include "enemies/EnemyMovementBase.h"

namespace ks {

class EnemyBoss;

class EnemyBossMovement : public EnemyMovementBase {
public:
    static constexpr float kStartDelay = 1.f;

    Ref<EnemyBoss> enemyBoss;
    bool moving = false;

    void Initialize(EnemyBase& enemyBase) override;
    void Move(std::span<const Vector3> path, std::function<void()> callback) override;
    // Runs to the cover wall of the boss's current health step.
    void MoveTheNext(std::function<void()> callback);

private:
    std::vector<Vector3> path_ =
        PathController::PathBuffer();  // the points of the run, kept for the next one
    std::function<void()> arrival_;    // the run's arrival callback, until it arrives
};

}  // namespace ks
