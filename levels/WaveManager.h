#pragma once
// WaveManager: runs a level's waves of enemies and wins the level after the last one.
// Design notes:
// - Before its first frame it subscribes to the game manager's GameStart and to the hub's WaveClear.
// - When the fight starts it collects the active EnemyWaves below it (hierarchy order) and the first
//   EnemyBoss below it, and starts the first wave. A cleared wave starts the next one at once; after the
//   last, with no boss alive, it releases the player's aim and raises GameWin one second later (the
//   handlers GameWin has at that moment, through the manager registry's delayed call). A boss below an
//   earlier wave that dies after the last wave was cleared wins the level too; the win comes once.
// - A manager with no wave has no way to end the fight, so it warns and wins one second after the start.
// - Waves and boss are weak handles: a destroyed wave is skipped, a destroyed boss no longer holds the win.

#include <vector>

#include "engine/scene/Component.h"

namespace ks {

class EnemyBoss;
class EnemyWave;
class GameManager;

class WaveManager : public Component {
public:
    // The waves in hierarchy order, collected when the fight starts.
    std::vector<Ref<EnemyWave>> enemyWaves;
    // The game manager of the scene, taken before the first frame.
    Ref<GameManager> gameManager;
    // The first boss below the manager when the fight starts, or none.
    Ref<EnemyBoss> enemyBoss;

    void Start() override;

    // Handler of GameStart: collects the waves and the boss and starts the first wave.
    void OnGameStart();
    // Handler of WaveClear: starts the next wave, or ends the level after the last.
    void OnWaveClear(EnemyWave* enemyWave);
    // The position of enemyWave in enemyWaves, or -1 when it is not there.
    int GetWaveIndex(const EnemyWave* enemyWave) const;

private:
    // Releases the aim now and wins one second later; once per fight.
    void WinAfterDelay();
    bool LastWaveCleared() const;
    // No boss, or a dead (or destroyed) one.
    bool BossDown() const;

    bool winStarted_ = false;
};

}  // namespace ks
