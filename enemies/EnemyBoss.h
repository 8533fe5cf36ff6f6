#pragma once
// EnemyBoss: an enemy that survives several health steps, each of which counts as the end of a wave.
// Design notes:
// - healthValues are health thresholds in falling order; healthIndex counts the steps taken so far and
//   is what a wave reads: the boss is done for a wave once HealthIndex() exceeds that wave's index.
// - A hit that brings health to or below the next threshold (and does not kill) takes one step: the hit
//   reaction and the bar's tween are cancelled, the attack stops, the wave is told, and the boss runs to
//   its next cover wall. At most one step per hit, even when a hit passes two thresholds.
// - While it runs (its EnemyBossMovement's `moving`) hits cost it nothing and its poses stay as they are.

#include <vector>

#include "enemies/EnemyBase.h"

namespace ks {

class EnemyBossMovement;

class EnemyBoss : public EnemyBase {
public:
    // Health thresholds in falling order; a step is taken when health drops to or below the next one.
    std::vector<float> healthValues;
    // Steps taken so far (authored, normally 0).
    int healthIndex = 0;
    Ref<EnemyBossMovement> bossMovement;

    // Steps taken so far: the index of the next threshold and of the cover the boss runs to.
    int HealthIndex() const { return healthIndex; }
    // True while the boss runs to a cover wall after a step.
    bool Moving() const;

    void Initialize() override;
    void Shooted(float damage, MainAnimations hitReactionsAnim, bool& died) override;
    void SetAnimation(bool fire) override;
    void BackToAttackFromHitReaction() override;
};

}  // namespace ks
