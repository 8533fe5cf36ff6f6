/*
 * Folds local position, rotation and scale up the parent chain into one pose, and undoes that fold
 * to turn a wanted world pose into local values; scale is read but not written.
 */
#include "engine/physics/detail/WorldPose.h"

namespace ks::physics_detail {
namespace {

// On an axis with zero scale any finite local value lands on the same world point, so the
// undivided value is kept rather than an infinity or NaN.
float SafeDivide(float a, float b) {
    return b != 0.0f ? a / b : a;
}

}  // namespace

WorldPose ReadWorldPose(const Transform& transform) {
    WorldPose pose{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
    for (const Transform* t = transform.Parent(); t; t = t->Parent()) pose = ComposeIn(*t, pose);
    return pose;
}

WorldPose ReadPoseIn(const Transform& transform, const Transform& ancestor) {
    WorldPose pose;  // identity: the transform is the ancestor itself
    // Stops before the ancestor's own values enter; were it not above, the walk would run to the
    // root and give the world pose.
    for (const Transform* t = &transform; t && t != &ancestor; t = t->Parent()) pose = ComposeIn(*t, pose);
    return pose;
}

void WriteWorldPose(Transform& transform, const Vector3& position, const Quaternion& rotation) {
    const Transform* parent = transform.Parent();
    if (!parent) {
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        return;
    }
    WriteWorldPoseBelow(transform, ReadWorldPose(*parent), position, rotation);
}

void WriteWorldPoseBelow(Transform& transform, const WorldPose& p, const Vector3& position,
                         const Quaternion& rotation) {
    const Quaternion inverse = Quaternion::Inverse(p.rotation);
    // Undoes ComposeIn in reverse, rotation before scale: under an unrotated parent at x = 10 with
    // scale 2, world x = 16 gives 6, then local 3.
    const Vector3 local = inverse * (position - p.position);
    transform.SetLocalPosition(
        {SafeDivide(local.x, p.scale.x), SafeDivide(local.y, p.scale.y), SafeDivide(local.z, p.scale.z)});
    // Renormalised so that rounding does not build up over repeated writes.
    transform.SetLocalRotation((inverse * rotation).Normalized());
}

// A root has depth 0 and a child one more than its parent, so ascending depth puts parents first.
int HierarchyDepth(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.Parent(); t; t = t->Parent()) ++depth;
    return depth;
}

}  // namespace ks::physics_detail
