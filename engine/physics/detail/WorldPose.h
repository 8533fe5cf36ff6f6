#pragma once
// Internal: world poses read from and written to transforms in one walk up the hierarchy, and the pose of
// a transform relative to one of its ancestors composed from local values only (bit-stable while nothing
// between them moves, which is what lets the world skip unchanged colliders). Skew from rotated
// non-uniform parents is ignored, as in Transform::LossyScale.

#include "engine/math/Math.h"
#include "engine/scene/Transform.h"

namespace ks::physics_detail {

struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();

    // A point of this frame's local space in the outer space.
    Vector3 TransformPoint(const Vector3& p) const { return position + rotation * Vector3::Scale(scale, p); }
};

// `inner`, a pose in t's own space, expressed in the space of t's parent.
inline WorldPose ComposeIn(const Transform& t, const WorldPose& inner) {
    const Vector3 s = t.LocalScale();
    return {t.LocalPosition() + t.LocalRotation() * Vector3::Scale(s, inner.position),
            t.LocalRotation() * inner.rotation, Vector3::Scale(s, inner.scale)};
}
// The transform's pose in world space.
WorldPose ReadWorldPose(const Transform& transform);
// The transform's pose in the local space of `ancestor` (which must be above it, or it itself).
WorldPose ReadPoseIn(const Transform& transform, const Transform& ancestor);
// Sets the transform's world position and rotation through its local values.
void WriteWorldPose(Transform& transform, const Vector3& position, const Quaternion& rotation);
// The same below a parent whose world pose is at hand (as ReadWorldPose gives it now).
void WriteWorldPoseBelow(Transform& transform, const WorldPose& parent, const Vector3& position,
                         const Quaternion& rotation);
// Number of parents above the transform.
int HierarchyDepth(const Transform& transform);

// Exact comparisons: a pose read twice from an unchanged hierarchy is bit-identical.
inline bool SameVector(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace ks::physics_detail
