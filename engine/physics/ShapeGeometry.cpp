/*
 * Answers containment, ray, distance and volume questions for a placed box, sphere or capsule with
 * direct formulas. Queries about a point or ray first move it into the shape's frame, where the
 * box is axis-aligned and the capsule runs along y, then branch on the kind. Only rotation and
 * translation are undone, so lengths measured there are world lengths, and just the normals need
 * rotating back. The functions keep no state between calls.
 */
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ks {
namespace {

// Compared with a direction component in RayBox but with a squared sideways length in RayCapsule,
// where it corresponds to a component of about 1e-6.
constexpr float kParallel = 1e-12f;

// p in the shape's own frame (centre at the origin, axes unrotated).
Vector3 ToLocal(const ShapeGeometry& s, const Vector3& p) {
    return Quaternion::Inverse(s.rotation) * (p - s.center);
}

// Closest point to p (local frame) on the capsule's inner segment.
Vector3 ClosestOnSegment(const ShapeGeometry& s, const Vector3& p) {
    // The half segment must not be negative, or the clamp bounds would be reversed. At 0 the
    // segment shrinks to a point and the capsule acts as a sphere.
    return {0.0f, std::clamp(p.y, -s.halfSegment, s.halfSegment), 0.0f};
}

// Entry of a ray into a sphere it starts outside of; false when it misses or the sphere is behind.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    // Solves t² + 2bt + cc = 0, which needs d to be unit length. From (0,0,-3) along +z at a unit
    // sphere on the origin, b = -3, cc = 8 and disc = 1, so t = 2. From inside, cc is negative and
    // the smaller root falls below 0, which reports no hit. Callers may read t only after a true
    // result.
    const Vector3 oc = o - c;
    const float b = Vector3::Dot(oc, d);
    const float cc = oc.SqrMagnitude() - r * r;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

// Cuts the ray with the pair of planes on each axis and keeps the overlap of the three intervals:
// the latest entry is tNear, the earliest exit tFar. For half extents of 1, a ray from (-3,0,0)
// along +x enters the x pair at 2 and leaves at 4, giving distance 2 and normal -x.
bool RayBox(const ShapeGeometry& s, const Vector3& o, const Vector3& d, float maxDistance, ShapeRayHit& hit) {
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    Vector3 normal;
    for (int i = 0; i < 3; ++i) {
        const float h = s.halfExtents[i];
        // A ray running along these planes never crosses them, so it either stays between them or
        // misses; skipping the axis also avoids dividing by almost zero.
        if (std::fabs(d[i]) < kParallel) {
            if (std::fabs(o[i]) > h) return false;
            continue;
        }
        float t1 = (-h - o[i]) / d[i];
        float t2 = (h - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The face entered last is the one hit, and its normal opposes the ray. On an exact tie at
        // an edge the earlier axis keeps its normal.
        if (t1 > tNear) {
            tNear = t1;
            normal = Vector3::Zero();
            normal[i] = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar || tFar < 0.0f) return false;
    }
    // A negative entry means the origin is already inside the box, which counts as no hit.
    if (tNear < 0.0f || tNear > maxDistance) return false;
    hit.distance = tNear;
    hit.normal = s.rotation * normal;
    return true;
}

bool RayCapsule(const ShapeGeometry& s, const Vector3& o, const Vector3& d, float maxDistance,
                ShapeRayHit& hit) {
    // The capsule is the union of its side (a cylinder between the caps) and its two cap spheres; from
    // outside, the first entry into the union is the earliest entry into any of them.
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestNormal;
    // Dropping y leaves a direction that is no longer unit length, so a stays in the quadratic. A
    // ray almost parallel to the axis skips the side and can enter only through a cap.
    const float a = d.x * d.x + d.z * d.z;
    if (a > kParallel) {
        const float b = o.x * d.x + o.z * d.z;
        const float c = o.x * o.x + o.z * o.z - s.radius * s.radius;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = o.y + d.y * t;
            // The formula describes an endless cylinder, so entries beyond the segment are left to
            // the caps. With radius 0.5 and half segment 1, a ray from (-3,1.2,0) along +x meets
            // the cylinder at 2.5, but y = 1.2 is too high; the upper cap gives about 2.54.
            if (t >= 0.0f && std::fabs(y) <= s.halfSegment) {
                best = t;
                const Vector3 p = o + d * t;
                bestNormal = Vector3(p.x, 0.0f, p.z).Normalized();
            }
        }
    }
    for (float cap : {-s.halfSegment, s.halfSegment}) {
        const Vector3 c(0.0f, cap, 0.0f);
        float t;
        if (RaySphere(o, d, c, s.radius, t) && t < best) {
            best = t;
            bestNormal = (o + d * t - c).Normalized();
        }
    }
    if (best > maxDistance) return false;
    hit.distance = best;
    hit.normal = s.rotation * bestNormal;
    return true;
}

}  // namespace

bool ShapeContains(const ShapeGeometry& shape, const Vector3& p) {
    const Vector3 q = ToLocal(shape, p);
    switch (shape.kind) {
        case ShapeKind::Box:
            return std::fabs(q.x) < shape.halfExtents.x && std::fabs(q.y) < shape.halfExtents.y &&
                   std::fabs(q.z) < shape.halfExtents.z;
        case ShapeKind::Sphere:
            return q.SqrMagnitude() < shape.radius * shape.radius;
        case ShapeKind::Capsule:
            return (q - ClosestOnSegment(shape, q)).SqrMagnitude() < shape.radius * shape.radius;
    }
    return false;
}

bool RaycastShape(const ShapeGeometry& shape, const Vector3& origin, const Vector3& direction,
                  float maxDistance, ShapeRayHit& hit) {
    const Quaternion inverse = Quaternion::Inverse(shape.rotation);
    const Vector3 o = inverse * (origin - shape.center);
    // The direction is only rotated, not translated, and keeps its unit length, which RaySphere
    // depends on.
    const Vector3 d = inverse * direction;
    switch (shape.kind) {
        case ShapeKind::Box:
            return RayBox(shape, o, d, maxDistance, hit);
        case ShapeKind::Sphere: {
            float t;
            if (!RaySphere(o, d, Vector3::Zero(), shape.radius, t) || t > maxDistance) return false;
            hit.distance = t;
            hit.normal = shape.rotation * (o + d * t).Normalized();
            return true;
        }
        case ShapeKind::Capsule:
            return RayCapsule(shape, o, d, maxDistance, hit);
    }
    return false;
}

float DistanceToShape(const ShapeGeometry& shape, const Vector3& p) {
    const Vector3 q = ToLocal(shape, p);
    switch (shape.kind) {
        case ShapeKind::Box: {
            // Each axis keeps only its excess beyond the face, so an inside point gives 0. With
            // half extents of 1, local (4,5,0) leaves (3,4,0), a distance of 5.
            const Vector3 outside(std::max(std::fabs(q.x) - shape.halfExtents.x, 0.0f),
                                  std::max(std::fabs(q.y) - shape.halfExtents.y, 0.0f),
                                  std::max(std::fabs(q.z) - shape.halfExtents.z, 0.0f));
            return outside.Magnitude();
        }
        case ShapeKind::Sphere:
            return std::max(q.Magnitude() - shape.radius, 0.0f);
        case ShapeKind::Capsule:
            // A capsule is every point within radius of its inner segment, so the surface distance
            // is the segment distance less the radius.
            return std::max((q - ClosestOnSegment(shape, q)).Magnitude() - shape.radius, 0.0f);
    }
    return 0.0f;
}

float ShapeVolume(const ShapeGeometry& shape) {
    constexpr float kBall = 4.0f / 3.0f * Mathf::PI;
    const float r3 = shape.radius * shape.radius * shape.radius;
    switch (shape.kind) {
        case ShapeKind::Box:
            // The factor 8 comes from doubling three half extents: halves of 0.5 give a volume of
            // 1.
            return 8.0f * shape.halfExtents.x * shape.halfExtents.y * shape.halfExtents.z;
        case ShapeKind::Sphere:
            return kBall * r3;
        case ShapeKind::Capsule:
            // The two half-ball caps make one full ball, and the side adds a cylinder of length 2
            // × halfSegment. Radius 1 and half segment 1 give about 4.19 + 6.28 = 10.47.
            return kBall * r3 + Mathf::PI * shape.radius * shape.radius * 2.0f * shape.halfSegment;
    }
    return 0.0f;
}

}  // namespace ks
