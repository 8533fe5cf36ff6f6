/*
 * Sends a click on an end-of-level button to the game manager, with buttonType read at click time
 * to pick restart or next.
 */
#include "ui/GameEndButton.h"

#include "core/GameManager.h"
#include "ui/ButtonListener.h"

namespace ks {

void GameEndButton::Awake() {
    AddClickListener(*this, "GameEndButton", [this] { OnButtonClick(); });
}

void GameEndButton::OnButtonClick() {
    GameManager& manager = GameManager::Instance();
    if (buttonType == ButtonType::Retry) manager.RestartLevel();
    if (buttonType == ButtonType::Next) manager.NextLevel();
}

}  // namespace ks
