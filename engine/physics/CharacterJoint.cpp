/*
 * Passes a joint's registration and connection test on to the scene's physics world, which keeps
 * its record under slot_.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/Scene.h"

namespace ks {

void CharacterJoint::OnEnable() {
    scene().Service<PhysicsWorld>().impl_->AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (world_) world_->impl_->RemoveJoint(*this);
}

// Applies pending body and joint changes before looking for the constraint, so this const query
// can do real work.
bool CharacterJoint::IsConnected() const {
    if (!world_) return false;
    PhysicsWorld::Impl& impl = *world_->impl_;
    impl.QueueJoint(slot_);  // edits to a joint between kinematic bodies are noticed here too
    impl.ApplyStructure();
    impl.UpdateJoints();
    const auto* record = impl.joints.Get(slot_);
    return record && record->constraint != nullptr;
}

}  // namespace ks
