#pragma once
// ShapeRenderer: one solid primitive that a renderer draws for its object; content is built from these.
// Design notes:
// - The shape sits at `center` in its object's local space and spans `size` there (before the object's
//   scale): a box is size.x by size.y by size.z; a sphere fits inside size (an ellipsoid when the axes
//   differ); a capsule and a cylinder run along local y, size.y long end to end, size.x and size.z wide;
//   a plane is a size.x by size.z quad facing local +y (size.y is ignored).
// - No mesh files: a renderer tessellates the primitive itself and shades it by `color` (RGBA, 0..1).
// - A disabled renderer, or one on an inactive object, is not drawn; nothing else reads it.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace ks {

enum class ShapePrimitive { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4 };

class ShapeRenderer final : public Component {
public:
    ShapePrimitive primitive = ShapePrimitive::Box;
    Vector3 center = Vector3::Zero();
    Vector3 size = Vector3::One();
    Color color = Color::White();

    // The corners of the box that bounds the shape, in its object's local space.
    Vector3 LocalMin() const;
    Vector3 LocalMax() const;
};

}  // namespace ks
