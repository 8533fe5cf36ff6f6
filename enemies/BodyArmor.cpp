/*
 * Links an armour piece to the rigidbody of its broken double and to the enemy above it, then
 * shares incoming hits between the two. Awake collects the parts, and Start's routine fills in
 * enemy; while that reference is empty, hits are dropped without costing the armour anything.
 */
#include "enemies/BodyArmor.h"

#include "enemies/EnemyBase.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "player/AnimationController.h"

namespace ks {

void BodyArmor::Awake() {
    if (Transform* broken = brokenArmor.Get()) {
        broken->gameObject().SetActive(false);
        armorBody.Reset(broken->gameObject().GetComponent<Rigidbody>());
        if (Rigidbody* body = armorBody.Get()) body->SetKinematic(true);
    }
    armorCollider.Reset(GetComponent<Collider>());
    if (Collider* own = armorCollider.Get())
        if (const AnimationController* model = GetComponentInParent<AnimationController>())
            for (Collider* other : model->GetComponentsInChildren<Collider>()) {
                Log::Info(other->Name());
                // The model's collider list can include this armour's own collider, which must not
                // be paired with itself.
                if (other != own) Physics::IgnoreCollision(*own, *other);
            }
    bodyPartType = BodyPartType::Hips;
    health = armorHealth;
}

void BodyArmor::Start() {
    StartRoutine(JoinEnemy());
}

Routine BodyArmor::JoinEnemy() {
    co_await WaitSeconds(kFindEnemyDelay);
    enemy.Reset(GetComponentInParent<EnemyBase>());
    if (EnemyBase* wearer = enemy.Get()) wearer->AddHealth(armorHealth);
}

void BodyArmor::OnInteractBullet(Transform& /*bulletTransform*/, float damage) {
    if (died) return;
    Log::Info("Armor Shooted!");
    EnemyBase* wearer = enemy.Get();
    if (!wearer || wearer->Died()) return;
    // The armour loses the plain damage, while the enemy's loss varies by up to 5. With 100 armour
    // health, two hits of 50 leave 0 and break it.
    health -= damage;
    bool enemyDied = false;
    wearer->Shooted(damage, MainAnimations::HipsHitReaction, enemyDied);
    // A killing hit may already have broken this piece through the enemy's OnDied; the died flag
    // then makes this call do nothing.
    if (enemyDied || health <= 0.f) Died();
}

void BodyArmor::Died() {
    if (died) return;
    died = true;
    if (Transform* broken = brokenArmor.Get()) {
        broken->gameObject().SetActive(true);
        broken->SetParent(nullptr);
    }
    gameObject().SetActive(false);
    if (Rigidbody* body = armorBody.Get()) {
        // A kinematic body ignores forces, so this has to come before the push.
        body->SetKinematic(false);
        const Transform& t = transform();
        body->AddForce(t.Forward() * kForwardPush - t.Up() * kDownPush, ForceMode::Impulse);
    }
}

}  // namespace ks
