#pragma once
// Seen: what the bot sees of the scene, as a person sees the phone: whether a named widget or object
// is showing, and the screen point to press to reach it. Nothing here changes the scene.
// Design notes:
// - Lookups by name are kept as weak handles and found again after a scene reload (a stale handle reads
//   as nothing), so the per-frame look at the screen walks no object lists.
// - A widget is showing when its object is active in the hierarchy and its image is not faded out (the
//   fire button fades to nothing while the player aims).

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace ks {
class Scene;
}

namespace ks::autoplay {

// One named thing on the screen, found once per scene.
class Seen {
public:
    explicit Seen(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // The object, found again after a reload; null when the scene has none.
    GameObject* Get(const Scene& scene);
    // Active and not faded out.
    bool Showing(const Scene& scene);
    // Where to press, when on screen.
    std::optional<Vector2> Point(const Scene& scene);
    // Forget the object (a new scene).
    void Forget() { object_.Reset(); }

private:
    std::string name_;
    Ref<GameObject> object_;
};

}  // namespace ks::autoplay
