#pragma once
// ScreenPoints: where on the screen an object is, for scripted clicks (a scenario's "click" on a named
// object goes through the same dispatch as a finger).
// - A widget (an object with a RectTransform under a screen-space canvas): the centre of its rectangle.
// - Otherwise an object with a collider: its collider's centre projected through the camera that renders
//   it (the enabled camera of greatest depth whose culling mask has the object's layer and that has the
//   point in front, within its clip planes).

#include <optional>

#include "engine/math/Vector2.h"

namespace ks {

class GameObject;
class Scene;

namespace ScreenPoints {
// The screen point (pixels) to press to reach the object, or nothing when it is not on screen.
std::optional<Vector2> Of(const GameObject& object);
}  // namespace ScreenPoints

}  // namespace ks
