/*
 * Copies the registered fields of one component onto another, then redirects the copied references
 * that pointed into the source model. The two-argument form finds both model roots with FindRoots
 * and hands over to the four-argument form, which assigns first and remaps second. Follow chooses
 * the new target of a reference, using the path of names to find the object and Counterpart to
 * find a component on it.
 */
#include "engine/assets/ComponentCopy.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/assets/detail/Hierarchy.h"
#include "engine/assets/detail/ObjectPath.h"
#include "engine/log/Log.h"

namespace ks {
namespace {

// The root counts as below itself, because the walk starts at the object's own transform.
bool IsBelow(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

std::string NamePath(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.transform().Parent(); t; t = t->Parent())
        path = t->gameObject().Name() + "/" + path;
    return path;
}

const GameObject& OwnerOf(const Object& target) {
    if (const auto* component = dynamic_cast<const Component*>(&target)) return component->gameObject();
    return static_cast<const GameObject&>(target);
}

// The component of the same exact type and index among that type on `object`.
Component* Counterpart(const Component& original, const GameObject& object) {
    // If the original is the second of its type, index becomes 1: the first match on the other
    // object lowers it to 0 and the second is returned. Other types leave the count alone, as
    // typeid is tested first.
    size_t index = 0;
    for (const auto& c : original.gameObject().Components()) {
        if (c.get() == &original) break;
        const Component& other = *c;
        if (typeid(other) == typeid(original)) ++index;
    }
    for (const auto& c : object.Components()) {
        const Component& candidate = *c;
        if (typeid(candidate) == typeid(original) && index-- == 0) return c.get();
    }
    return nullptr;
}

// Where a reference into the source model points in the target model; null when there is no such place.
Object* Follow(Object* target, const GameObject& sourceRoot, const GameObject& targetRoot) {
    const GameObject& owner = OwnerOf(*target);
    if (!IsBelow(owner, sourceRoot)) return target;
    std::vector<detail::PathSegment> segments;
    std::string expected;
    GameObject* there = nullptr;
    // PathBelow is dereferenced unchecked, relying on the IsBelow test above having returned for
    // owners outside the source model.
    if (detail::ParsePath(*detail::PathBelow(sourceRoot, owner), segments, expected))
        there = detail::FindBelow(targetRoot, segments);
    Object* found = nullptr;
    if (there) {
        if (dynamic_cast<const GameObject*>(target))
            found = there;
        else if (dynamic_cast<const Transform*>(target))
            found = &there->transform();
        else
            found = Counterpart(static_cast<const Component&>(*target), *there);
    }
    if (!found) {
        const std::string where =
            there ? NamePath(*there) : NamePath(targetRoot) + "/" + *detail::PathBelow(sourceRoot, owner);
        Log::Warning("CopyComponent: \"" + where + "\" has no " +
                     (dynamic_cast<const GameObject*>(target)
                          ? std::string("object")
                          : TypeRegistry::Instance().NameOf(typeid(*target))) +
                     " like \"" + NamePath(owner) + "\"; the copied reference is left empty");
    }
    return found;
}

void FindRoots(const GameObject& from, const GameObject& to, const GameObject*& sourceRoot,
               const GameObject*& targetRoot) {
    sourceRoot = &from;
    targetRoot = &to;
    // Same-named children of one parent are themselves the roots, since the shared parent stops
    // the climb. For two components on one object the loop never runs and both roots are that
    // object.
    while (sourceRoot != targetRoot && sourceRoot->Name() == targetRoot->Name()) {
        const Transform* up = sourceRoot->transform().Parent();
        const Transform* upTarget = targetRoot->transform().Parent();
        if (!up || !upTarget || up == upTarget) break;
        sourceRoot = &up->gameObject();
        targetRoot = &upTarget->gameObject();
    }
}

}  // namespace

bool CopyComponentFields(const Component& from, Component& to, const GameObject& sourceRoot,
                         const GameObject& targetRoot) {
    const TypeInfo* type = TypeRegistry::Instance().FindFor(from);
    if (!type || type != TypeRegistry::Instance().FindFor(to)) return false;
    if (&from == &to) return true;
    // Until the remapping below, `to` may hold references into the source model. RemapRefs is
    // given `to`, so the references held by `from` stay as they were.
    for (const FieldInfo& f : type->fields) f.type->assign(f.Get(static_cast<void*>(&to)), f.Get(&from));
    if (&sourceRoot == &targetRoot) return true;
    detail::RemapRefs(*type, static_cast<void*>(&to),
                      [&](Object* target) { return Follow(target, sourceRoot, targetRoot); });
    return true;
}

bool CopyComponentFields(const Component& from, Component& to) {
    const GameObject* sourceRoot = nullptr;
    const GameObject* targetRoot = nullptr;
    FindRoots(from.gameObject(), to.gameObject(), sourceRoot, targetRoot);
    return CopyComponentFields(from, to, *sourceRoot, *targetRoot);
}

}  // namespace ks
