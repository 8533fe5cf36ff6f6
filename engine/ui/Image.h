#pragma once
// Image: a sprite (by name) tinted by the graphic's colour, optionally drawn only in part (filled).
// Design notes:
// - The sprite is a name the renderer resolves; an empty name draws a plain rectangle of the colour.
// - A Filled image shows fillAmount (0..1) of itself, cut horizontally, vertically or radially from
//   fillOrigin; the other kinds ignore fillAmount. Health bars are filled images.

#include <string>

#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"

namespace ks {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
public:
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.f;

    const std::string& Sprite() const { return sprite; }
    void SetSprite(std::string name) { sprite = std::move(name); }
    // The fill in [0, 1] (authored values outside are clamped here).
    float FillAmount() const { return Mathf::Clamp01(fillAmount); }
    // Sets the fill, clamped to [0, 1].
    void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }
};

}  // namespace ks
