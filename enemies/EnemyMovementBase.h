#pragma once
// EnemyMovementBase: takes an enemy along the points of a cover wall to that wall, puts it into its cover
// pose there and starts its attack; from then on it keeps the enemy turned towards the player.
// Design notes:
// - The run is a path tween of the root (straight segments, speed-based, linear, looking ahead along the
//   path) whose id is the enemy's object, so that death stops it. Every update stands the root upright.
// - Arrival, in order: the enemy's attack starts (a bomber blows up), the pose is chosen by the wall's
//   kind (a tall or low wall also turns the root's local yaw to 180 over 0.2 s), the callback runs, the
//   pose is taken.
// - Every physics step, once a cover wall is set and while the enemy lives: a level turn to face the
//   player, plus 180 degrees at any cover but an open one, plus or minus 5 while the player leans out
//   of a left or right cover in first person.
// - The enemy, the model's animation and the player are weak handles taken at Initialize; the facing
//   does nothing while one of them is gone.

#include <functional>
#include <span>
#include <vector>

#include "core/EnumController.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "levels/CoverWall.h"

namespace ks {

class AnimationController;
class EnemyBase;

class EnemyMovementBase : public Component {
public:
    static constexpr float kDefaultSpeed = 5.f;
    // Seconds the arrival turn takes.
    static constexpr float kArrivalTurn = 0.2f;

    float movementSpeed = kDefaultSpeed;
    Ref<CoverWall> activeCoverWall;
    std::vector<Ref<CoverWall>> coverWalls;
    Ref<EnemyBase> enemy;
    Ref<AnimationController> animationController;
    // The player's root, from the hub's GetPlayerTransform.
    Ref<Transform> player;

    // Called once by the enemy's Initialize, after its model exists.
    virtual void Initialize(EnemyBase& enemyBase);
    void FixedUpdate() override;
    // Runs to newTarget over a three-point path (nothing in the game calls it).
    virtual void NeerTargetMove(Transform& newTarget);
    // Runs along path and performs the arrival; callback (may be empty) runs on arrival.
    virtual void Move(std::span<const Vector3> path, std::function<void()> callback);

    // The yaw, in degrees, added to the look at the player: 180 at cover, +-5 for the player's lean.
    static float FacingOffset(CoverType enemyCover, bool playerHasCover, PlayerState playerState,
                              CoverType playerCover);

protected:
    void Arrive(const std::function<void()>& callback);
};

}  // namespace ks
