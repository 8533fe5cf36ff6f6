#include "levels/FinishController.h"

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"

namespace ks {

void FinishController::Start() {
    gameManager.Reset(&GameManager::Instance());
}

void FinishController::OnInteractGameEnd() {
    // Before its first frame the trigger has no game manager; the fight cannot be running for it then.
    GameManager* manager = gameManager.Get();
    if (!manager || !manager->executeGame) return;
    if (gameEndType == GameEndType::GameFail)
        manager->GameFail.Raise();
    else
        manager->GameWin.Raise();
    gameObject().SetActive(false);
}

}  // namespace ks
