#pragma once
// EnemyWave: one wave of a level's enemies (the EnemyBase components below it).
// Design notes:
// - Not started, then started (waveStarted), then cleared (waveComplated); it never goes back.
// - StartWave finds its manager above and its enemies below (active objects, hierarchy order) and calls
//   Initialize on each enemy once; a second start does nothing.
// - Each enemy reports its death through EnemyDied. The wave is cleared when every enemy is done: a boss
//   once its HealthIndex exceeds this wave's index, any other enemy once it has died. Clearing raises the
//   hub's WaveClear; every later report of a boss to a cleared wave raises it again (each further health
//   step, and the death), which is what lets a boss below the last wave finish the level.
// - Enemies are weak handles; an enemy destroyed outright can no longer report and counts as done.

#include <vector>

#include "engine/scene/Component.h"

namespace ks {

class EnemyBase;
class WaveManager;

class EnemyWave : public Component {
public:
    // The wave's position in its manager's enemyWaves, set when it starts.
    int waveIndex = 0;
    // Set when the wave starts; a second start does nothing.
    bool waveStarted = false;
    // Set when the wave is cleared.
    bool waveComplated = false;
    // The enemies below the wave, collected when it starts.
    std::vector<Ref<EnemyBase>> enemies;
    // The manager above the wave, found when it starts.
    Ref<WaveManager> waveManager;

    // Starts the wave: initialises each enemy below it, once.
    void StartWave();
    // An enemy below the wave died, or a boss below it passed a health threshold.
    void EnemyDied(EnemyBase* enemyBase);

private:
    // Whether every enemy of the wave is done.
    bool AllEnemiesDone() const;
};

}  // namespace ks
