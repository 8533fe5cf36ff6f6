/*
 * Answers rectangle queries by computing the object's frame afresh through UiLayout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace ks {

Rect RectTransform::CanvasRect() const {
    return UiLayout::FrameOf(transform()).CanvasRect();
}

Rect RectTransform::ScreenRect() const {
    const Rect r = CanvasRect();
    const Canvas* canvas = GetCanvas();
    // Without a canvas one unit is one pixel, matching the screen-sized frame UiLayout falls back
    // to.
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    return {r.xMin * scale, r.yMin * scale, r.xMax * scale, r.yMax * scale};
}

Canvas* RectTransform::GetCanvas() const {
    return Canvas::RootCanvasOf(transform());
}

void RectTransform::StretchToParent() {
    // The pivot can stay as it is: with zero offsets it cancels out.
    anchorMin = Vector2(0.f, 0.f);
    anchorMax = Vector2(1.f, 1.f);
    anchoredPosition = Vector2(0.f, 0.f);
    sizeDelta = Vector2(0.f, 0.f);
}

}  // namespace ks
