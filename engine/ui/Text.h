#pragma once
// Text: a label drawn in the graphic's colour inside its rectangle.
// Design notes:
// - The font is the renderer's one UI font; fontSize is in reference pixels.
// - Labels are often laid over buttons; they take hits like any graphic unless raycastTarget is off.
// - A label outside a screen-space canvas (a floating damage number) is drawn at its transform in the
//   world and is never hit.

#include <string>

#include "engine/ui/Graphic.h"

namespace ks {

enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 36;
    TextAlignment alignment = TextAlignment::MiddleCenter;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace ks
