#pragma once
// CapsuleCollider: a capsule around `center` along the object's local y axis. `height` is the whole length,
// caps included; a height below twice the radius makes it a sphere. The radius scales with the larger of
// the x and z scales, the height with the y scale.

#include "engine/physics/Collider.h"

namespace ks {

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    // The scaled radius and the half distance between the cap centres.
    ShapeGeometry ScaledGeometry(const Vector3& scale) const override;
    ShapeNumbers AuthoredShape() const override { return {radius, height, 0.0f}; }
};

}  // namespace ks
