#pragma once
// ComponentList<T>: a scene service that knows every component of one type in the scene, so a query for
// the scene's cameras or canvases reads a short list instead of walking every object of a busy fight.
// Design notes:
// - A component joins when it is attached to an object (Component::Attached), before any lifecycle
//   callback: an Awake that looks for the main camera finds one that has not woken yet, as a walk would.
// - Entries are weak: a destroyed component drops out at the next query; nothing needs to leave.
// - Enabled() answers as a walk of the scene would: enabled components on objects active in the
//   hierarchy, in hierarchy order. It sorts each call (the hierarchy can be reordered without telling
//   anyone, and the lists hold a handful of entries) by insertion, into kept storage: no allocation.

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace ks {

template <class T>
class ComponentList final : public SceneService {
public:
    explicit ComponentList(Scene& /*scene*/) {}

    // Called from T's Attached.
    static void Join(T& component) {
        component.scene().template Service<ComponentList>().all_.emplace_back(&component);
    }

    // The scene's enabled components of type T on active objects that `keep` accepts, in hierarchy order
    // (only those are sorted). Valid until the next call; empty when the scene has none.
    template <class Keep>
    static const std::vector<T*>& Enabled(const Scene& scene, Keep&& keep) {
        static const std::vector<T*> kNone;
        auto* list = scene.template FindService<ComponentList>();
        return list ? list->Collect(keep) : kNone;
    }
    static const std::vector<T*>& Enabled(const Scene& scene) {
        return Enabled(scene, [](const T&) { return true; });
    }

private:
    template <class Keep>
    const std::vector<T*>& Collect(Keep& keep) {
        all_.erase(std::remove_if(all_.begin(), all_.end(), [](const Ref<T>& r) { return !r.Get(); }),
                   all_.end());
        enabled_.clear();
        for (const Ref<T>& r : all_) {
            T* c = r.Get();
            if (c->Enabled() && c->gameObject().ActiveInHierarchy() && keep(*c)) Insert(*c);
        }
        return enabled_;
    }

    void Insert(T& c) {
        size_t j = enabled_.size();
        enabled_.push_back(&c);
        while (j > 0 && Before(c, *enabled_[j - 1])) {
            enabled_[j] = enabled_[j - 1];
            --j;
        }
        enabled_[j] = &c;
    }

    static bool Before(const T& a, const T& b) {
        const GameObject& objectA = a.gameObject();
        const GameObject& objectB = b.gameObject();
        if (&objectA != &objectB) return objectA.transform().ComesBefore(objectB.transform());
        for (const auto& c : objectA.Components()) {
            if (c.get() == &a) return true;
            if (c.get() == &b) return false;
        }
        return false;
    }

    std::vector<Ref<T>> all_;
    std::vector<T*> enabled_;
};

}  // namespace ks
