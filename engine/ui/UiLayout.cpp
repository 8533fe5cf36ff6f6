/*
 * Turns anchors, sizes, pivots and scales into frames that map local points to canvas space.
 * FrameOf climbs to the outermost canvas, or to a screen-sized frame, and applies ChildFrame on
 * the way back down. A caller already walking the hierarchy can start from CanvasFrame and call
 * ChildFrame itself, which saves that climb per object.
 */
#include "engine/ui/UiLayout.h"

#include "engine/camera/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ks {

Rect UiFrame::CanvasRect() const {
    const Vector2 a(offset.x + scale.x * local.xMin, offset.y + scale.y * local.yMin);
    const Vector2 b(offset.x + scale.x * local.xMax, offset.y + scale.y * local.yMax);
    // A negative scale swaps the corners; sorting them keeps min at or below max.
    return Rect::FromCorners(a, b);
}

namespace UiLayout {
namespace {

bool HasCanvasAbove(const Transform& t) {
    for (const Transform* at = t.Parent(); at; at = at->Parent())
        if (at->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

// Rectangles outside any canvas are laid out on the screen, one reference pixel per screen pixel.
UiFrame ScreenFrame() {
    UiFrame frame;
    frame.local = {0.f, 0.f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    return frame;
}

}  // namespace

UiFrame CanvasFrame(const Canvas& canvas) {
    UiFrame frame;
    const Vector2 size = canvas.Size();
    frame.local = {0.f, 0.f, size.x, size.y};
    return frame;
}

UiFrame ChildFrame(const UiFrame& parent, const RectTransform& rect) {
    const Rect& p = parent.local;
    const Vector2 parentSize(p.Width(), p.Height());
    const Vector2 boxMin(p.xMin + parentSize.x * rect.anchorMin.x, p.yMin + parentSize.y * rect.anchorMin.y);
    const Vector2 boxMax(p.xMin + parentSize.x * rect.anchorMax.x, p.yMin + parentSize.y * rect.anchorMax.y);
    const Vector2 box = boxMax - boxMin;
    const Vector2 size = box + rect.sizeDelta;
    // Example on one axis: parent 0..200, both anchors 0.5, sizeDelta 100, pivot 0.5,
    // anchoredPosition 10. The box is the point 100, the pivot lands at 110 and local is -50..50,
    // giving 60..160, or 85..135 at local scale 0.5.
    const Vector2 pivotInParent(boxMin.x + box.x * rect.pivot.x + rect.anchoredPosition.x,
                                boxMin.y + box.y * rect.pivot.y + rect.anchoredPosition.y);
    const Vector3 scale3 = rect.transform().LocalScale();

    UiFrame frame;
    // Only the parent's scale moves the pivot; the object's own scale acts around it, as the pivot
    // is local point 0.
    frame.offset = Vector2(parent.offset.x + parent.scale.x * pivotInParent.x,
                           parent.offset.y + parent.scale.y * pivotInParent.y);
    frame.scale = Vector2(parent.scale.x * scale3.x, parent.scale.y * scale3.y);
    frame.local = {-rect.pivot.x * size.x, -rect.pivot.y * size.y, (1.f - rect.pivot.x) * size.x,
                   (1.f - rect.pivot.y) * size.y};
    return frame;
}

UiFrame FrameOf(const Transform& t) {
    const GameObject& object = t.gameObject();
    // A canvas below another one is laid out like an ordinary object.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && !HasCanvasAbove(t))
        return CanvasFrame(*canvas);
    const UiFrame above = t.Parent() ? FrameOf(*t.Parent()) : ScreenFrame();
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) return ChildFrame(above, *rect);
    return above;
}

}  // namespace UiLayout
}  // namespace ks
