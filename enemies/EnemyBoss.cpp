/*
 * Wraps the base enemy's hit, pose and hit-recovery calls so that a run in progress shuts them
 * out, and turns a hit past a threshold into the next run.
 */
#include "enemies/EnemyBoss.h"

#include "enemies/EnemyBossMovement.h"
#include "engine/tween/Tween.h"

namespace ks {

bool EnemyBoss::Moving() const {
    const EnemyBossMovement* movement = bossMovement.Get();
    return movement && movement->moving;
}

void EnemyBoss::Initialize() {
    EnemyBase::Initialize();
    bossMovement.Reset(GetComponent<EnemyBossMovement>());
}

void EnemyBoss::Shooted(float damage, MainAnimations hitReactionsAnim, bool& diedOut) {
    if (Moving()) {
        diedOut = false;
        return;
    }
    EnemyBase::Shooted(damage, hitReactionsAnim, diedOut);
    if (diedOut) return;
    // With thresholds 60 and 30 and healthIndex 0, a hit that leaves 25 raises the index to 1
    // only; the second step waits for another hit after the run.
    if (healthIndex >= static_cast<int>(healthValues.size()) ||
        health > healthValues[static_cast<size_t>(healthIndex)])
        return;
    Tween::Kill(TweenId(*this));
    // Raised before the run starts, because MoveTheNext picks the cover wall by this index.
    ++healthIndex;
    canAttack = false;
    StopAttackRoutine();
    ReportToWave();
    if (EnemyBossMovement* movement = bossMovement.Get()) movement->MoveTheNext(nullptr);
}

void EnemyBoss::SetAnimation(bool fire) {
    if (Moving()) return;
    EnemyBase::SetAnimation(fire);
}

void EnemyBoss::BackToAttackFromHitReaction() {
    if (Moving()) return;
    EnemyBase::BackToAttackFromHitReaction();
}

}  // namespace ks
