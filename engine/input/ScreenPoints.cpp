/*
 * Resolves an object to one pixel position, trying its UI rectangle first and its collider second.
 * For a collider, the centre is passed down every root's transform tree, and each recursive call
 * updates the same best camera. The centre is then projected once more through the winner. Having
 * no collider centre or no matching camera gives an empty result.
 */
#include "engine/input/ScreenPoints.h"

#include "engine/camera/Camera.h"
#include "engine/input/ColliderPicking.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ks::ScreenPoints {
namespace {

void FindRenderingCamera(const Transform& t, int layer, const Vector3& point, Camera*& best) {
    const GameObject& object = t.gameObject();
    // Children of an inactive object are inactive in the hierarchy too, so the whole subtree can
    // be skipped.
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
        auto* camera = dynamic_cast<Camera*>(c.get());
        if (!camera || !camera->Enabled() || !camera->Renders(layer)) continue;
        const float depth = camera->WorldToScreenPoint(point).z;
        if (depth < camera->nearClipPlane || depth > camera->farClipPlane) continue;
        // Later cameras of equal depth draw on top.
        if (!best || camera->depth >= best->depth) best = camera;
    }
    for (const Transform* child : t.Children()) FindRenderingCamera(*child, layer, point, best);
}

}  // namespace

std::optional<Vector2> Of(const GameObject& object) {
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        const Canvas* canvas = rect->GetCanvas();
        // A rect without a screen-space canvas falls through to the collider path.
        if (canvas && canvas->IsScreenSpace()) return rect->ScreenRect().Center();
    }
    const std::optional<Vector3> center = ColliderPicking::ColliderCenter(object);
    if (!center) return std::nullopt;
    Camera* camera = nullptr;
    for (const Transform* root : object.scene().Roots())
        FindRenderingCamera(*root, object.Layer(), *center, camera);
    if (!camera) return std::nullopt;
    const Vector3 screen = camera->WorldToScreenPoint(*center);
    return Vector2(screen.x, screen.y);
}

}  // namespace ks::ScreenPoints
