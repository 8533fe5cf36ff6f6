#pragma once
// EnemyBoss: an enemy that survives several health steps, each of which counts as the end of a wave.
// Design notes:
// - healthValues are health thresholds in falling order; healthIndex counts the steps taken so far and
//   is what a wave reads: the boss is done for a wave once HealthIndex() exceeds that wave's index.
// - The hit handling that takes the steps extends this class; the waves only read HealthIndex().

#include <vector>

#include "enemies/EnemyBase.h"

namespace ks {

class EnemyBoss : public EnemyBase {
public:
    // Health thresholds in falling order; a step is taken when health drops to or below the next one.
    std::vector<float> healthValues;
    // Steps taken so far (authored, normally 0).
    int healthIndex = 0;

    // Steps taken so far: the index of the next threshold and of the cover the boss runs to.
    int HealthIndex() const { return healthIndex; }
};

}  // namespace ks
