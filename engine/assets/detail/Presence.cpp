/*
 * Keeps per-scene tables of template marks and spelled-out keys, indexed by instance id. The free
 * functions find the scene of an object or component and forward to its SceneAuthoring service.
 * Recording obtains the service by reference and adds entries through Slot, while lookups accept a
 * missing service or entry and return null without adding anything.
 */
#include "engine/assets/detail/Presence.h"

#include <algorithm>

#include "engine/assets/detail/Hierarchy.h"

namespace ks::detail {
namespace {

Scene& SceneOf(const Component& component) {
    return component.gameObject().scene();
}

}  // namespace

template <class V>
V& SceneAuthoring::Slot(std::unordered_map<int, Entry<V>>& table, size_t& pruneAt, const Object& object) {
    // Pruning waits until the table reaches the threshold, then resets it to twice the survivors,
    // at least 256: 200 left gives 400, 100 left gives 256. This keeps full sweeps rare as the
    // table grows.
    if (table.size() >= pruneAt) {
        for (auto it = table.begin(); it != table.end();)
            it = it->second.owner ? std::next(it) : table.erase(it);
        pruneAt = std::max<size_t>(256, table.size() * 2);
    }
    // Must follow the pruning, since a new entry has no owner until the next line and would be
    // swept away.
    Entry<V>& entry = table[object.GetInstanceID()];
    if (!entry.owner) entry.owner = Ref<Object>(const_cast<Object*>(&object));
    return entry.value;
}

void SceneAuthoring::Mark(const GameObject& root, std::string templatePath) {
    Slot(marks_, marksPruneAt_, root) = std::move(templatePath);
}

// The pointer leads into the table, so it is valid only while the entry exists.
const std::string* SceneAuthoring::MarkOf(const GameObject& object) const {
    auto it = marks_.find(object.GetInstanceID());
    return it == marks_.end() ? nullptr : &it->second.value;
}

Presence& SceneAuthoring::Record(const Object& object) {
    return Slot(presence_, presencePruneAt_, object);
}

const Presence* SceneAuthoring::Find(const Object& object) const {
    auto it = presence_.find(object.GetInstanceID());
    return it == presence_.end() ? nullptr : &it->second.value;
}

void MarkInstance(const GameObject& object, const std::string& templatePath) {
    object.scene().Service<SceneAuthoring>().Mark(object, templatePath);
}

const std::string* InstanceMark(const GameObject& object) {
    const SceneAuthoring* authoring = object.scene().FindService<SceneAuthoring>();
    return authoring ? authoring->MarkOf(object) : nullptr;
}

Presence& RecordPresence(const GameObject& object) {
    return object.scene().Service<SceneAuthoring>().Record(object);
}

Presence& RecordPresence(const Component& component) {
    return SceneOf(component).Service<SceneAuthoring>().Record(component);
}

const Presence* PresenceOf(const GameObject& object) {
    const SceneAuthoring* authoring = object.scene().FindService<SceneAuthoring>();
    return authoring ? authoring->Find(object) : nullptr;
}

const Presence* PresenceOf(const Component& component) {
    const SceneAuthoring* authoring = SceneOf(component).FindService<SceneAuthoring>();
    return authoring ? authoring->Find(component) : nullptr;
}

}  // namespace ks::detail
