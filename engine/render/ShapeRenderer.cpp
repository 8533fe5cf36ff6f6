#include "engine/render/ShapeRenderer.h"

namespace ks {

namespace {
// A plane has no thickness; every other primitive fills its size on all three axes.
Vector3 Extent(const ShapeRenderer& shape) {
    Vector3 extent = shape.size * 0.5f;
    if (shape.primitive == ShapePrimitive::Plane) extent.y = 0.f;
    return extent;
}
}  // namespace

Vector3 ShapeRenderer::LocalMin() const {
    return center - Extent(*this);
}
Vector3 ShapeRenderer::LocalMax() const {
    return center + Extent(*this);
}

}  // namespace ks
