#pragma once
// ShapeGeometry: a collider's shape placed in the world, and the exact queries on it.
// Design notes:
// - Three kinds only (box, sphere, capsule along its local y), so ray casts and distances are solved in
//   closed form: exact points and normals, no collision margins, no iteration.
// - A shape is given by its centre, its rotation and its dimensions already multiplied by the scale.
// - A point strictly inside counts as contained; a point on the surface does not, so a ray starting on a
//   surface and pointing in hits it at distance 0.

#include <bit>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ks {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

struct ShapeGeometry {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;       // box
    float radius = 0.0f;       // sphere and capsule
    float halfSegment = 0.0f;  // capsule: half the distance between its two cap centres, along its local y
};

// A collider's authored shape numbers, compared bit for bit.
struct ShapeNumbers {
    float a = 0.0f, b = 0.0f, c = 0.0f;
};
// Word by word: the compiler left a 12-byte memcmp as a library call, 1.3% of a fight's time.
inline bool SameBits(const ShapeNumbers& x, const ShapeNumbers& y) {
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    return bits(x.a) == bits(y.a) && bits(x.b) == bits(y.b) && bits(x.c) == bits(y.c);
}

struct ShapeRayHit {
    float distance = 0.0f;
    Vector3 normal;
};

// True when p lies strictly inside the shape.
bool ShapeContains(const ShapeGeometry& shape, const Vector3& p);
// First entry of the ray (unit direction) into the shape within maxDistance; false when it misses.
bool RaycastShape(const ShapeGeometry& shape, const Vector3& origin, const Vector3& direction,
                  float maxDistance, ShapeRayHit& hit);
// Distance from p to the shape's surface; 0 when p is inside.
float DistanceToShape(const ShapeGeometry& shape, const Vector3& p);
// Volume of the shape (cubic metres), for mass distribution.
float ShapeVolume(const ShapeGeometry& shape);

}  // namespace ks
