/*
 * Turns a pixel offset from the screen centre into an angle, and that angle into this frame's
 * limited drag.
 */
#include "autoplay/AimMath.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace ks::autoplay::AimMath {

Vector2 AngleTo(const Vector2& offset, const View& view) {
    const float focal = view.screenHeight * 0.5f / std::tan(view.fieldOfView * 0.5f * Mathf::Deg2Rad);
    return Vector2(std::atan2(offset.x, focal) * Mathf::Rad2Deg,
                   std::atan2(offset.y, focal) * Mathf::Rad2Deg);
}

Vector2 PointerStep(const Vector2& offset, const View& view, float gain, float maxStep) {
    const float perPixel = view.sensitivity * view.frameSeconds;
    // With no frame time or sensitivity a drag turns nothing, and the division below would be by
    // zero.
    if (perPixel <= 0.f) return Vector2(0.f, 0.f);
    const Vector2 angle = AngleTo(offset, view);
    // With the default view, 960 pixels is 30 degrees; half of that at 1/6 degree per pixel is 90,
    // cut to 80.
    return Vector2(std::clamp(angle.x * gain / perPixel, -maxStep, maxStep),
                   std::clamp(angle.y * gain / perPixel, -maxStep, maxStep));
}

}  // namespace ks::autoplay::AimMath
