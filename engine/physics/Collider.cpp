/*
 * Ties a collider's lifetime to its scene's physics world at two levels. Attachment and
 * destruction adjust the count the world reserves room by, while enabling and disabling add and
 * remove the actual record.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ks {

void Collider::Attached() {
    countedBy_ = &scene().Service<PhysicsWorld>();
    countedBy_->impl_->ExpectColliders(1);
}

Collider::~Collider() {
    if (countedBy_) countedBy_->impl_->ExpectColliders(-1);
}

void Collider::OnEnable() {
    scene().Service<PhysicsWorld>().impl_->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->impl_->RemoveCollider(*this);
}

// Skips the world unless an ignored pair was ever set. FindService may return null, unlike
// Service.
void Collider::OnDestroy() {
    if (!hasIgnoredPairs_) return;
    if (PhysicsWorld* world = scene().FindService<PhysicsWorld>()) world->impl_->ForgetCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (world_) {
        PhysicsWorld::Impl& impl = *world_->impl_;
        impl.ApplyStructure();
        const auto* record = impl.colliders.Get(slot_);
        const auto* body = record ? impl.bodies.Get(record->body) : nullptr;
        // Pending structure is applied first, because a newly enabled collider is queued and gets
        // its body only then.
        return body ? body->body : nullptr;
    }
    // Not in a world (disabled or inactive): the body it would join.
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && body->IsActiveAndEnabled())
            return body;
    // No enabled body up to the root means static.
    return nullptr;
}

Vector3 Collider::WorldCenter() const {
    return transform().TransformPoint(center);
}

}  // namespace ks
