/*
 * Describes ShapeRenderer's fields and the names of its primitives to the type registry.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/ShapeRenderer.h"

namespace ks {

void RegisterRenderTypes(TypeRegistry& registry) {
    // The numbers must match the values of ShapePrimitive: Capsule is 2 in both places.
    registry.Enum<ShapePrimitive>("ShapePrimitive",
                                  {{"Box", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4}});
    registry.Component<ShapeRenderer>("ShapeRenderer")
        .Field("primitive", &ShapeRenderer::primitive)
        .Field("center", &ShapeRenderer::center)
        .Field("size", &ShapeRenderer::size)
        .Field("color", &ShapeRenderer::color);
}

}  // namespace ks
