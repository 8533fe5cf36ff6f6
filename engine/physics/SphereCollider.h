#pragma once
// SphereCollider: a sphere of `radius` around `center`. A non-uniform scale uses its largest axis.

#include "engine/physics/Collider.h"

namespace ks {

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    // radius times the largest absolute scale component.
    ShapeGeometry ScaledGeometry(const Vector3& scale) const override;
    ShapeNumbers AuthoredShape() const override { return {radius, 0.0f, 0.0f}; }
};

}  // namespace ks
