#include "autoplay/Seen.h"

#include <algorithm>

#include "engine/input/ScreenPoints.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"

namespace ks::autoplay {

namespace {

// Orders the pending lookups by the length of the name, then the name, and finds an object's name among
// them: most of a scene's names are told apart by their length alone.
struct ByName {
    static bool Less(std::string_view a, std::string_view b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
    bool operator()(const Seen* a, const Seen* b) const { return Less(a->Name(), b->Name()); }
    bool operator()(const Seen* a, std::string_view b) const { return Less(a->Name(), b); }
    bool operator()(std::string_view a, const Seen* b) const { return Less(a, b->Name()); }
};

}  // namespace

bool Seen::Stale(const Scene& scene) const {
    const GameObject* object = object_.Get();
    return !object || &object->scene() != &scene;
}

GameObject* Seen::Get(const Scene& scene) {
    if (Stale(scene)) object_.Reset(scene.Find(name_));
    return object_.Get();
}

void Seen::FindAll(const Scene& scene, std::vector<Seen>& seen, std::vector<Seen*>& pending) {
    pending.clear();
    for (Seen& s : seen) {
        if (!s.Stale(scene)) continue;
        s.object_.Reset();
        // A path ("Canvas/Win Panel") is not a name of one object: Find follows it.
        if (s.name_.find('/') != std::string::npos)
            s.Get(scene);
        else
            pending.push_back(&s);
    }
    if (pending.empty()) return;
    std::sort(pending.begin(), pending.end(), ByName{});
    Pending walk{pending, pending.size(), pending.front()->name_.size(), pending.back()->name_.size()};
    for (Transform* root : scene.Roots())
        if (!Walk(root->gameObject(), walk)) return;
}

bool Seen::Walk(GameObject& object, Pending& pending) {
    // Each object before its children, in order, as Scene::Find walks: the first object of a name wins.
    if (const size_t length = object.Name().size(); length >= pending.shortest && length <= pending.longest) {
        const auto [first, last] =
            std::equal_range(pending.seen.begin(), pending.seen.end(), object.Name(), ByName{});
        for (auto it = first; it != last; ++it) {
            if ((*it)->object_.Get()) continue;  // found earlier in the walk
            (*it)->object_.Reset(&object);
            if (--pending.left == 0) return false;
        }
    }
    for (Transform* child : object.transform().Children())
        if (!Walk(child->gameObject(), pending)) return false;
    return true;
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
