/*
 * Turns a list of points into a curve that can be read by distance travelled, so that equal steps
 * in distance give nearly equal steps in space. Build drops near-duplicate points, prepares knots
 * for a Catmull-Rom path, then cuts each segment into short straight pieces. cuts_ holds the ends
 * of those pieces and samples_ the length of the path up to each, index for index. PointAt and
 * PointAtExtended read only these results, so Build must run first.
 */
#include "engine/tween/PathCurve.h"

#include <algorithm>
#include <cmath>

namespace ks {
namespace {

// Build drops a point closer than this to the last one kept. Equal neighbours would get equal
// knots and make blend divide by zero.
constexpr float kMinPointDistance = 1e-5f;

// Point of the centripetal Catmull-Rom segment between p1 and p2 at knot value t in [t1, t2]
// (the Barry and Goldman pyramid of linear blends).
Vector3 CentripetalPoint(const Vector3* p, const float* k, float t) {
    auto blend = [t](const Vector3& a, const Vector3& b, float ta, float tb) {
        const float span = tb - ta;
        return a * ((tb - t) / span) + b * ((t - ta) / span);
    };
    const Vector3 a1 = blend(p[0], p[1], k[0], k[1]);
    const Vector3 a2 = blend(p[1], p[2], k[1], k[2]);
    const Vector3 a3 = blend(p[2], p[3], k[2], k[3]);
    const Vector3 b1 = blend(a1, a2, k[0], k[2]);
    const Vector3 b2 = blend(a2, a3, k[1], k[3]);
    return blend(b1, b2, k[1], k[2]);
}

}  // namespace

void PathCurve::Clear() {
    points_.clear();
    control_.clear();
    knots_.clear();
    cuts_.clear();
    samples_.clear();
}

void PathCurve::Reserve(size_t points, int resolution) {
    // One cut per piece plus the starting point: 4 points at resolution 10 need 3 * 10 + 1 = 31.
    const size_t cuts = (points > 0 ? points - 1 : 0) * static_cast<size_t>(std::max(1, resolution)) + 1;
    points_.reserve(points);
    control_.reserve(points + 2);
    knots_.reserve(points + 2);
    cuts_.reserve(cuts);
    samples_.reserve(cuts);
}

void PathCurve::Build(std::span<const Vector3> points, PathType type, int resolution) {
    // Clearing a vector keeps its capacity, so a rebuild within the reserved sizes does not
    // allocate. The points passed in must not view points_, which is emptied here.
    Clear();
    type_ = type;
    // A linear segment is already straight, so one piece describes it exactly.
    resolution_ = type == PathType::Linear ? 1 : std::max(1, resolution);
    for (const Vector3& p : points)
        if (points_.empty() || Vector3::Distance(points_.back(), p) >= kMinPointDistance)
            points_.push_back(p);

    const size_t segments = SegmentCount();
    if (segments == 0) {
        if (!points_.empty()) {
            cuts_.push_back(points_[0]);
            samples_.push_back(0.0f);
        }
        return;
    }
    if (type_ == PathType::CatmullRom) {
        const size_t n = points_.size();
        // Each segment needs a neighbour on both sides, so the end points get mirrored ones:
        // points at 0 and 3 on an axis add -3 in front and 6 behind.
        control_.push_back(points_[0] * 2.0f - points_[1]);
        control_.insert(control_.end(), points_.begin(), points_.end());
        control_.push_back(points_[n - 1] * 2.0f - points_[n - 2]);
        float knot = 0.0f;
        knots_.push_back(knot);
        for (size_t i = 1; i < control_.size(); ++i) {
            // The square root of the distance makes the spline centripetal: control points 4 apart
            // get knots 0, 2, 4, 6.
            knot += std::sqrt(Vector3::Distance(control_[i - 1], control_[i]));
            knots_.push_back(knot);
        }
    }
    float length = 0.0f;
    cuts_.push_back(points_[0]);
    samples_.push_back(0.0f);
    for (size_t s = 0; s < segments; ++s) {
        for (int i = 1; i <= resolution_; ++i) {
            // The last piece ends on the given point itself, so rounding in the spline cannot
            // shift it.
            const Vector3 p = i == resolution_
                                  ? points_[s + 1]
                                  : Evaluate(s, static_cast<float>(i) / static_cast<float>(resolution_));
            length += Vector3::Distance(cuts_.back(), p);
            cuts_.push_back(p);
            samples_.push_back(length);
        }
    }
}

Vector3 PathCurve::Evaluate(size_t segment, float u) const {
    if (type_ == PathType::Linear) return Vector3::LerpUnclamped(points_[segment], points_[segment + 1], u);
    // control_ has one extra point in front, so the four entries from this index surround the
    // segment, which spans k[1] to k[2].
    const float* k = &knots_[segment];
    const float t = k[1] + (k[2] - k[1]) * u;
    return CentripetalPoint(&control_[segment], k, t);
}

Vector3 PathCurve::PointAt(float distance) const {
    if (points_.empty()) return Vector3::Zero();
    const float length = Length();
    // Written as a negation so that NaN also gives the start.
    if (!(distance > 0.0f) || SegmentCount() == 0) return points_.front();
    if (distance >= length) return points_.back();
    // The sample interval [i, i + 1] that holds the distance.
    const auto it = std::upper_bound(samples_.begin(), samples_.end(), distance);
    // upper_bound finds the first sample beyond the distance, and the interval starts one before
    // it. With samples 0, 2, 5 and distance 3, i is 1 and frac is 1 / 3.
    const size_t i = static_cast<size_t>(it - samples_.begin()) - 1;
    const float span = samples_[i + 1] - samples_[i];
    const float frac = span > 0.0f ? (distance - samples_[i]) / span : 0.0f;
    return Vector3::LerpUnclamped(cuts_[i], cuts_[i + 1], frac);
}

Vector3 PathCurve::PointAtExtended(float distance) const {
    const float length = Length();
    if (distance <= length || SegmentCount() == 0) return PointAt(distance);
    // Straight on along the direction of the last piece of the curve.
    const Vector3 end = points_.back();
    // With a segment present there are at least two cuts, so this index is valid. On a curve of
    // length 5, distance 7 lands 2 past the end.
    const Vector3 direction = (end - cuts_[cuts_.size() - 2]).Normalized();
    return end + direction * (distance - length);
}

}  // namespace ks
