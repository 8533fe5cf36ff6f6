/*
 * Splits a quaternion slerp in two: Between prepares a pair of rotations once, and At blends them
 * for each t, both testing theta against one threshold.
 */
#include "engine/animation/SlerpSpan.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace ks {
namespace {

// Below this angle the slerp blends linearly (Quaternion::SlerpUnclamped's threshold).
constexpr float kLinearBelow = 1e-5f;
}  // namespace

SlerpSpan SlerpSpan::Between(const Quaternion& from, const Quaternion& to) {
    SlerpSpan span;
    span.from = from.Normalized();
    span.to = to.Normalized();
    // A quaternion and its negation are the same rotation, so a dot of -0.5 becomes 0.5 and the
    // shorter arc is blended.
    if (Quaternion::Dot(span.from, span.to) < 0.0f)
        span.to = {-span.to.x, -span.to.y, -span.to.z, -span.to.w};
    span.theta = Quaternion::HalfTurn(span.from, span.to);
    // Below the threshold sinTheta stays 0, which At then does not divide by.
    if (!(span.theta < kLinearBelow)) span.sinTheta = std::sin(span.theta);
    return span;
}

Quaternion SlerpSpan::At(float t) const {
    t = Mathf::Clamp01(t);
    float wa, wb;
    if (theta < kLinearBelow) {
        wa = 1.0f - t;
        wb = t;
    } else {
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion(from.x * wa + to.x * wb, from.y * wa + to.y * wb, from.z * wa + to.z * wb,
                      from.w * wa + to.w * wb)
        .Normalized();
}

}  // namespace ks
