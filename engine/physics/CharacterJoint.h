#pragma once
// CharacterJoint: the ball-and-socket joint of a ragdoll limb, with a twist and two swing limits.
// Design notes:
// - It ties the Rigidbody on its own object to `connectedBody`; without a connected body it holds the
//   anchor where it was in the world when the joint was made.
// - `anchor` is in this object's local space, `connectedAnchor` in the connected body's local space (both
//   scaled with their transforms). The bodies' relative pose when the joint is made is its rest pose.
// - Twist turns about `axis` between lowTwistLimit and highTwistLimit; swing 1 turns about `swingAxis`,
//   swing 2 about the axis at right angles to both, each within plus or minus its limit. A limit of 0
//   locks that axis, so a knee is a twist range with both swings at 0. Limits are in degrees; swing 1 is
//   held below 90 degrees.
// - A spring above 0 softens the limits of its axes; the connected bodies never collide with each other
//   unless enableCollision is set.
// - A joint whose object has no enabled Rigidbody, or whose connected body is disabled, does nothing.

#include "engine/math/Math.h"
#include "engine/physics/JointLimits.h"
#include "engine/scene/Component.h"

namespace ks {

class PhysicsWorld;
class Rigidbody;

class CharacterJoint final : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis = Vector3::Right();
    Vector3 connectedAnchor;
    Vector3 swingAxis = Vector3::Up();
    SoftJointLimitSpring twistLimitSpring;
    SoftJointLimit lowTwistLimit{-20.0f};
    SoftJointLimit highTwistLimit{70.0f};
    SoftJointLimitSpring swingLimitSpring;
    SoftJointLimit swing1Limit{40.0f};
    SoftJointLimit swing2Limit{40.0f};
    bool enableCollision = false;

    // True while the joint holds its bodies together in the simulation.
    bool IsConnected() const;

    // Joins the scene's physics world / leaves it, releasing the bodies.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;  // set while registered; the world outlives its scene's objects
    int slot_ = -1;
};

}  // namespace ks
