#pragma once
// GameEndButton: the next button of the win panel and the retry button of the fail panel. A click goes
// to the game manager: Next stores the level number plus one and reloads, Retry reloads as it is; both
// empty the hub first (GameManager::RestartLevel).

#include "core/EnumController.h"
#include "engine/scene/Component.h"

namespace ks {

class GameEndButton final : public Component {
public:
    // Next = 0 (win panel), Retry = 1 (fail panel).
    using ButtonType = ks::ButtonType;

    ButtonType buttonType = ButtonType::Next;

    // Adds OnButtonClick as the click listener of the Button on this object.
    void Awake() override;
    // Retry: GameManager::RestartLevel; Next: GameManager::NextLevel.
    void OnButtonClick();
};

}  // namespace ks
