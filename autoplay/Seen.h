#pragma once
// Seen: what the bot sees of the scene, as a person sees the phone: whether a named widget or object
// is showing, and the screen point to press to reach it. Nothing here changes the scene.
// Design notes:
// - Lookups by name are kept as weak handles and found again after a scene reload (a stale handle reads
//   as nothing), so the per-frame look at the screen walks no object lists.
// - A name that is not there is looked for again at each look. FindAll looks for many in one walk of the
//   scene (the merge grid's 48 slot names, most of them not in a smaller grid), rather than a walk each.
// - A widget is showing when its object is active in the hierarchy and its image is not faded out (the
//   fire button fades to nothing while the player aims).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // Get for each of `seen`, in one walk of the scene for all those to be found again: the same objects
    // (the first of each name in hierarchy order). `pending` is the caller's room for the walk.
    static void FindAll(const Scene& scene, std::vector<Seen>& seen, std::vector<Seen*>& pending);
    // The object as last found, without a look: after FindAll, whether it found one.
    GameObject* Found() const { return object_.Get(); }

private:
    // Whether Get would look for the object again.
    bool Stale(const Scene& scene) const;
    // What FindAll's walk still looks for: `pending` sorted by ByName, the names' lengths.
    struct Pending {
        std::vector<Seen*>& seen;
        size_t left, shortest, longest;
    };
    // FindAll's walk below `object`; false once every pending name is found.
    static bool Walk(GameObject& object, Pending& pending);

    std::string name_;
    Ref<GameObject> object_;
};

}  // namespace ks::autoplay
