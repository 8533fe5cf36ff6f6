#pragma once
// Registration of the physics components and records with the type registry (called once per program by
// RegisterEngineTypes; repeating it is harmless).

namespace ks {

class TypeRegistry;

// Registers Collider (abstract), BoxCollider, SphereCollider, CapsuleCollider, Rigidbody, CharacterJoint and
// the joint records SoftJointLimit and SoftJointLimitSpring.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace ks
