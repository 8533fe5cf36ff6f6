#pragma once
// BoxCollider: a box of `size` around `center`, aligned with its object's axes.

#include "engine/physics/Collider.h"

namespace ks {

class BoxCollider final : public Collider {
public:
    Vector3 size = Vector3::One();

    // Half of size times the absolute scale, per axis.
    ShapeGeometry ScaledGeometry(const Vector3& scale) const override;
    ShapeNumbers AuthoredShape() const override { return {size.x, size.y, size.z}; }
};

}  // namespace ks
