/*
 * Gives game code its handle on one simulated body: it registers the body with the scene's physics
 * world and turns force, velocity and sleep calls into Bullet calls. Each such call first asks the
 * world for the body's record through ReadyBody. Calls that change motion then pass the record
 * through Dynamic and do nothing when that yields null, while getters read the record directly and
 * so answer for kinematic bodies too. Without a world_, changes to motion are dropped and getters
 * return a neutral value.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ks {

using physics_detail::BodyRecord;
using physics_detail::ToBt;
using physics_detail::ToKs;

namespace {

// The body as a live, dynamic Bullet body, or nullptr when forces cannot act on it.
btRigidBody* Dynamic(BodyRecord* record) {
    // Tests the record's own kinematic flag, not the component's field, so callers fetch the
    // record through ReadyBody first.
    return record && !record->kinematic ? record->rigid.get() : nullptr;
}

}  // namespace

// Counting uses countedBy_ rather than world_, because it spans attachment to destruction while
// world_ is set only during registration.
void Rigidbody::Attached() {
    countedBy_ = &scene().Service<PhysicsWorld>();
    countedBy_->impl_->ExpectBodies(1);
}

// Undoes the count made in Attached; a component that was never attached has no world here and
// leaves the count alone.
Rigidbody::~Rigidbody() {
    if (countedBy_) countedBy_->impl_->ExpectBodies(-1);
}

void Rigidbody::OnEnable() {
    scene().Service<PhysicsWorld>().impl_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->impl_->RemoveBody(*this);
}

// The field must be written before ReadyBody runs, since that call brings the record in line with
// it. While unregistered, only the field changes.
void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (world_) world_->impl_->ReadyBody(*this);  // applies the switch now
}

// The transform takes the new pose first, so the world is told of the jump when the pose is
// already in place.
void Rigidbody::Teleport(const Vector3& position, const Quaternion& rotation) {
    transform().SetPositionAndRotation(position, rotation);
    if (world_) world_->impl_->Teleported(*this);
}

void Rigidbody::Teleport(const Vector3& position) {
    Teleport(position, transform().Rotation());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* rigid = world_ ? Dynamic(world_->impl_->ReadyBody(*this)) : nullptr;
    if (!rigid) return;
    // Bullet does not wake a sleeping body when a force is applied, and a sleeping body is not
    // moved, so without this the push would be lost.
    rigid->activate(true);
    const btVector3 f = ToBt(force);
    // Bullet stores the inverse mass, so the mass is recovered from it; an inverse mass of 0 gives
    // 0 here instead of a division by zero.
    const float m = rigid->getInvMass() > 0.0f ? 1.0f / rigid->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            rigid->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels the division Bullet does later: 3 m/s² on a 2 kg
            // body becomes 6 N, which accelerates it by 3 again.
            rigid->applyCentralForce(f * m);
            break;
        case ForceMode::Impulse:
            rigid->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rigid->setLinearVelocity(rigid->getLinearVelocity() + f);
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    btRigidBody* rigid = world_ ? Dynamic(world_->impl_->ReadyBody(*this)) : nullptr;
    if (!rigid) return;
    rigid->activate(true);
    // Bullet expects the point as an offset from the centre of mass in world axes, not as a world
    // position. A zero offset gives a push without any turn.
    const btVector3 arm = ToBt(position) - rigid->getCenterOfMassPosition();
    const float m = rigid->getInvMass() > 0.0f ? 1.0f / rigid->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            rigid->applyForce(ToBt(force), arm);
            break;
        case ForceMode::Acceleration:
            rigid->applyForce(ToBt(force) * m, arm);
            break;
        case ForceMode::Impulse:
            rigid->applyImpulse(ToBt(force), arm);
            break;
        case ForceMode::VelocityChange:
            // An impulse of mass times the wanted change moves the centre of mass by exactly that
            // velocity; the turn it adds still depends on the arm and the inertia.
            rigid->applyImpulse(ToBt(force) * m, arm);
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* rigid = world_ ? Dynamic(world_->impl_->ReadyBody(*this)) : nullptr;
    if (!rigid) return;
    rigid->activate(true);
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rigid->applyTorque(t);
            break;
        // Scaled by the inertia about the axis, so the turn rate changes by the same amount whatever the
        // body.
        case ForceMode::Acceleration:
            rigid->applyTorque(rigid->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rigid->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Added straight to the turn rate, so neither mass nor inertia plays a part.
            rigid->setAngularVelocity(rigid->getAngularVelocity() + t);
            break;
    }
}

Vector3 Rigidbody::Velocity() const {
    const BodyRecord* record = world_ ? world_->impl_->ReadyBody(*this) : nullptr;
    return record ? ToKs(record->rigid->getLinearVelocity()) : Vector3::Zero();
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (btRigidBody* rigid = world_ ? Dynamic(world_->impl_->ReadyBody(*this)) : nullptr) {
        rigid->setLinearVelocity(ToBt(velocity));
        rigid->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    const BodyRecord* record = world_ ? world_->impl_->ReadyBody(*this) : nullptr;
    return record ? ToKs(record->rigid->getAngularVelocity()) : Vector3::Zero();
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (btRigidBody* rigid = world_ ? Dynamic(world_->impl_->ReadyBody(*this)) : nullptr) {
        rigid->setAngularVelocity(ToBt(velocity));
        rigid->activate(true);
    }
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    const BodyRecord* record = world_ ? world_->impl_->ReadyBody(*this) : nullptr;
    // Without a record there is no computed centre of mass, so the object's own position stands
    // in.
    return record ? ToKs(record->rigid->getCenterOfMassPosition()) : transform().Position();
}

bool Rigidbody::IsSleeping() const {
    const BodyRecord* record = world_ ? world_->impl_->ReadyBody(*this) : nullptr;
    // Only full sleep counts: a body that Bullet merely considers ready to sleep still reads as
    // awake, and a kinematic one never reads as sleeping.
    return record && !record->kinematic && record->rigid->getActivationState() == ISLAND_SLEEPING;
}

// Activation also resets Bullet's rest timer, so a body that is still slow must stay so for the
// whole rest period again before it sleeps.
void Rigidbody::WakeUp() {
    if (btRigidBody* rigid = world_ ? Dynamic(world_->impl_->ReadyBody(*this)) : nullptr)
        rigid->activate(true);
}

}  // namespace ks
