#pragma once
// DrawListBuilder: turns the live scene into a DrawList, headless (no graphics library here).
// Design notes:
// - One walk down the hierarchy, parents before children, carries each object's world matrix down, so no
//   transform is computed twice; inactive objects and disabled components are skipped with their subtree.
// - Cameras: every enabled Camera on an active object, in depth order (hierarchy order among equals); each
//   view gets the shapes whose object's layer is in its culling mask.
// - A world-space canvas (damage numbers, health bars) is drawn through the enabled camera of greatest
//   depth that renders its layer and has its centre in front; farther canvases first. Its rectangle is its
//   RectTransform's sizeDelta around the pivot, in its transform's units (metres); text sizes are in the
//   same units.
// - A pressed button's image is darkened (Button::IsPressed), so a press is seen.
// - The builder keeps its scratch lists between frames: building allocates only while a list still grows.
// - Known limit: an object scaled negatively on an odd number of axes turns its shapes inside out and
//   their front faces are culled.

#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiRaycast.h"

namespace ks {

class Camera;
class Canvas;
class Graphic;
class Scene;
class Transform;
struct UiFrame;

class DrawListBuilder {
public:
    // Clears `out` and fills it with the scene as it stands.
    void Build(const Scene& scene, DrawList& out);

private:
    struct PlacedShape {
        ShapeInstance instance;
        MeshKind mesh;
        int layer;
        bool translucent;
    };
    struct WorldCanvas {
        const Canvas* canvas;
        Matrix4x4 world;
        const Camera* camera;
        float depth;
    };

    void Walk(const Transform& t, const Matrix4x4& parentWorld);
    void AddShapes(const class ShapeRenderer& shape, const Matrix4x4& world, int layer);
    void AddViews(DrawList& out) const;
    void AddWorldCanvases(DrawList& out);
    void AddWorldGraphics(const Transform& t, const UiFrame& frame, const WorldCanvas& canvas, DrawList& out);
    void AddScreenCanvases(const Scene& scene, DrawList& out);

    std::vector<const Camera*> cameras_;
    std::vector<PlacedShape> shapes_;
    std::vector<WorldCanvas> worldCanvases_;
    std::vector<UiDrawItem> screenItems_;
    std::vector<Vector2> fan_;
};

}  // namespace ks
