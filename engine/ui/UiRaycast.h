#pragma once
// UI hit testing and drawing order, headless: the same walk serves a renderer and the pointer.
// Design notes:
// - Screen-space canvases are visited in sortingOrder (greater on top), equal orders in hierarchy order.
//   Inside a canvas, graphics draw in hierarchy order: a parent before its children, later siblings on
//   top of earlier ones.
// - A graphic takes part when it is enabled, its object is active and it has a RectTransform. The hit
//   is the topmost such graphic with raycastTarget whose rectangle holds the point.
// - The walk computes each rectangle from its parent's as it goes down and allocates nothing, except
//   for growing the caller's draw list.

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace ks {

class Canvas;
class Graphic;
class Scene;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    // Where it is drawn, in screen pixels.
    Rect screenRect;
};

namespace UiRaycast {
// Fills `out` with every drawn graphic of the scene's screen-space canvases, back to front.
void CollectDrawList(const Scene& scene, std::vector<UiDrawItem>& out);
// The topmost graphic that takes hits at a screen point (pixels), or nullptr.
Graphic* Raycast(const Scene& scene, const Vector2& screenPoint);
}  // namespace UiRaycast

}  // namespace ks
