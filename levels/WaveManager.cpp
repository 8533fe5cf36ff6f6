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
        // A boss below an earlier wave that dies after the last wave was cleared reports only to its own
        // wave; left there, nothing would ever end the level. Its death wins it, as a player expects.
        if (LastWaveCleared() && BossDown()) WinAfterDelay();
        return;
    }
    if (!BossDown()) return;
    WinAfterDelay();
}

bool WaveManager::LastWaveCleared() const {
    const EnemyWave* last = enemyWaves.empty() ? nullptr : enemyWaves.back().Get();
    return last && last->waveComplated;
}

bool WaveManager::BossDown() const {
    const EnemyBoss* boss = enemyBoss.Get();
    return !boss || boss->Died();
}

int WaveManager::GetWaveIndex(const EnemyWave* enemyWave) const {
    if (!enemyWave) return -1;
    for (size_t i = 0; i < enemyWaves.size(); ++i)
        if (enemyWaves[i].Get() == enemyWave) return static_cast<int>(i);
    return -1;
}

void WaveManager::WinAfterDelay() {
    // The level is won once, however many reports arrive afterwards.
    if (winStarted_) return;
    winStarted_ = true;
    ActionManager::AimActive.Raise(false);
    GameManager* manager = gameManager.Get();
    if (!manager) return;
    // The snapshot holds the GameWin handlers subscribed now, as the delayed raise is meant to.
    Run::After(1.f, manager->GameWin.Snapshot());
}

}  // namespace ks
