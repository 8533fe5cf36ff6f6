#include "enemies/BigBomb.h"

#include "core/Interfaces.h"
#include "core/SceneObjectExtension.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace ks {

void BigBomb::Awake() {
    constexpr size_t kCrowdRoom = 128;  // a few enemies' bones, armour and guns within the blast
    hits_.reserve(kCrowdRoom);
}

void BigBomb::Initialize() {
    Physics::SyncTransforms();
    const int count = Physics::OverlapSphereNonAlloc(transform().Position(), kRadius, hits_);
    // Objects are destroyed only at the end of the frame, so every collider of the list outlives the loop.
    for (int i = 0; i < count; ++i) {
        Collider* collider = hits_[static_cast<size_t>(i)];
        if (IFireable* fireable = collider->gameObject().GetComponent<IFireable>())
            fireable->OnInteractBullet(transform(), kDamage);
    }
    SceneObjectExtension::ReturnPool(gameObject(), PoolType::BigBomb, kReturnDelay);
}

}  // namespace ks
