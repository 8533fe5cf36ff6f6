#pragma once
// RectTransform: the rectangle of a UI object, relative to its parent's rectangle.
// Design notes:
// - Sits beside the object's Transform. Units are reference pixels of the canvas above it.
// - The anchors (0..1 of the parent rectangle) give a box in the parent; sizeDelta is how much larger
//   the rectangle is than that box, anchoredPosition moves the pivot from the box's pivot point.
//   Equal anchors pin a fixed-size rectangle to a point; anchors (0,0)-(1,1) with sizeDelta 0 stretch it.
// - The Transform's local scale scales the rectangle (and its children) about the pivot: pop-ups that
//   grow from 0 and bars filled by their x scale are laid out and hit at their current size. Position
//   and rotation of the Transform are not used for UI layout.
// - The parent rectangle is that of the nearest object above with a RectTransform; the outermost
//   Canvas gives the whole canvas area. Nothing is cached, so a changed field is seen at once.

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace ks {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.f, 0.f};
    Vector2 sizeDelta{100.f, 100.f};
    Vector2 pivot{0.5f, 0.5f};

    // The rectangle in reference pixels of its canvas, scales applied.
    Rect CanvasRect() const;
    // The rectangle in screen pixels (for a screen-space canvas; canvas units otherwise).
    Rect ScreenRect() const;
    // The outermost canvas above, or nullptr.
    Canvas* GetCanvas() const;
    // Makes this rectangle fill its parent (anchors 0..1, no offsets).
    void StretchToParent();
};

}  // namespace ks
