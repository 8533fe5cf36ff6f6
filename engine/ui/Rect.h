#pragma once
// Rect: an axis-aligned rectangle by its corners, in whatever 2D space its user names
// (canvas reference pixels or screen pixels; y up).

#include "engine/math/Vector2.h"

namespace ks {

struct Rect {
    float xMin = 0.f;
    float yMin = 0.f;
    float xMax = 0.f;
    float yMax = 0.f;

    // The rectangle spanned by two corners, in either order.
    static Rect FromCorners(const Vector2& a, const Vector2& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
    }
    float Width() const { return xMax - xMin; }
    float Height() const { return yMax - yMin; }
    Vector2 Min() const { return {xMin, yMin}; }
    Vector2 Max() const { return {xMax, yMax}; }
    Vector2 Center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    // True for points inside or on the border; a rectangle without area contains nothing.
    bool Contains(const Vector2& p) const {
        return Width() > 0.f && Height() > 0.f && p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
    }
};

}  // namespace ks
