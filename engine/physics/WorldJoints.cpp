// Character joints as Bullet 6-dof spring constraints: linear axes locked, the three angular axes limited.
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "engine/log/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/GameObject.h"

namespace ks {

using physics_detail::BodyRecord;
using physics_detail::JointRecord;
using physics_detail::JointSettings;
using physics_detail::ToBt;

namespace {

// Swing 1 is the middle axis of the XYZ order, whose range must stay inside +-90 degrees.
constexpr float kMaxSwing1 = 89.0f;

JointSettings SettingsOf(const CharacterJoint& j) {
    JointSettings s;
    s.anchor = j.anchor;
    s.axis = j.axis;
    s.connectedAnchor = j.connectedAnchor;
    s.swingAxis = j.swingAxis;
    s.limits = {j.twistLimitSpring.spring,
                j.twistLimitSpring.damper,
                j.lowTwistLimit.limit,
                j.lowTwistLimit.bounciness,
                j.highTwistLimit.limit,
                j.highTwistLimit.bounciness,
                j.swingLimitSpring.spring,
                j.swingLimitSpring.damper,
                j.swing1Limit.limit,
                j.swing1Limit.bounciness,
                j.swing2Limit.limit,
                j.swing2Limit.bounciness,
                j.lowTwistLimit.contactDistance,
                j.highTwistLimit.contactDistance,
                j.swing1Limit.contactDistance,
                j.swing2Limit.contactDistance};
    s.enableCollision = j.enableCollision;
    return s;
}

// The joint's authored values (as SettingsOf reads them) in their own bytes; nullptr if the members do not
// lie as kJointSettingsBytes expects.
const unsigned char* SettingsBytes(const CharacterJoint& j) {
    static_assert(sizeof(Vector3) == 12 && alignof(Vector3) == 4 && sizeof(SoftJointLimit) == 12 &&
                  alignof(SoftJointLimit) == 4 && sizeof(SoftJointLimitSpring) == 8 &&
                  alignof(SoftJointLimitSpring) == 4);
    const auto* first = reinterpret_cast<const unsigned char*>(&j.anchor);
    const auto* last = reinterpret_cast<const unsigned char*>(&j.enableCollision);
    return static_cast<size_t>(last - first) == physics_detail::kJointSettingsBytes - 1 ? first : nullptr;
}

// The settings the joint was made with are the ones it has now: the same bytes, or failing that (a -0 for
// a 0) the same values.
bool SameSettings(const JointRecord& j, const CharacterJoint& joint) {
    const unsigned char* bytes = SettingsBytes(joint);
    if (bytes && __builtin_memcmp(bytes, j.appliedBytes.data(), physics_detail::kJointSettingsBytes) == 0)
        return true;
    return j.applied == SettingsOf(joint);
}

void Apply(JointRecord& j, const CharacterJoint& joint) {
    j.applied = SettingsOf(joint);
    if (const unsigned char* bytes = SettingsBytes(joint))
        __builtin_memcpy(j.appliedBytes.data(), bytes, physics_detail::kJointSettingsBytes);
}

// The joint's axes as the columns of a rotation: x = twist axis, y = swing 1 axis, z = swing 2 axis.
btMatrix3x3 JointBasis(const CharacterJoint& j) {
    Vector3 x = j.axis.Normalized();
    if (x == Vector3::Zero()) x = Vector3::Right();
    Vector3 y = (j.swingAxis - x * Vector3::Dot(j.swingAxis, x)).Normalized();
    if (y == Vector3::Zero()) y = Vector3::AnyPerpendicular(x);
    const Vector3 z = Vector3::Cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// Bullet's soft limit from a spring and damper: the usual mapping of stiffness k and damping c over a
// step h to error reduction h k / (h k + c) and constraint force mixing 1 / (h k + c).
void SoftenLimit(btGeneric6DofSpring2Constraint& c, int axis, const SoftJointLimitSpring& spring,
                 float step) {
    if (!(spring.spring > 0.0f)) return;
    const float hk = step * spring.spring;
    const float denominator = hk + std::max(spring.damper, 0.0f);
    c.setParam(BT_CONSTRAINT_STOP_ERP, hk / denominator, axis);
    c.setParam(BT_CONSTRAINT_STOP_CFM, 1.0f / denominator, axis);
}

}  // namespace

void PhysicsWorld::Impl::UpdateJoints() {
    // Bodies come and go only with jointsDirty; otherwise only edited settings or a changed connected body
    // (or a rebuilt body's new centre of mass) need a joint made again.
    const bool bodiesChanged = jointsDirty;
    jointsDirty = false;
    // In slot order, as a walk of every joint would meet them: joints are made in the same order. The
    // watched joints are kept in that order; queued ones join them.
    jointWork.assign(watchedJoints.begin(), watchedJoints.end());
    if (!jointQueue.empty()) {
        for (int slot : jointQueue) {
            JointRecord* j = joints.Get(slot);
            if (!j || !j->queued) continue;  // removed (its slot may hold another joint now)
            j->queued = false;
            jointWork.push_back(slot);
        }
        jointQueue.clear();
        std::sort(jointWork.begin(), jointWork.end());
        jointWork.erase(std::unique(jointWork.begin(), jointWork.end()), jointWork.end());
    }
    for (int slot : jointWork)
        if (JointRecord* j = joints.Get(slot)) CheckJoint(*j, bodiesChanged);
    jointWork.clear();
}

void PhysicsWorld::Impl::QueueJoint(int slot) {
    JointRecord* j = joints.Get(slot);
    if (!j || j->queued) return;
    j->queued = true;
    jointQueue.push_back(slot);
}

void PhysicsWorld::Impl::QueueJointsOf(const BodyRecord& b) {
    for (int slot : b.joints) QueueJoint(slot);
}

void PhysicsWorld::Impl::SetJointEnabled(JointRecord& j, bool enabled) {
    if (enabled == j.enabled) return;
    // Only enabled joints are in Bullet's world: the solver never walks the joints of animated ragdolls,
    // and taking one out costs a search of the enabled ones only.
    j.enabled = enabled;
    if (enabled) {
        world.addConstraint(j.constraint.get(), !j.applied.enableCollision);
        WakeJointed(j);  // a resting body held by a new or remade joint must answer it
    } else {
        world.removeConstraint(j.constraint.get());
    }
    UpdateWatched(j);
}

void PhysicsWorld::Impl::WakeJointed(JointRecord& j) {
    // Static and kinematic sides ignore it.
    j.constraint->getRigidBodyA().activate();
    j.constraint->getRigidBodyB().activate();
}

void PhysicsWorld::Impl::WakeJointedTo(const BodyRecord& b) {
    // Bullet wakes what a moving kinematic body touches, not what it holds by a joint.
    for (int slot : b.joints)
        if (JointRecord* j = joints.Get(slot); j && j->enabled) WakeJointed(*j);
}

void PhysicsWorld::Impl::SetJointWaiting(JointRecord& j, bool waiting) {
    if (waiting == j.waiting) return;
    j.waiting = waiting;
    UpdateWatched(j);
}

void PhysicsWorld::Impl::UpdateWatched(const JointRecord& j) {
    const bool watched = j.enabled || j.waiting;
    const auto at = std::lower_bound(watchedJoints.begin(), watchedJoints.end(), j.slot);
    const bool listed = at != watchedJoints.end() && *at == j.slot;
    if (watched && !listed)
        watchedJoints.insert(at, j.slot);
    else if (!watched && listed)
        watchedJoints.erase(at);
}

void PhysicsWorld::Impl::CheckJoint(JointRecord& j, bool bodiesChanged) {
    const CharacterJoint& joint = *j.joint;
    // A joint with a constraint was built to a connected body registered here (or none), which cannot die
    // before it leaves, and its leaving drops the constraint: while the handle is the one it was built
    // from, its target is the same and alive, without asking the handle's slot.
    const bool sameConnected =
        j.constraint ? joint.connectedBody == j.connectedHandle : joint.connectedBody.Get() == j.connected;
    if (!bodiesChanged && j.tried && sameConnected && SameSettings(j, joint)) {
        const BodyRecord* A = bodies.Get(j.bodyA);
        const BodyRecord* B = bodies.Get(j.bodyB);
        if (!j.constraint) return;
        if (A && A->inWorld && A->generation == j.generationA &&
            (!B || (B->inWorld && B->generation == j.generationB))) {
            // Between bodies that do not simulate, the joint has nothing to do: keep it out of the
            // solver.
            SetJointEnabled(j, !(A->kinematic && (!B || B->kinematic)));
            return;
        }
    }
    const Rigidbody* connected = joint.connectedBody.Get();
    const int a = bodyByObject.Find(&joint.gameObject());
    bool possible = a >= 0;
    int bSlot = -1;
    if (connected) {
        if (connected->world_ == &owner && connected->slot_ >= 0 && connected->slot_ != a)
            bSlot = connected->slot_;
        else
            possible = false;  // disabled, inactive, in another scene, or the body itself
    }
    const BodyRecord* A = bodies.Get(a);
    const BodyRecord* B = bodies.Get(bSlot);
    const bool waiting = (A && !A->inWorld) || (B && !B->inWorld);  // a body mid-rebuild: ask again next time
    if (waiting) possible = false;
    j.tried = !waiting;
    j.connected = connected;
    j.connectedHandle = joint.connectedBody;
    if (j.constraint && possible && j.bodyA == a && j.bodyB == bSlot && j.serialA == A->serial &&
        j.generationA == A->generation &&
        (!B || (j.serialB == B->serial && j.generationB == B->generation)) && SameSettings(j, joint)) {
        SetJointEnabled(j, !(A->kinematic && (!B || B->kinematic)));
        return;
    }
    DropJoint(j);
    Apply(j, joint);
    if (!possible) {
        if (a < 0 && !j.warned)
            Log::Warning("CharacterJoint on '" + joint.Name() + "' has no enabled Rigidbody");
        j.warned = j.warned || a < 0;
        return;
    }
    j.bodyA = a;
    j.bodyB = bSlot;
    BuildJoint(j);
    SetJointEnabled(j, !(A->kinematic && (!B || B->kinematic)));
}

namespace {
// The joint's constraint, built in the memory of its retired one when it has one (a rebuilt or respawned
// joint allocates nothing).
template <class... Args>
void Construct(physics_detail::JointRecord& j, Args&&... args) {
    if (!j.retired) {
        j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(std::forward<Args>(args)...);
        return;
    }
    btGeneric6DofSpring2Constraint* memory = j.retired.release();
    memory->~btGeneric6DofSpring2Constraint();
    j.constraint.reset(new (memory) btGeneric6DofSpring2Constraint(std::forward<Args>(args)...));
}
}  // namespace

void PhysicsWorld::Impl::BuildJoint(JointRecord& j) {
    const CharacterJoint& joint = *j.joint;
    BodyRecord& own = *bodies.Get(j.bodyA);
    BodyRecord* connected = bodies.Get(j.bodyB);
    const btMatrix3x3 basis = JointBasis(joint);
    const btTransform frameInOwn(basis, ToBt(Vector3::Scale(own.scale, joint.anchor) - own.centerOfMass));
    // Angles measure this body against the connected one (or the world), as a limb against its parent.
    if (connected) {
        const btMatrix3x3 relative = connected->rigid->getWorldTransform().getBasis().transpose() *
                                     own.rigid->getWorldTransform().getBasis() * basis;
        const btTransform frameInConnected(
            relative,
            ToBt(Vector3::Scale(connected->scale, joint.connectedAnchor) - connected->centerOfMass));
        Construct(j, *connected->rigid, *own.rigid, frameInConnected, frameInOwn, RO_XYZ);
    } else {
        Construct(j, *own.rigid, frameInOwn, RO_XYZ);
    }
    btGeneric6DofSpring2Constraint& c = *j.constraint;
    c.setLinearLowerLimit(btVector3(0.0f, 0.0f, 0.0f));
    c.setLinearUpperLimit(btVector3(0.0f, 0.0f, 0.0f));
    const float lowTwist = std::min(joint.lowTwistLimit.limit, joint.highTwistLimit.limit);
    const float highTwist = std::max(joint.lowTwistLimit.limit, joint.highTwistLimit.limit);
    const float swing1 = std::min(std::fabs(joint.swing1Limit.limit), kMaxSwing1);
    const float swing2 = std::min(std::fabs(joint.swing2Limit.limit), 180.0f);
    c.setAngularLowerLimit(btVector3(lowTwist, -swing1, -swing2) * Mathf::Deg2Rad);
    c.setAngularUpperLimit(btVector3(highTwist, swing1, swing2) * Mathf::Deg2Rad);
    // Twist bounces with the larger of its two limits' bounciness (Bullet has one per axis).
    c.setBounce(3, std::max(joint.lowTwistLimit.bounciness, joint.highTwistLimit.bounciness));
    c.setBounce(4, joint.swing1Limit.bounciness);
    c.setBounce(5, joint.swing2Limit.bounciness);
    SoftenLimit(c, 3, joint.twistLimitSpring, lastStep);
    SoftenLimit(c, 4, joint.swingLimitSpring, lastStep);
    SoftenLimit(c, 5, joint.swingLimitSpring, lastStep);
    j.serialA = own.serial;
    j.generationA = own.generation;
    j.serialB = connected ? connected->serial : 0;
    j.generationB = connected ? connected->generation : 0;
    Apply(j, joint);
    own.joints.push_back(j.slot);
    if (connected) connected->joints.push_back(j.slot);
    SetJointWaiting(j, false);
}

void PhysicsWorld::Impl::DropJoint(JointRecord& j) {
    if (j.constraint) {
        SetJointEnabled(j, false);  // out of Bullet's world
        j.retired = std::move(j.constraint);
        for (int slot : {j.bodyA, j.bodyB}) {
            if (BodyRecord* b = bodies.Get(slot)) {
                std::vector<int>& list = b->joints;
                list.erase(std::remove(list.begin(), list.end(), j.slot), list.end());
            }
        }
    }
    SetJointWaiting(j, true);
    j.bodyA = -1;
    j.bodyB = -1;
}

void PhysicsWorld::Impl::DropJointsOf(int bodySlot) {
    if (BodyRecord* b = bodies.Get(bodySlot)) {
        // The records and their constraints are asked for together, so their misses overlap.
        for (int slot : b->joints) __builtin_prefetch(joints.Get(slot));
        for (int slot : b->joints) __builtin_prefetch(joints.Get(slot)->constraint.get());
        while (!b->joints.empty()) DropJoint(*joints.Get(b->joints.back()));
    }
    jointsDirty = true;
}

}  // namespace ks
