#pragma once
// AimMath: how far to drag to bring a point of the picture under the crosshair.
// Design notes:
// - The game turns the view by (pixels dragged) x sensitivity x frame seconds degrees, on both axes, and
//   a drag up looks up. A point `offset` pixels from the screen centre lies atan(offset / focal) away,
//   where focal = (height / 2) / tan(fov / 2) in pixels.
// - The bot closes only part of the gap each frame (gain) and never drags more than maxStep pixels in
//   one frame, as a hand would: the camera follows the look a physics step later, so a full correction
//   would overshoot.

#include "engine/math/Vector2.h"

namespace ks::autoplay::AimMath {

struct View {
    float fieldOfView = 60.f;  // vertical, degrees
    float screenHeight = 1920.f;
    float sensitivity = 10.f;  // degrees per pixel per second
    float frameSeconds = 1.f / 60.f;
};

// Degrees to turn (x: right, y: up) to bring a point `offset` pixels from the centre to the centre.
Vector2 AngleTo(const Vector2& offset, const View& view);
// The pointer move for this frame.
Vector2 PointerStep(const Vector2& offset, const View& view, float gain = 0.5f, float maxStep = 80.f);

}  // namespace ks::autoplay::AimMath
