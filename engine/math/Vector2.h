#pragma once

// 2D vectors for screen positions, UI rectangles and grid cells.
// Design notes:
// - Plain value types with public members; everything is inline, nothing allocates.
// - == and != compare exactly; use Distance or Mathf::Approximately for tolerances.
// - Screen space is x right, y up, in pixels; Vector2Int is for grids and pixel sizes.

#include <cmath>

#include "engine/math/Mathf.h"

namespace ks {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    // Vector from its components.
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Length.
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Squared length, for comparisons without a square root.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Unit vector in the same direction; zero for vectors shorter than 1e-5.
    Vector2 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }

    // (0, 0).
    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    // (1, 1).
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    // (0, 1).
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    // (1, 0).
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Dot product.
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    // Distance between two points.
    static float Distance(const Vector2& a, const Vector2& b) {
        return Vector2(a.x - b.x, a.y - b.y).Magnitude();
    }
    // a + (b - a) * t, extrapolating outside [0, 1].
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // a + (b - a) * t with t clamped to [0, 1].
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // current moved towards target by at most maxDistanceDelta, never overshooting.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        const float dx = target.x - current.x;
        const float dy = target.y - current.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d == 0.0f || d <= maxDistanceDelta) return target;
        return {current.x + dx / d * maxDistanceDelta, current.y + dy / d * maxDistanceDelta};
    }
    // Unsigned angle between two directions, in degrees; 0 if either is zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        // atan2 of cross and dot stays accurate for tiny angles, where acos of the dot does not.
        const float cross = from.x * to.y - from.y * to.x;
        return std::atan2(std::fabs(cross), Dot(from, to)) * Mathf::Rad2Deg;
    }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}
constexpr Vector2& operator+=(Vector2& a, const Vector2& b) {
    return a = a + b;
}
constexpr Vector2& operator-=(Vector2& a, const Vector2& b) {
    return a = a - b;
}
constexpr Vector2& operator*=(Vector2& v, float s) {
    return v = v * s;
}
constexpr Vector2& operator/=(Vector2& v, float s) {
    return v = v / s;
}
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    // Vector from its components.
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    // Length.
    float Magnitude() const { return ToVector2().Magnitude(); }
    // The same vector in floats.
    constexpr Vector2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2Int operator*(const Vector2Int& v, int s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2Int operator*(int s, const Vector2Int& v) {
    return {v.x * s, v.y * s};
}
constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(const Vector2Int& a, const Vector2Int& b) {
    return !(a == b);
}

}  // namespace ks
