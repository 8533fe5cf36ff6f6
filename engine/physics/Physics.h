#pragma once
// Physics: the static facade game code uses, over the PhysicsWorld of the active scene
// (ks::Engine::Current().ActiveScene()). With no engine, no scene or no physics in it, queries find nothing.

#include <limits>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Layers.h"

namespace ks {

class Collider;
class PhysicsWorld;

namespace Physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The active scene's physics world, or nullptr when it has none yet.
PhysicsWorld* ActiveWorld();

// Nearest collider hit from origin along direction (normalised here) within maxDistance, on the masked
// layers.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = Layers::kDefaultRaycastLayers);
// Same along a ray.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = Layers::kDefaultRaycastLayers);
// Nearest collider under a pointer ray (triggers included), for pointer presses and drags. A trigger
// around an object (a merge slot around its item) is nearer than the object and takes the press: content
// puts such triggers on the layer "Ignore Raycast", which the default mask leaves out.
std::optional<RaycastHit> Pick(const Ray& ray, int layerMask = Layers::kDefaultRaycastLayers);
// Every collider that reaches into the sphere, in a stable order (registration order).
std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                     int layerMask = Layers::kEverything);
// Same into a caller's list (replaced), without allocating once it has grown; returns the count.
int OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                          int layerMask = Layers::kEverything);
// Stops (or restores) contacts and trigger reports between two colliders of one scene.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);
// Makes queries see transforms moved since the last step.
void SyncTransforms();
// Gravity of the active scene's world (default 9.81 m/s² down).
Vector3 Gravity();
void SetGravity(const Vector3& gravity);

}  // namespace Physics
}  // namespace ks
