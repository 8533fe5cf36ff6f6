#pragma once
// BodyArmor: a piece of armour on an enemy model, shown only when the enemy's armorActive is set.
// Design notes:
// - It adds its own health to the enemy's (0.01 s after it starts, once the enemy's health is set) and
//   takes hits like a body part, always with the hips' hit reaction. A hit costs the armour its damage
//   as it comes and passes the same damage to the enemy: the protection is the extra health.
// - It breaks once, when its own health is used up or the enemy dies: the armour hides and its broken
//   piece (hidden and kinematic until then) is let loose with one push, forward and down.
// - Its collider ignores the model's own colliders, so the piece neither shoves nor is shoved by the body.

#include "core/EnumController.h"
#include "core/Interfaces.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace ks {

class EnemyBase;

class BodyArmor : public Component, public IFireable {
public:
    static constexpr float kDefaultHealth = 100.f;
    static constexpr float kForwardPush = 5.f;
    static constexpr float kDownPush = 7.5f;
    static constexpr float kFindEnemyDelay = 0.01f;

    float armorHealth = kDefaultHealth;
    Ref<EnemyBase> enemy;
    Ref<Transform> brokenArmor;
    BodyPartType bodyPartType = BodyPartType::Hips;
    Ref<Rigidbody> armorBody;
    Ref<Collider> armorCollider;
    float health = 0.f;

    bool IsBroken() const { return died; }

    void Awake() override;
    void Start() override;
    void OnInteractBullet(Transform& bulletTransform, float damage) override;
    // Breaks the armour; later calls do nothing.
    void Died();

private:
    Routine JoinEnemy();

    bool died = false;
};

}  // namespace ks
