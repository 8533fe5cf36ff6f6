#pragma once
// Collider: the base of the box, sphere and capsule colliders.
// Design notes:
// - A collider takes part in physics while it is enabled and its object is active: it registers with its
//   scene's PhysicsWorld in OnEnable and leaves in OnDisable, so disabling or deactivating it removes it
//   from contacts and queries at once (and reports the trigger leaves that this causes).
// - It belongs to the nearest enabled Rigidbody on its own object or above it; with none it is static.
// - Sizes follow the transform's lossy scale. Serialized fields are plain members: the world notices
//   changed sizes, centre or trigger flag at the next step (or the first query of a frame, or SyncTransforms)
//   and rebuilds what they affect.
// - isTrigger: the collider reports overlaps (Component::OnTriggerEnter / OnTriggerExit) and never pushes.

#include "engine/math/Math.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/Component.h"

namespace ks {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center;  // in the object's local space

    // The rigid body this collider moves with (on its object or the nearest above), or nullptr when static.
    Rigidbody* attachedRigidbody() const;
    // World position of the collider's centre (the point a camera projects to find it on screen).
    Vector3 WorldCenter() const;
    // The shape's dimensions multiplied by `scale` (the transform's lossy scale); centre and rotation at
    // rest.
    virtual ShapeGeometry ScaledGeometry(const Vector3& scale) const = 0;
    // The shape's authored numbers (a box's size, a sphere's radius, a capsule's radius and height; unused
    // ones 0): while they are bitwise as they were, so is the scaled geometry at the same scale, and the
    // world need not work it out again to see that nothing was edited.
    virtual ShapeNumbers AuthoredShape() const = 0;

    // Joins the scene's physics world / leaves it (reporting trigger leaves) / forgets its ignored pairs.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Collider() override;

protected:
    // Counts itself in the scene's world, which readies its record then (see PhysicsWorld::Impl).
    void Attached() override;

private:
    friend class PhysicsWorld;
    // The world that counts this collider, from its attachment to its destruction.
    PhysicsWorld* countedBy_ = nullptr;
    // Set while registered. The world is a scene service, destroyed after every object of its scene.
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    bool hasIgnoredPairs_ = false;
};

}  // namespace ks
