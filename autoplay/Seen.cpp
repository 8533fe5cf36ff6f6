#include "autoplay/Seen.h"

#include "engine/input/ScreenPoints.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"

namespace ks::autoplay {

GameObject* Seen::Get(const Scene& scene) {
    GameObject* object = object_.Get();
    if (!object || &object->scene() != &scene) {
        object = scene.Find(name_);
        object_.Reset(object);
    }
    return object;
}

bool Seen::Showing(const Scene& scene) {
    const GameObject* object = Get(scene);
    if (!object || !object->ActiveInHierarchy()) return false;
    const Graphic* graphic = object->GetComponent<Graphic>();
    return !graphic || graphic->Alpha() > 0.5f;
}

std::optional<Vector2> Seen::Point(const Scene& scene) {
    const GameObject* object = Get(scene);
    if (!object) return std::nullopt;
    return ScreenPoints::Of(*object);
}

}  // namespace ks::autoplay
