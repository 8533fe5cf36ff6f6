#pragma once

// Rotations as unit quaternions.
// Design notes:
// - Left-handed, y up, z forward, x right, degrees. A positive angle about an axis turns the way that
//   takes forward towards right about up: AngleAxis(90, Up) * Forward == Right. The algebra is the
//   ordinary Hamilton product; the handedness lives only in the frame.
// - Euler angles apply z first, then x, then y: Euler(x, y, z) == Ry * Rx * Rz. Read back, each angle
//   lies in [0, 360); at x = +-90 (gimbal lock) z is reported as 0 and y carries the whole turn.
// - a * b applies b first, then a. q * v rotates v.
// - == and != are tolerant and treat q and -q as the same rotation.
// - The conversions that need care (Euler, look, slerp) live in Quaternion.cpp.

#include <cmath>

#include "engine/math/Vector3.h"

namespace ks {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    // Quaternion from its raw components (not normalised).
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // The rotation that does nothing.
    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Rotation by z degrees about z, then x about x, then y about y.
    static Quaternion Euler(float x, float y, float z);
    // Rotation from Euler angles in degrees (see above).
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Rotation by angle degrees about axis (normalised here); identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Rotation that turns +z to forward, with +y as close to up as possible; identity for a zero forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    // Shortest rotation that turns direction from onto direction to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // The opposite rotation.
    static Quaternion Inverse(const Quaternion& q);
    // Four-component dot product.
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Half the rotation angle in radians between unit quaternions a and b, the short way (via atan2, so
    // that tiny angles stay accurate).
    static float HalfTurn(const Quaternion& a, const Quaternion& b);
    // Angle in degrees of the rotation that takes a to b, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation the short way, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Spherical interpolation the short way, extrapolating outside [0, 1].
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation the short way, t clamped: cheaper, not constant speed.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // from turned towards to by at most maxDegreesDelta degrees.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Euler angles in degrees, each in [0, 360), such that Euler(result) is this rotation.
    Vector3 EulerAngles() const;
    // Angle in degrees [0, 360] and unit axis of this rotation; axis (1, 0, 0) for no rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Unit-length copy; identity when the length is (near) zero.
    Quaternion Normalized() const;

    // This rotation applied to (0, 0, 1).
    Vector3 Forward() const;
    // This rotation applied to (1, 0, 0).
    Vector3 Right() const;
    // This rotation applied to (0, 1, 0).
    Vector3 Up() const;
};

// Composition: rhs first, then lhs.
constexpr Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs) {
    return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
            lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
            lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
            lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
}

// v rotated by unit quaternion q.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w(u x v) + 2u x (u x v): the sandwich q v q* expanded, fewer multiplies than a matrix.
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// Same rotation within about 0.16 degrees (|dot| > 1 - 1e-6); q and -q count as equal.
inline bool operator==(const Quaternion& a, const Quaternion& b) {
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}
// Not the same rotation (see ==).
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

inline Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n < 1e-30f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

inline Quaternion Quaternion::Normalized() const {
    const float n = std::sqrt(Dot(*this, *this));
    if (n < 1e-15f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

inline Vector3 Quaternion::Forward() const {
    return *this * Vector3::Forward();
}
inline Vector3 Quaternion::Right() const {
    return *this * Vector3::Right();
}
inline Vector3 Quaternion::Up() const {
    return *this * Vector3::Up();
}

}  // namespace ks
