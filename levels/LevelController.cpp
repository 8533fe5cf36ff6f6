/*
 * Gathers the level's enemies on waking, then waits for StartLevel to send the player's route out
 * through the hub.
 */
#include "levels/LevelController.h"

#include "core/ActionManager.h"
#include "enemies/EnemyBase.h"
#include "engine/scene/GameObject.h"
#include "levels/CoverWall.h"

namespace ks {

void LevelController::Awake() {
    enemyBaseList.clear();
    for (EnemyBase* enemy : GetComponentsInChildren<EnemyBase>()) enemyBaseList.emplace_back(enemy);
    ActionManager::StartLevel.Add(*this, &LevelController::OnStartLevel);
}

void LevelController::OnStartLevel() {
    // The camera is optional; without one the route is still handed over.
    if (Transform* camera = levelCamera.Get()) camera->gameObject().SetActive(false);
    ActionManager::UpdatePlayerPath.Raise(playerStartPoint.Get(), coverWalls);
}

}  // namespace ks
