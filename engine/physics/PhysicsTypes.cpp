/*
 * Describes the physics components and their joint records to the type registry, pairing each
 * field's name with a member pointer. Only authored settings are listed; runtime state such as
 * world_ and slot_ stays out.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace ks {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    // The two limit records come first, as CharacterJoint below has fields of these types. A new
    // member there needs its own Field line here.
    registry.Record<SoftJointLimit>("SoftJointLimit")
        .Field("limit", &SoftJointLimit::limit)
        .Field("bounciness", &SoftJointLimit::bounciness)
        .Field("contactDistance", &SoftJointLimit::contactDistance);
    registry.Record<SoftJointLimitSpring>("SoftJointLimitSpring")
        .Field("spring", &SoftJointLimitSpring::spring)
        .Field("damper", &SoftJointLimitSpring::damper);

    // Abstract because Collider has pure virtual functions and can't be created itself; it carries
    // the fields its shapes share.
    registry.AbstractComponent<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center);
    // Base links each shape to Collider's isTrigger and center, so a shape lists just its own
    // dimensions. These are the same numbers the shape's AuthoredShape reports.
    registry.Component<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size);
    registry.Component<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("radius", &SphereCollider::radius);
    registry.Component<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height);

    registry.Component<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("sleepThreshold", &Rigidbody::sleepThreshold);

    // Both swing limits share one spring, while the low and high twist limits share another.
    registry.Component<CharacterJoint>("CharacterJoint")
        .Field("connectedBody", &CharacterJoint::connectedBody)
        .Field("anchor", &CharacterJoint::anchor)
        .Field("axis", &CharacterJoint::axis)
        .Field("connectedAnchor", &CharacterJoint::connectedAnchor)
        .Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("twistLimitSpring", &CharacterJoint::twistLimitSpring)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("swingLimitSpring", &CharacterJoint::swingLimitSpring)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit)
        .Field("enableCollision", &CharacterJoint::enableCollision);
}

}  // namespace ks
