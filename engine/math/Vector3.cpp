#include "engine/math/Vector3.h"

namespace ks {

namespace {

// Unit direction v turned by radians about unit axis (Rodrigues), in the same sense as Quaternion.
Vector3 RotateAbout(const Vector3& v, const Vector3& axis, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1.0f - c));
}

// Angle in radians between two unit vectors, accurate near 0 and near pi.
float UnitAngle(const Vector3& a, const Vector3& b) {
    return std::atan2(Vector3::Cross(a, b).Magnitude(), Vector3::Dot(a, b));
}

// Axis that turns unit a towards unit b; any perpendicular when they are (anti)parallel.
Vector3 TurnAxis(const Vector3& a, const Vector3& b) {
    const Vector3 axis = Vector3::Cross(a, b);
    const float m = axis.Magnitude();
    return m > 1e-6f ? axis / m : Vector3::AnyPerpendicular(a);
}

}  // namespace

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    if (from.SqrMagnitude() * to.SqrMagnitude() < 1e-30f) return 0.0f;
    // atan2 of cross and dot instead of acos of the dot: acos loses small angles entirely in floats.
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::AnyPerpendicular(const Vector3& v) {
    const Vector3 n = v.Normalized();
    if (n == Zero()) return Right();
    // Prefer world up, so turning a horizontal direction around is a yaw, not a flip.
    const Vector3 ref = std::fabs(n.y) < 0.99f ? Up() : Right();
    return (ref - n * Dot(n, ref)).Normalized();
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    const float la = a.Magnitude();
    const float lb = b.Magnitude();
    if (la < 1e-5f || lb < 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 da = a / la;
    const Vector3 db = b / lb;
    const float length = Mathf::LerpUnclamped(la, lb, t);
    if (t == 1.0f) return db * length;
    const Vector3 dir = RotateAbout(da, TurnAxis(da, db), UnitAngle(da, db) * t);
    return dir * length;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float lc = current.Magnitude();
    const float lt = target.Magnitude();
    if (lc < 1e-5f || lt < 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 dc = current / lc;
    const Vector3 dt = target / lt;
    const float length = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
    const float angle = UnitAngle(dc, dt);
    if (maxRadiansDelta >= angle) return dt * length;
    // A negative step turns away, but never past the direction opposite the target.
    const float step = std::fmax(maxRadiansDelta, angle - Mathf::PI);
    return RotateAbout(dc, TurnAxis(dc, dt), step) * length;
}

}  // namespace ks
