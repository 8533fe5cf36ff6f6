// Deep copies of hierarchies through the type registry, and the template-instance marks.
#include <algorithm>
#include <unordered_map>

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/detail/Hierarchy.h"
#include "engine/assets/detail/Presence.h"
#include "engine/log/Log.h"

namespace ks::detail {
namespace {

struct Mark {
    Ref<GameObject> object;
    std::string templatePath;
};

struct ObjectPresence {
    Ref<Object> object;
    Presence presence;
};

struct Marks {
    std::unordered_map<int, Mark> byId;
    size_t pruneAt = 1024;
    std::unordered_map<int, ObjectPresence> presence;
    size_t presencePruneAt = 4096;
    std::unordered_map<const void*, Presence> dataPresence;
};

Marks& AllMarks() {
    static Marks marks;
    return marks;
}

using CopyMap = std::unordered_map<const Object*, Object*>;

bool MayHoldRefs(const ValueType& type) {
    switch (type.kind) {
        case ValueKind::ObjectRef:
        case ValueKind::TransformRef:
        case ValueKind::ComponentRef:
        case ValueKind::Record:
            return true;
        case ValueKind::List:
            return !type.getBit && MayHoldRefs(*type.element);
        default:
            return false;
    }
}

void Remap(const ValueType& type, void* value, const CopyMap& map) {
    if (type.IsRef()) {
        Object* target = type.getRef(value);
        if (!target) return;
        if (auto it = map.find(target); it != map.end()) type.setRef(value, it->second);
        return;
    }
    if (type.kind == ValueKind::List && MayHoldRefs(*type.element)) {
        const size_t n = type.size(value);
        for (size_t i = 0; i < n; ++i) Remap(*type.element, type.at(value, i), map);
        return;
    }
    if (type.kind == ValueKind::Record) {
        const TypeInfo* info = TypeRegistry::Instance().Find(*type.cppType);
        if (!info) return;
        for (const FieldInfo& f : info->fields)
            if (MayHoldRefs(*f.type)) Remap(*f.type, f.Get(value), map);
    }
}

struct Copied {
    const TypeInfo* type;
    Component* component;
};

GameObject& CopyNode(const GameObject& source, Scene& scene, Transform* parent, CopyMap& map,
                     std::vector<Copied>& copies) {
    GameObject& copy = scene.CreateDormant(source.Name(), parent);
    copy.SetLayer(source.Layer());
    copy.SetTag(source.Tag());
    const Transform& from = source.transform();
    Transform& to = copy.transform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    map[&source] = &copy;
    map[&from] = &to;
    const auto& components = source.Components();
    for (size_t i = 1; i < components.size(); ++i) {
        const Component& original = *components[i];
        const TypeInfo* type = TypeRegistry::Instance().FindFor(original);
        if (!type || !type->create) {
            Log::Warning("Instantiate: a component of \"" + source.Name() + "\" has an unregistered type (" +
                         TypeRegistry::Instance().NameOf(typeid(original)) + ") and is not copied");
            continue;
        }
        Component& made = copy.AddComponent(type->create(), type->callbackFlags);
        made.SetEnabled(original.Enabled());
        for (const FieldInfo& f : type->fields)
            f.type->assign(f.Get(static_cast<void*>(&made)), f.Get(&original));
        map[&original] = &made;
        copies.push_back({type, &made});
    }
    if (const std::string* mark = InstanceMark(source)) MarkInstance(copy, *mark);
    for (const Transform* child : from.Children()) CopyNode(child->gameObject(), scene, &to, map, copies);
    copy.SetActive(source.ActiveSelf());
    return copy;
}

}  // namespace

void MarkInstance(const GameObject& object, const std::string& templatePath) {
    Marks& marks = AllMarks();
    if (marks.byId.size() >= marks.pruneAt) {
        PruneMarks();
        marks.pruneAt = std::max<size_t>(1024, marks.byId.size() * 2);
    }
    marks.byId[object.GetInstanceID()] = {Ref<GameObject>(const_cast<GameObject*>(&object)), templatePath};
}

const std::string* InstanceMark(const GameObject& object) {
    const Marks& marks = AllMarks();
    auto it = marks.byId.find(object.GetInstanceID());
    return it == marks.byId.end() ? nullptr : &it->second.templatePath;
}

void PruneMarks() {
    auto& byId = AllMarks().byId;
    for (auto it = byId.begin(); it != byId.end();) it = it->second.object ? std::next(it) : byId.erase(it);
    auto& presence = AllMarks().presence;
    for (auto it = presence.begin(); it != presence.end();)
        it = it->second.object ? std::next(it) : presence.erase(it);
}

Presence& RecordPresence(const Object& object) {
    Marks& marks = AllMarks();
    if (marks.presence.size() >= marks.presencePruneAt) {
        PruneMarks();
        marks.presencePruneAt = std::max<size_t>(4096, marks.presence.size() * 2);
    }
    ObjectPresence& slot = marks.presence[object.GetInstanceID()];
    if (!slot.object) slot.object = Ref<Object>(const_cast<Object*>(&object));
    return slot.presence;
}

Presence& RecordPresence(const void* data) {
    return AllMarks().dataPresence[data];
}

namespace {
int g_presenceIgnored = 0;
}  // namespace

PresenceIgnored::PresenceIgnored() {
    ++g_presenceIgnored;
}
PresenceIgnored::~PresenceIgnored() {
    --g_presenceIgnored;
}

const Presence* PresenceOf(const Object& object) {
    if (g_presenceIgnored) return nullptr;
    const auto& presence = AllMarks().presence;
    auto it = presence.find(object.GetInstanceID());
    return it == presence.end() ? nullptr : &it->second.presence;
}

const Presence* PresenceOf(const void* data) {
    if (g_presenceIgnored) return nullptr;
    const auto& presence = AllMarks().dataPresence;
    auto it = presence.find(data);
    return it == presence.end() ? nullptr : &it->second;
}

void ForgetDataPresence(const void* data) {
    AllMarks().dataPresence.erase(data);
}
void ForgetAllDataPresence() {
    AllMarks().dataPresence.clear();
}

GameObject& CopyHierarchy(const GameObject& source, Scene& scene, Transform* parent) {
    CopyMap map;
    std::vector<Copied> copies;
    GameObject& root = CopyNode(source, scene, parent, map, copies);
    for (const Copied& c : copies)
        for (const FieldInfo& f : c.type->fields)
            if (MayHoldRefs(*f.type)) Remap(*f.type, f.Get(static_cast<void*>(c.component)), map);
    return root;
}

}  // namespace ks::detail
