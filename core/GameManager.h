#pragma once
// GameManager: the fight's state (executeGame), its three events and the level transitions.
// Design notes:
// - GameStart, GameWin and GameFail belong to the instance, so every scene starts with only the game
//   manager's own handlers (added in Awake, before any other component's Start adds its own). Hence
//   executeGame is already true when the other GameStart handlers run, and already false for the others
//   of GameWin and GameFail.
// - Every transition ends in RestartLevel: empty the hub, complete every running tween (their own
//   completions run, the steps inside sequences stay silent), and ask for the scene "Main". The load
//   happens at the start of the next frame, so code after the call still sees the old scene, with an
//   empty hub.

#include "core/GameEvent.h"
#include "core/MonoSingleton.h"

namespace ks {

class GameManager final : public MonoSingleton<GameManager> {
public:
    // Raised when the fight starts, when the level is won, when it is lost.
    GameEvent GameStart{"GameStart"};
    GameEvent GameWin{"GameWin"};
    GameEvent GameFail{"GameFail"};

    // True from the start of the fight until its end.
    bool executeGame = false;

    bool ExecuteGame() const { return executeGame; }
    void SetExecuteGame(bool value) { executeGame = value; }

    void Awake() override;

    // Stores the level number plus one (it stays at INT_MAX once there), then restarts.
    void NextLevel();
    // Stores the level number minus one (it stays at INT_MIN), then restarts (no caller in the game; kept
    // for debugging).
    void PreviousLevel();
    // Empties the hub, completes every running tween and reloads "Main".
    void RestartLevel();

private:
    void Init();
    void GameEndWin();
    void GameEndFail();
    void GameEnd();
};

}  // namespace ks
