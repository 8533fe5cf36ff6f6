#pragma once
// Canvas: the root of a UI hierarchy, laid out in reference pixels and scaled to the screen.
// Design notes:
// - The canvas area is the whole screen. Layout happens in reference pixels: the canvas is
//   referenceResolution scaled by one factor that matches the screen's width (matchWidthOrHeight 0), its
//   height (1), or a blend of both in log space, so a layout made for 1080 x 1920 keeps its proportions.
// - Screen-space canvases are drawn over the 3D view and hit by the pointer; world-space ones (floating
//   damage numbers) are only drawn, at their transform, and never hit.
// - Several canvases draw in sortingOrder (greater on top), then in hierarchy order. A Canvas below
//   another one is laid out as an ordinary rectangle of the outer one; only the outermost counts.
// - Canvases list themselves in the scene's ComponentList<Canvas>: the pointer and the drawing find them
//   without walking the scene.

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace ks {

class Transform;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, WorldSpace = 1 };

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1080.f, 1920.f};
    // 0 scales by the width, 1 by the height, values between blend the two.
    float matchWidthOrHeight = 0.f;
    int sortingOrder = 0;

    bool IsScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay; }
    // Screen pixels per reference pixel (1 for world-space canvases).
    float ScaleFactor() const;
    // The canvas area in reference pixels.
    Vector2 Size() const;
    // A point in reference pixels to screen pixels, and back.
    Vector2 CanvasToScreen(const Vector2& canvasPoint) const { return canvasPoint * ScaleFactor(); }
    Vector2 ScreenToCanvas(const Vector2& screenPoint) const { return screenPoint / ScaleFactor(); }

    // The outermost Canvas on this object or above it, or nullptr.
    static Canvas* RootCanvasOf(const Transform& t);

protected:
    void Attached() override;
};

}  // namespace ks
