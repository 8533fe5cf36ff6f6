#pragma once
// Bullet: the pooled object that carries a shot's damage from any shooter to what its ray hit.
// Design notes:
// - A shooter casts its own ray, takes a bullet from the pool at its muzzle and pushes it at the hit
//   point, naming the hit collider's transform and the damage. The bullet flies there as a straight,
//   linear tween at 1 / 0.015 m/s and, on arrival, hands the damage to the IFireable of the target's
//   object, if it still has one (the target is held weakly; a destroyed one just ends the flight).
// - A shot that hit nothing flies 50 m ahead in 0.75 s and deals nothing. 0.05 s after it starts it may
//   touch an ICollisionBullet (a target board) with its trigger, so that a board in its way stops it.
// - Own side is refused: an enemy's bullet at anything below an EnemyBase, the player's bullet at an
//   object that carries the PlayerController. A refused bullet never flies and goes straight back to
//   the pool.
// - Flights carry the bullet object's identity as tween id, so ReturnPool can kill them without their
//   completion. A bullet is returned once per hand-out: a second ReturnPool before the pool hands it out
//   again is ignored, since a late return would snatch the bullet back from its next shooter.
// - canInteract and the pending 0.05 s call are cleared whenever the bullet is returned or handed out
//   again, so a bullet taken from the pool a second time starts as a new one does, unable to interact.
//   A bullet already given back ignores a Push: it is on its way into the pool.
// - Flights move the transform, not the body; the kinematic body follows at each physics step, and its
//   small trigger sweeps the way flown since the last step, so a thin board is not stepped over.

#include "core/EnumController.h"
#include "core/Run.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ks {

class Bullet : public Component {
public:
    // Seconds per metre of flight.
    static constexpr float kSecondsPerMetre = 0.015f;
    // How far a shot that hit nothing flies.
    static constexpr float kMissDistance = 50.f;
    // Seconds into a miss before its trigger may touch a target board.
    static constexpr float kInteractDelay = 0.05f;

    // The pool the bullet goes back to.
    PoolType poolType = PoolType::PistolBullet;
    // The visible trail, shown only in flight.
    Ref<GameObject> particle;

    // The trigger may touch bullet-absorbing objects (set 0.05 s into a miss).
    bool CanInteract() const { return canInteract; }
    // True between a Push that flies and the end of its flight.
    bool InFlight() const { return inFlight_; }

    // Flies to targetPos; target is the collider's transform the shooter's ray hit (null for a miss) and
    // damage what it hands over on arrival.
    void Push(BulletType bulletType, Vector3 targetPos, Transform* target, float damage);
    // Ends the flight and gives the bullet back to its pool (at the next frame).
    void ReturnPool();

    // True when a bullet of this side must not be sent at this target.
    static bool IsOwnSide(BulletType bulletType, const Transform& target);

    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Arrive();
    void ShowParticle(bool shown) const;
    void ClearInteraction();

    bool canInteract = false;
    bool inFlight_ = false;
    bool returned_ = false;
    Ref<Transform> target_;
    float damage_ = 0.f;
    RunHandle interactCall_;
};

}  // namespace ks
