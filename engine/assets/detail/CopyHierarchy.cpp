// Deep copies of hierarchies through the type registry.
#include <unordered_map>

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/detail/Hierarchy.h"
#include "engine/log/Log.h"

namespace ks::detail {
namespace {

// Follows one value down to the references inside it: a null reference is left alone, list
// elements are visited in turn, and a record goes back through RemapRefs for its registered
// fields. An unregistered record is passed over.
void RemapValue(const ValueType& type, void* value, const RefMapper& map) {
    if (type.IsRef()) {
        if (Object* target = type.getRef(value)) type.setRef(value, map(target));
        return;
    }
    // MayHoldRefs also rules out std::vector<bool>, whose at is null and must not be called.
    if (type.kind == ValueKind::List && MayHoldRefs(*type.element)) {
        const size_t n = type.size(value);
        for (size_t i = 0; i < n; ++i) RemapValue(*type.element, type.at(value, i), map);
        return;
    }
    if (type.kind == ValueKind::Record)
        if (const TypeInfo* info = TypeRegistry::Instance().Find(*type.cppType)) RemapRefs(*info, value, map);
}

using CopyMap = std::unordered_map<const Object*, Object*>;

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
        // References are copied as they are here and still point at the originals until
        // CopyHierarchy remaps them.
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

// A record answers true without a look at its fields, which RemapValue visits later. False is a
// promise that the value can be skipped, so any new kind that holds references needs a case here.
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

void RemapRefs(const TypeInfo& type, void* owner, const RefMapper& map) {
    for (const FieldInfo& f : type.fields)
        if (MayHoldRefs(*f.type)) RemapValue(*f.type, f.Get(owner), map);
}

// Works in two passes, because a reference may point at something copied later, such as a
// component on the first child that refers to the second child. Only when CopyNode has finished is
// the map complete. A component skipped as unregistered is not in the map, so references to it
// keep pointing at the original.
GameObject& CopyHierarchy(const GameObject& source, Scene& scene, Transform* parent) {
    CopyMap map;
    std::vector<Copied> copies;
    GameObject& root = CopyNode(source, scene, parent, map, copies);
    // References to objects outside the copied hierarchy keep their targets.
    const RefMapper inside = [&map](Object* target) {
        auto it = map.find(target);
        return it == map.end() ? target : it->second;
    };
    for (const Copied& c : copies) RemapRefs(*c.type, static_cast<void*>(c.component), inside);
    return root;
}

}  // namespace ks::detail
