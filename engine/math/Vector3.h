#pragma once

// 3D vectors: positions, directions, scales, Euler angles.
// Design notes:
// - Left-handed, y up, z forward, x right, metres. Cross uses the usual component formula, so
//   Cross(Right, Up) == Forward in this frame.
// - Plain value type; small functions are inline, the rotating ones (Slerp, RotateTowards) live in
//   Vector3.cpp. Nothing allocates.
// - == and != are exact; ApproxEqual is the tolerant comparison.
// - Angles passed in are degrees, except RotateTowards' radians step, which keeps the usual meaning.
// - Normalising a vector shorter than 1e-5 gives zero rather than a blown-up direction.

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace ks {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // Vector from its components.
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // Component 0, 1 or 2 (x, y, z).
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    // Component 0, 1 or 2 (x, y, z), writable.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    // Length.
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Squared length, for comparisons without a square root.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; zero for vectors shorter than 1e-5.
    Vector3 Normalized() const;
    // Makes this vector unit length (or zero when shorter than 1e-5).
    void Normalize() { *this = Normalized(); }

    // (0, 0, 0).
    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    // (1, 1, 1).
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    // (0, 1, 0).
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    // (0, -1, 0).
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    // (0, 0, 1).
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    // (0, 0, -1).
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    // (1, 0, 0).
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    // (-1, 0, 0).
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }

    // Dot product.
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Cross product (a.y*b.z - a.z*b.y, a.z*b.x - a.x*b.z, a.x*b.y - a.y*b.x).
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Distance between two points.
    static float Distance(const Vector3& a, const Vector3& b) { return std::sqrt(SqrDistance(a, b)); }
    // Squared distance between two points.
    static constexpr float SqrDistance(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).SqrMagnitude();
    }
    // a + (b - a) * t, extrapolating outside [0, 1].
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // a + (b - a) * t with t clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // current moved towards target by at most maxDistanceDelta, never overshooting.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Unsigned angle between two directions, in degrees [0, 180]; 0 if either is (near) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle from `from` to `to` in degrees, positive when the turn is positive about axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // The part of v along onNormal (any length); zero if onNormal is (near) zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // v with its part along planeNormal removed.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // inDirection mirrored off the plane with the given unit normal.
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    // Component-wise product.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Component-wise minimum.
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    // Component-wise maximum.
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    // v shortened to at most maxLength.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Turns a's direction towards b's along the great circle and lerps the length, t clamped.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    // Turns current towards target by at most maxRadiansDelta (negative turns away) and moves its
    // length towards target's by at most maxMagnitudeDelta.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    // A unit vector at right angles to v, preferring one in the plane of v and world up.
    static Vector3 AnyPerpendicular(const Vector3& v);
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
constexpr Vector3& operator+=(Vector3& a, const Vector3& b) {
    return a = a + b;
}
constexpr Vector3& operator-=(Vector3& a, const Vector3& b) {
    return a = a - b;
}
constexpr Vector3& operator*=(Vector3& v, float s) {
    return v = v * s;
}
constexpr Vector3& operator/=(Vector3& v, float s) {
    return v = v / s;
}
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

// True when a and b are within eps of each other (Euclidean distance).
inline bool ApproxEqual(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    return Vector3::SqrDistance(a, b) <= eps * eps;
}

inline Vector3 Vector3::Normalized() const {
    const float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
}

inline Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float d = delta.Magnitude();
    if (d == 0.0f || d <= maxDistanceDelta) return target;
    return current + delta * (maxDistanceDelta / d);
}

inline Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.SqrMagnitude();
    if (sqr < 1e-15f) return Zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

inline Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

inline Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
}

inline Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = v.SqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

}  // namespace ks
