#include "levels/WaveManager.h"

#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "core/Run.h"
#include "enemies/EnemyBoss.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "levels/EnemyWave.h"

namespace ks {

void WaveManager::Start() {
    GameManager& manager = GameManager::Instance();
    gameManager.Reset(&manager);
    manager.GameStart.Add(*this, &WaveManager::OnGameStart);
    ActionManager::WaveClear.Add(*this, &WaveManager::OnWaveClear);
}

void WaveManager::OnGameStart() {
    enemyWaves.clear();
    for (EnemyWave* wave : GetComponentsInChildren<EnemyWave>()) enemyWaves.emplace_back(wave);
    if (enemyWaves.empty()) {
        Log::Warning(
            "WaveManager \"" + transform().Path() +
            "\" has no active EnemyWave below it; the level is won one second after the fight starts");
        WinAfterDelay();
    } else if (EnemyWave* first = enemyWaves.front().Get()) {
        first->StartWave();
    }
    enemyBoss.Reset(GetComponentInChildren<EnemyBoss>());
}

void WaveManager::OnWaveClear(EnemyWave* enemyWave) {
    // Before the fight (or in a level without waves) this manager has no wave that could be cleared; a
    // report then belongs to another level's waves and must not win this one.
    if (enemyWaves.empty()) return;
    const int index = GetWaveIndex(enemyWave);
    if (index + 1 < static_cast<int>(enemyWaves.size())) {
        // A wave that has already started ignores this (a boss step reported again for an earlier wave).
        if (EnemyWave* next = enemyWaves[static_cast<size_t>(index + 1)].Get()) next->StartWave();
        return;
    }
    if (const EnemyBoss* boss = enemyBoss.Get(); boss && !boss->Died()) return;
    WinAfterDelay();
}

int WaveManager::GetWaveIndex(const EnemyWave* enemyWave) const {
    if (!enemyWave) return -1;
    for (size_t i = 0; i < enemyWaves.size(); ++i)
        if (enemyWaves[i].Get() == enemyWave) return static_cast<int>(i);
    return -1;
}

void WaveManager::WinAfterDelay() {
    ActionManager::AimActive.Raise(false);
    GameManager* manager = gameManager.Get();
    if (!manager) return;
    // The snapshot holds the GameWin handlers subscribed now, as the delayed raise is meant to.
    Run::After(1.f, manager->GameWin.Snapshot());
}

}  // namespace ks
