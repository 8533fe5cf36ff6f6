#pragma once

// Scalar helpers used all over the game and engine.
// Design notes:
// - Free functions in ks::Mathf, all inline: they are tiny and sit on hot paths.
// - Angles are degrees. Angle helpers wrap through 360 so callers never normalise by hand.
// - Interpolations named Lerp clamp t to [0, 1]; the Unclamped forms extrapolate.
// - Epsilon is the smallest positive float, a "strictly above zero" threshold, not a tolerance.

#include <cmath>
#include <limits>

namespace ks::Mathf {

constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

// v limited to [lo, hi].
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// v limited to [lo, hi].
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// v limited to [0, 1].
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

// a + (b - a) * t with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// a + (b - a) * t, extrapolating outside [0, 1].
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// 1 for zero or positive f, else -1.
inline float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

// True when a and b differ by less than 1e-6 of the larger magnitude (or a few smallest floats near zero).
inline bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
}

// t wrapped into [0, length]; 0 when length is not positive.
inline float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// t bounced between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed turn in degrees from current to target, in [-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// current moved towards target by at most maxDelta, never overshooting.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Angle current turned the short way towards target by at most maxDelta degrees.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// Angle interpolation the short way round, t clamped; the result is not wrapped.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// Hermite ease between from and to, t clamped.
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

}  // namespace ks::Mathf
