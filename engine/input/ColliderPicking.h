#pragma once
// ColliderPicking: the one place where pointer code asks the physics world about colliders, so that
// the UI and input layer sees no physics types.

#include <optional>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace ks {

class GameObject;
class Scene;

namespace ColliderPicking {

struct Pick {
    GameObject* object = nullptr;  // the collider's object
    float distance = 0.f;
    Vector3 point;
};

// The nearest collider (triggers included) on the layers of layerMask hit by the ray within maxDistance.
// Nearest wins even for a trigger wrapped around another object (a merge slot around its item): such
// triggers belong on "Ignore Raycast", left out of the pointer's mask, or they take the press.
std::optional<Pick> PickNearest(Scene& scene, const Ray& ray, float maxDistance, int layerMask);
// The world centre of the first enabled collider of the object, if it has one.
std::optional<Vector3> ColliderCenter(const GameObject& object);

}  // namespace ColliderPicking
}  // namespace ks
