/*
 * Turns authored collider sizes and a transform scale into shape geometry. Dim drops the sign, so
 * mirrored scales work, and keeps sizes above zero.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace ks {
namespace {
// Degenerate sizes are kept just above zero, so every shape stays a valid convex body.
constexpr float kMinDimension = 1e-4f;
float Dim(float v) {
    return std::max(std::fabs(v), kMinDimension);
}
}  // namespace

ShapeGeometry BoxCollider::ScaledGeometry(const Vector3& scale) const {
    ShapeGeometry g;
    g.kind = ShapeKind::Box;
    // The minimum applies before halving: a size of 0 gives a half extent of 0.00005.
    g.halfExtents = {Dim(size.x * scale.x) * 0.5f, Dim(size.y * scale.y) * 0.5f,
                     Dim(size.z * scale.z) * 0.5f};
    return g;
}

ShapeGeometry SphereCollider::ScaledGeometry(const Vector3& scale) const {
    ShapeGeometry g;
    g.kind = ShapeKind::Sphere;
    // A sphere can't stretch, so the largest axis wins: scale (1, -3, 2) triples the radius.
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    g.radius = Dim(radius * s);
    return g;
}

ShapeGeometry CapsuleCollider::ScaledGeometry(const Vector3& scale) const {
    ShapeGeometry g;
    g.kind = ShapeKind::Capsule;
    g.radius = Dim(radius * std::max(std::fabs(scale.x), std::fabs(scale.z)));
    // Radius 0.5 and height 2 at scale 1 leave 0.5; height 0.8 would give -0.1, clamped to 0.
    g.halfSegment = std::max(std::fabs(height * scale.y) * 0.5f - g.radius, 0.0f);
    return g;
}

}  // namespace ks
