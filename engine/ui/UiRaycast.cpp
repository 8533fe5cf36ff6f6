#include "engine/ui/UiRaycast.h"

#include <climits>

#include "engine/scene/ComponentList.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace ks::UiRaycast {
namespace {

// Calls fn(canvas) for every outermost, enabled, screen-space canvas on an active object, in hierarchy order.
template <class Fn>
void ForEachCanvas(const Scene& scene, Fn&& fn) {
    // Only an outermost canvas (the first of its object, none above it) lays out and takes the pointer.
    const auto drawn = [](const Canvas& c) {
        return c.IsScreenSpace() && Canvas::RootCanvasOf(c.transform()) == &c;
    };
    for (Canvas* canvas : ComponentList<Canvas>::Enabled(scene, drawn)) fn(*canvas);
}

// Calls fn(graphic, canvasRect) for every drawn graphic below t, in drawing order.
template <class Fn>
void ForEachGraphic(const Transform& t, const UiFrame& frame, Fn& fn) {
    const GameObject& object = t.gameObject();
    if (!object.ActiveInHierarchy()) return;
    if (object.GetComponent<RectTransform>()) {
        const Rect rect = frame.CanvasRect();
        for (const auto& component : object.Components())
            if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->Enabled())
                fn(*graphic, rect);
    }
    for (const Transform* child : t.Children()) {
        const RectTransform* childRect = child->gameObject().GetComponent<RectTransform>();
        ForEachGraphic(*child, childRect ? UiLayout::ChildFrame(frame, *childRect) : frame, fn);
    }
}

Rect Scaled(const Rect& r, float s) {
    return {r.xMin * s, r.yMin * s, r.xMax * s, r.yMax * s};
}

}  // namespace

void CollectDrawList(const Scene& scene, std::vector<UiDrawItem>& out) {
    out.clear();
    // One pass per distinct sorting order, lowest first; there are only a few canvases.
    long long done = static_cast<long long>(INT_MIN) - 1;
    while (true) {
        long long next = static_cast<long long>(INT_MAX) + 1;
        ForEachCanvas(scene, [&](Canvas& canvas) {
            if (canvas.sortingOrder > done && canvas.sortingOrder < next) next = canvas.sortingOrder;
        });
        if (next > INT_MAX) return;
        ForEachCanvas(scene, [&](Canvas& canvas) {
            if (canvas.sortingOrder != next) return;
            const float scale = canvas.ScaleFactor();
            auto add = [&](Graphic& graphic, const Rect& rect) {
                out.push_back(UiDrawItem{&graphic, &canvas, Scaled(rect, scale)});
            };
            ForEachGraphic(canvas.transform(), UiLayout::CanvasFrame(canvas), add);
        });
        done = next;
    }
}

Graphic* Raycast(const Scene& scene, const Vector2& screenPoint) {
    Graphic* best = nullptr;
    int bestOrder = INT_MIN;
    ForEachCanvas(scene, [&](Canvas& canvas) {
        if (best && canvas.sortingOrder < bestOrder) return;
        const Vector2 point = canvas.ScreenToCanvas(screenPoint);
        Graphic* top = nullptr;
        auto test = [&](Graphic& graphic, const Rect& rect) {
            if (graphic.raycastTarget && rect.Contains(point)) top = &graphic;
        };
        ForEachGraphic(canvas.transform(), UiLayout::CanvasFrame(canvas), test);
        if (top) {
            best = top;
            bestOrder = canvas.sortingOrder;
        }
    });
    return best;
}

}  // namespace ks::UiRaycast
