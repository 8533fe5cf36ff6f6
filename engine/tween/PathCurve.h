#pragma once
// PathCurve: the curve a path tween runs along, measured by arc length.
// Design notes:
// - Catmull-Rom paths use the centripetal variant (knot spacing = square root of the chord length). Unlike
//   the uniform variant it never loops or overshoots between unevenly spaced points, which matters here:
//   a mover's own position is the first point and often lies close to the next one. The curve passes
//   through every point; the missing outer control points are the first and last points mirrored through
//   their neighbours, so the curve starts and ends heading along the first and last chords.
// - Linear paths are the straight segments between the points.
// - Arc length: each Catmull-Rom segment is cut into `resolution` pieces, and the curve's points at the
//   cuts are kept with the running sum of their chords. PointAt finds a distance in that table and moves
//   along the piece it falls in, so a mover keeps exactly the same speed along the whole path and is on the
//   curve at every cut (between cuts it is on the chord; at 10 pieces a segment the gap is a few mm).
// - Points closer than 0.01 mm to the previous one are dropped, so a path whose first point is where the
//   mover already stands does not get a zero-length segment.
// - Storage is reused: rebuilding a curve of no more points than before allocates nothing.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenTypes.h"

namespace ks {

class PathCurve {
public:
    // Rebuilds the curve through these points in order; resolution is clamped to at least 1.
    void Build(std::span<const Vector3> points, PathType type, int resolution);
    // Forgets the points (keeps the storage).
    void Clear();
    // Makes room for a curve through this many points at this resolution, so building one allocates nothing.
    void Reserve(size_t points, int resolution);

    // Arc length in metres.
    float Length() const { return samples_.empty() ? 0.0f : samples_.back(); }
    // Number of points after dropping repeats.
    size_t PointCount() const { return points_.size(); }
    bool Empty() const { return points_.empty(); }
    // The point at this arc distance from the start; clamped to the ends (exactly the last point at the end).
    Vector3 PointAt(float distance) const;
    // Like PointAt, but beyond the end it goes on straight along the final direction (for looking ahead).
    Vector3 PointAtExtended(float distance) const;

private:
    Vector3 Evaluate(size_t segment, float u) const;
    size_t SegmentCount() const { return points_.size() < 2 ? 0 : points_.size() - 1; }

    PathType type_ = PathType::CatmullRom;
    int resolution_ = 1;
    std::vector<Vector3> points_;   // the points the curve passes through
    std::vector<Vector3> control_;  // Catmull-Rom: points_ with a mirrored point at each end
    std::vector<float> knots_;      // Catmull-Rom: centripetal knot value of each control point
    std::vector<Vector3> cuts_;     // the curve's points at the cuts: SegmentCount() * resolution + 1 of them
    std::vector<float> samples_;    // arc length from the start to each cut
};

}  // namespace ks
