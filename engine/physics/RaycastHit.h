#pragma once
// RaycastHit: what a ray cast hit. The pointers are valid for the call that filled it; keep a Ref to
// anything that must outlive it.

#include "engine/math/Vector3.h"

namespace ks {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;                   // world point where the ray entered the collider
    Vector3 normal;                  // the collider's surface normal there, unit length
    float distance = 0.0f;           // metres from the ray's origin
    Collider* collider = nullptr;    // the collider hit
    Transform* transform = nullptr;  // the transform of the collider hit (not of its rigid body)
    Rigidbody* rigidbody = nullptr;  // the collider's rigid body, or nullptr for a static collider
};

}  // namespace ks
