#pragma once
// FinishController: an end trigger that wins or fails the level when its operation is called.
// Design notes:
// - It acts only while the fight runs (the game manager's executeGame), and deactivates its own object
//   after acting, so it fires at most once.
// - Nothing in the game calls OnInteractGameEnd yet; a trigger volume touched by the player would.

#include "core/EnumController.h"
#include "core/Interfaces.h"
#include "engine/scene/Component.h"

namespace ks {

class GameManager;

class FinishController : public Component, public ICollisionGameEnd {
public:
    using GameEndType = ks::GameEndType;

    // Whether the trigger wins or fails the level.
    GameEndType gameEndType = GameEndType::GameWin;
    // The game manager of the scene, taken before the first frame.
    Ref<GameManager> gameManager;

    void Start() override;

    // Raises GameFail or GameWin, once, while the fight runs.
    void OnInteractGameEnd() override;
};

}  // namespace ks
