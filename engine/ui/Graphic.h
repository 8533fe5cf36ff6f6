#pragma once
// Graphic: the base of every drawn UI widget (images, text); it carries the colour whose alpha fades use.

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace ks {

class Graphic : public Component {
public:
    Color color = Color::White();

    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
};

}  // namespace ks
