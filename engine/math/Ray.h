#pragma once
// Ray: an origin and a unit direction.

#include "engine/math/Vector3.h"

namespace ks {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Ray() = default;
    // The direction is normalised.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.Normalized()) {}
    // The point at distance d along the ray.
    Vector3 GetPoint(float d) const { return origin + direction * d; }
};

}  // namespace ks
