#include "engine/input/ColliderPicking.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace ks::ColliderPicking {

std::optional<Pick> PickNearest(Scene& /*scene*/, const Ray& ray, float maxDistance, int layerMask) {
    // Presses are rare, so the world is synced first: a collider moved since the last step is hit where
    // it is drawn. Physics works on the active scene, which is the one being dispatched.
    Physics::SyncTransforms();
    const std::optional<RaycastHit> hit = Physics::Pick(ray, layerMask);
    if (!hit || !hit->collider || hit->distance > maxDistance) return std::nullopt;
    return Pick{&hit->collider->gameObject(), hit->distance, hit->point};
}

std::optional<Vector3> ColliderCenter(const GameObject& object) {
    for (const auto& c : object.Components())
        if (auto* collider = dynamic_cast<const Collider*>(c.get()); collider && collider->Enabled())
            return collider->WorldCenter();
    return std::nullopt;
}

}  // namespace ks::ColliderPicking
