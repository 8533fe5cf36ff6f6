#include "engine/assets/Instantiate.h"

#include "engine/assets/detail/Hierarchy.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

// Where a copy without a parent goes: the active scene; without an engine (tools), the fallback.
Scene& TargetScene(Transform* parent, Scene* fallback) {
    if (parent) return parent->gameObject().scene();
    if (Engine* engine = Engine::CurrentOrNull())
        if (Scene* scene = engine->ActiveScene()) return *scene;
    if (fallback) return *fallback;
    // No scene to put it in: keep it out of harm's way, dormant, where nothing runs.
    Log::Error("Instantiate: there is no active scene");
    static Scene* limbo = new Scene("No active scene");
    return *limbo;
}

// A copy under a dormant parent (a template's prototype, as an authoring tool builds it) stays dormant
// with it: nothing of a prototype ever wakes.
GameObject& Finish(GameObject& copy, Scene& scene, const Transform* parent) {
    copy.SetName(copy.Name() + "(Clone)");
    if (!parent || !parent->gameObject().IsDormant()) scene.Wake(copy);
    return copy;
}

}  // namespace

GameObject& InstantiateIn(Scene& scene, const Template& original, Transform* parent) {
    // The copy keeps the prototype root's local pose: under a parent that is the template's own local pose,
    // at the root it is the template's pose as a world pose.
    GameObject& copy = detail::CopyHierarchy(original.Root(), scene, parent);
    detail::MarkInstance(copy, original.Path());
    return Finish(copy, scene, parent);
}

GameObject& Instantiate(const Template& original, Transform* parent) {
    return InstantiateIn(TargetScene(parent, nullptr), original, parent);
}

GameObject& Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    Scene& scene = TargetScene(parent, nullptr);
    GameObject& copy = detail::CopyHierarchy(original.Root(), scene, parent);
    detail::MarkInstance(copy, original.Path());
    copy.transform().SetPositionAndRotation(position, rotation);
    return Finish(copy, scene, parent);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    Scene& scene = TargetScene(parent, &original.scene());
    GameObject& copy = detail::CopyHierarchy(original, scene, parent);
    if (!parent)
        copy.transform().SetPositionAndRotation(original.transform().Position(),
                                                original.transform().Rotation());
    return Finish(copy, scene, parent);
}

}  // namespace ks
