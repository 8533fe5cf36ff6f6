/*
 * Turns a press into the GameStart event, raised while the button's own object is still active.
 */
#include "ui/StartButton.h"

#include "core/GameManager.h"
#include "ui/ButtonListener.h"

namespace ks {

void StartButton::Awake() {
    AddClickListener(*this, "StartButton", [this] { OnButtonPressed(); });
}

void StartButton::OnButtonPressed() {
    GameManager::Instance().GameStart.Raise();
    gameObject().SetActive(false);
}

}  // namespace ks
