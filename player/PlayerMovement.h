#pragma once
// PlayerMovement: runs the player from cover to cover along the level's authored paths.
// Design notes:
// - At creation it subscribes to the hub's UpdatePlayerPath (the level's start point and covers) and
//   WaveClear; before its first frame to the game manager's GameStart, which starts the first run.
// - A run is a Catmull-Rom path tween of the root through the next cover's points at 5 m/s, looking
//   2.5% of the path ahead and kept upright; it carries this component's id, so a new run kills the one
//   under way (without its arrival). On arrival the player takes the Cover state, the body is mirrored
//   behind a LeftCover and turns to the wall (not at an Uncovered cover).
// - A wave clear releases the aim, stops the player's input at once and starts the next run 1.5 s
//   later, with a reload. After the last cover nothing more runs and input stays off.
// - Covers are weak handles: a destroyed one is skipped as if the list ended there.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "levels/PathController.h"

namespace ks {

class AnimationController;
class CoverWall;
class EnemyWave;
class GameManager;
class PlayerController;

class PlayerMovement : public Component {
public:
    // Metres per second of a run, the look-ahead fraction and the curve's pieces per segment.
    static constexpr float kRunSpeed = 5.f;
    static constexpr float kLookAhead = 0.025f;
    static constexpr int kSubdivisions = 10;
    // Seconds of the body's half turn and of the turns on arrival.
    static constexpr float kTurnSeconds = 0.2f;
    // Seconds from a wave clear to the next run.
    static constexpr float kLeaveDelay = 1.5f;

    // Authored: the root of the third-person body.
    Ref<Transform> thirdPersonCharacter;

    CoverWall* ActiveCover() const;
    bool Moving() const { return moving; }
    int CoverIndex() const { return coverIndex; }
    size_t CoverCount() const { return coverWalls.size(); }

    void Awake() override;
    void Start() override;

    // Hub and game handlers.
    void OnUpdatePlayerPath(Transform* startPoint, const std::vector<Ref<CoverWall>>& covers);
    void OnGameStart();
    void OnWaveClear(EnemyWave* enemyWave);

    // Starts the run to the next cover.
    void MoveTheTarget();

private:
    void Arrive();

    Ref<CoverWall> activeCover;
    std::vector<Ref<CoverWall>> coverWalls;
    bool onAttack = false;
    Ref<GameManager> gameManager;
    Ref<PlayerController> playerController;
    Ref<AnimationController> animationController;
    int coverIndex = 0;
    bool moving = false;
    // The points of the current run, kept for the next one (room for a long run from the start).
    std::vector<Vector3> path_ = PathController::PathBuffer();
};

}  // namespace ks
