#pragma once
// Internal to engine/physics: the exact contacts of a sphere or capsule (a segment swept by a radius)
// with a box, in the box's frame (box centred at the origin, axes along its edges).
// - A face contact gives the ends of the segment's part over that face: two points for a capsule lying
//   on it at once, where GJK finds one point per step and the manifold gathers the second later.
// - A separated pair reports its nearest points; an overlapping one its least separating direction, over
//   the box's face normals and the segment crossed with each box edge.

#include "engine/math/Vector3.h"

namespace ks::physics_detail {

struct BoxContact {
    Vector3 pointOnBox;  // on the box's surface
    Vector3 normal;      // unit, from the box towards the rounded shape
    float depth = 0.0f;  // signed distance between the surfaces along normal: negative when they overlap
};

struct BoxContacts {
    BoxContact points[2];
    int count = 0;
};

// The contacts of the segment a..b swept by `radius` with the box of `halfExtents`, each no further apart
// than `maxDistance`.
BoxContacts RoundedSegmentBoxContacts(const Vector3& a, const Vector3& b, float radius,
                                      const Vector3& halfExtents, float maxDistance);

}  // namespace ks::physics_detail
