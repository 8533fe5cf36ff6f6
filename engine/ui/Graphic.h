#pragma once
// Graphic: the base of every drawn UI widget (images, text); it carries the colour whose alpha fades use.
// Design notes:
// - A graphic is drawn, and can be hit by the pointer, when it is enabled on an active object that has a
//   RectTransform below a screen-space Canvas (engine/ui/UiRaycast.h walks them).
// - raycastTarget off lets the pointer pass through (labels and decorations over buttons).
// - The alpha is the colour's alpha: fading to 0 hides a widget but it still takes hits.

#include "engine/math/Color.h"
#include "engine/scene/AlphaTarget.h"

namespace ks {

class Graphic : public AlphaTarget {
public:
    Color color = Color::White();
    // Whether the pointer stops at this graphic (and reaches the widget it belongs to).
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float Alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
};

}  // namespace ks
