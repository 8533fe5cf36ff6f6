#pragma once
// EnemyBase: the component on the root object of every enemy.
// Design notes:
// - This is the part of the enemy that its wave talks to: the wave calls Initialize() once when it
//   starts, and an enemy that has died reports to the EnemyWave above it, which reads Died().
// - Initialize is virtual so that variants (the boss, the bomber) can extend the set-up; every call,
//   also from inside this class, goes to the override.
// - The full enemy (health, model, attack, hit reactions, death) builds on this class; `died` is set
//   once, at death, and never cleared within a scene.

#include "engine/scene/Component.h"

namespace ks {

class EnemyBase : public Component {
public:
    // Builds the enemy and sets it going; called once by its wave when the wave starts.
    virtual void Initialize() {}

    // True once the enemy has died.
    bool Died() const { return died; }

    // Whether the model's armour set is shown; read by the model's AnimationController when it is
    // created. False until enemies carry armour.
    bool ArmorActive() const { return false; }

    // The strike of the held hand weapon landed (the model's attack clip event), with its damage.
    virtual void OnAttacked(float /*damage*/) {}
    // A hit-reaction clip has ended (the model's clip event): back to the attack pose.
    virtual void BackToAttackFromHitReaction() {}

protected:
    bool died = false;
};

// The plain enemy: an EnemyBase with no behaviour of its own.
class Enemy : public EnemyBase {};

}  // namespace ks
