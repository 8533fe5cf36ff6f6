/*
 * Runs one wave from its start to its clearing: the enemies gathered at the start are the list
 * that each later death report is checked against, until none is left to fight.
 */
#include "levels/EnemyWave.h"

#include "core/ActionManager.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyBoss.h"
#include "engine/scene/GameObject.h"
#include "levels/WaveManager.h"

namespace ks {

void EnemyWave::StartWave() {
    if (waveStarted) return;
    WaveManager* manager = GetComponentInParent<WaveManager>();
    waveManager.Reset(manager);
    waveIndex = manager ? manager->GetWaveIndex(this) : -1;
    waveStarted = true;

    // The list is complete before the first Initialize, so a report made during set-up is judged
    // against the whole wave.
    enemies.clear();
    for (EnemyBase* enemy : GetComponentsInChildren<EnemyBase>()) enemies.emplace_back(enemy);
    // Indexed, because an enemy's set-up may report back into this wave (and so read the list).
    for (size_t i = 0; i < enemies.size(); ++i)
        if (EnemyBase* enemy = enemies[i].Get()) enemy->Initialize();
}

void EnemyWave::EnemyDied(EnemyBase* enemyBase) {
    const bool bossReport = enemyBase && enemyBase->GetComponent<EnemyBoss>() != nullptr;
    // A boss reporting to a cleared wave skips the check and goes straight to the raise.
    if (!(waveComplated && bossReport)) {
        if (!AllEnemiesDone()) return;
        waveComplated = true;
    }
    ActionManager::WaveClear.Raise(this);
}

bool EnemyWave::AllEnemiesDone() const {
    for (const Ref<EnemyBase>& ref : enemies) {
        const EnemyBase* enemy = ref.Get();
        if (!enemy) continue;
        const EnemyBoss* boss = enemy->GetComponent<EnemyBoss>();
        // Without a manager waveIndex is -1, so even a boss at HealthIndex 0 counts as done.
        const bool done = (boss && boss->HealthIndex() > waveIndex) || enemy->Died();
        if (!done) return false;
    }
    return true;
}

}  // namespace ks
