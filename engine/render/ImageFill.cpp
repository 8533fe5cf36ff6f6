#include "engine/render/ImageFill.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace ks::ImageFill {
namespace {

// The point of the unit square's rim in the direction of a (radians, counter-clockwise from +x).
Vector2 RimPoint(float a) {
    const float dx = std::cos(a), dy = std::sin(a);
    const float reach = 0.5f / std::fmax(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * reach, 0.5f + dy * reach};
}

}  // namespace

Rect Linear(FillMethod method, int origin, float amount) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.f) return {};
    const bool fromFar = origin == 1;
    const float from = fromFar ? 1.f - amount : 0.f, to = fromFar ? 1.f : amount;
    if (method == FillMethod::Vertical) return {0.f, from, 1.f, to};
    return {from, 0.f, to, 1.f};
}

void Radial(int origin, float amount, std::vector<Vector2>& out) {
    out.clear();
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.f) return;
    // Start angles counter-clockwise from +x: bottom, right, top, left.
    static constexpr float kStartDegrees[4] = {270.f, 0.f, 90.f, 180.f};
    const float start = kStartDegrees[origin >= 0 && origin < 4 ? origin : 0] * Mathf::Deg2Rad;
    const float sweep = amount * 2.f * Mathf::PI;  // clockwise: the angle decreases
    out.push_back({0.5f, 0.5f});
    out.push_back(RimPoint(start));
    // Corners lie at 45 + k * 90 degrees; add each one the sweep passes, in order.
    const float quarter = 0.5f * Mathf::PI;
    float corner = std::floor((start - 0.25f * Mathf::PI) / quarter) * quarter + 0.25f * Mathf::PI;
    if (corner >= start - 1e-6f) corner -= quarter;
    for (; corner > start - sweep + 1e-6f; corner -= quarter) out.push_back(RimPoint(corner));
    out.push_back(RimPoint(start - sweep));
}

}  // namespace ks::ImageFill
