#pragma once
// UiLayout: how rectangles nest. One frame per laid-out object maps its local space into canvas space
// (reference pixels), so a walk down a canvas passes frames to children without recomputing parents.
// Used by RectTransform queries, hit testing and the draw list; game code uses RectTransform.

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace ks {

class Canvas;
class RectTransform;
class Transform;

struct UiFrame {
    // canvas point = offset + scale * local point
    Vector2 offset;
    Vector2 scale{1.f, 1.f};
    // The object's own rectangle in its local space.
    Rect local;

    // The object's rectangle in canvas space.
    Rect CanvasRect() const;
};

namespace UiLayout {
// The frame of a canvas: its whole area, from (0, 0).
UiFrame CanvasFrame(const Canvas& canvas);
// The frame of a rectangle inside a parent frame.
UiFrame ChildFrame(const UiFrame& parent, const RectTransform& rect);
// The frame in which the children of t are laid out (t's own rectangle, or the one above it).
UiFrame FrameOf(const Transform& t);
}  // namespace UiLayout

}  // namespace ks
