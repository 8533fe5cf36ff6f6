#pragma once
// The raw-Bullet side of the physics benchmarks builds each character joint as the facade does: a
// generic 6-dof constraint at the two anchors, no linear freedom, twist and swing within the joint's limits.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/math/Mathf.h"
#include "engine/physics/CharacterJoint.h"

namespace ks::bench {

// `parentCenter` and `ownCenter`: each collider's centre in its bone's frame (the bodies sit at those
// centres, so the anchors are taken relative to them).
inline std::unique_ptr<btGeneric6DofSpring2Constraint> RawCharacterJoint(btRigidBody& parent,
                                                                         const btVector3& parentCenter,
                                                                         btRigidBody& own,
                                                                         const btVector3& ownCenter,
                                                                         const CharacterJoint& joint) {
    const auto bt = [](const Vector3& v) { return btVector3(v.x, v.y, v.z); };
    const btTransform inOwn(btMatrix3x3::getIdentity(), bt(joint.anchor) - ownCenter);
    const btMatrix3x3 relative =
        parent.getWorldTransform().getBasis().transpose() * own.getWorldTransform().getBasis();
    const btTransform inParent(relative, bt(joint.connectedAnchor) - parentCenter);
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(parent, own, inParent, inOwn, RO_XYZ);
    c->setLinearLowerLimit(btVector3(0.0f, 0.0f, 0.0f));
    c->setLinearUpperLimit(btVector3(0.0f, 0.0f, 0.0f));
    const float lowTwist = std::min(joint.lowTwistLimit.limit, joint.highTwistLimit.limit);
    const float highTwist = std::max(joint.lowTwistLimit.limit, joint.highTwistLimit.limit);
    const float swing1 = std::min(std::fabs(joint.swing1Limit.limit), 89.0f);
    const float swing2 = std::fabs(joint.swing2Limit.limit);
    c->setAngularLowerLimit(btVector3(lowTwist, -swing1, -swing2) * Mathf::Deg2Rad);
    c->setAngularUpperLimit(btVector3(highTwist, swing1, swing2) * Mathf::Deg2Rad);
    return c;
}

}  // namespace ks::bench
