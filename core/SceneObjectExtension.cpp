/*
 * Helpers over scene objects that keep no state of their own: a timed return to the pool, child
 * lookups, layer and parent changes, component copying, and position calculations. The pool return
 * goes through Run::After and then raises a hub event, so it depends on both the delayed-call host
 * and the hub's current subscribers. An unknown layer or an unregistered component type logs a
 * warning and changes nothing.
 */
#include "core/SceneObjectExtension.h"

#include <string>

#include "core/ActionManager.h"
#include "engine/assets/ComponentCopy.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/runtime/Random.h"
#include "engine/scene/Layers.h"

namespace ks::SceneObjectExtension {

RunHandle ReturnPool(GameObject& particle, PoolType poolType, float time) {
    // The hub is read only when the delay is over: a hub emptied meanwhile makes this a no-op. A pooled
    // object destroyed meanwhile (its scene went) has nothing left to return.
    return Run::After(time, [object = Ref<GameObject>(&particle), poolType] {
        GameObject* target = object.Get();
        // Raise writes to the trace even when nobody listens, so this check also keeps an emptied
        // hub from recording a return that did not happen.
        if (!target || ActionManager::ReturnItemToPool.IsEmpty()) return;
        ActionManager::ReturnItemToPool.Raise(target, poolType);
    });
}

// Tests all direct children before descending, then searches one child's whole subtree before the
// next. A match deep under the first child therefore wins over a shallower one under the second.
// aParent itself is not tested.
Transform* FindDeepChild(const Transform& aParent, std::string_view aName) {
    for (Transform* child : aParent.Children())
        if (child->Name() == aName) return child;
    for (Transform* child : aParent.Children())
        if (Transform* found = FindDeepChild(*child, aName)) return found;
    return nullptr;
}

namespace {

int LayerOrWarn(std::string_view layer) {
    const int index = Layers::NameToLayer(layer);
    if (index < 0)
        Log::Warning("Layer \"" + std::string(layer) + "\" is not defined in the project settings");
    return index;
}

void SetLayerBelow(GameObject& obj, int layer) {
    obj.SetLayer(layer);
    for (Transform* child : obj.transform().Children()) SetLayerBelow(child->gameObject(), layer);
}

}  // namespace

void SetLayerRecursively(GameObject& obj, std::string_view layer) {
    // The name is resolved once here, so an unknown layer warns once rather than once per
    // descendant.
    const int index = LayerOrWarn(layer);
    if (index >= 0) SetLayerBelow(obj, index);
}

void SetLayer(GameObject& obj, std::string_view layer) {
    const int index = LayerOrWarn(layer);
    if (index >= 0) obj.SetLayer(index);
}

void SetParentAndResetTransform(Transform& transform, Transform* parent) {
    // The parent comes first because the local values set below are relative to it.
    transform.SetParent(parent);
    transform.SetLocalPosition(Vector3::Zero());
    transform.SetLocalEulerAngles(Vector3::Zero());
    transform.SetLocalScale(Vector3::One());
}

Transform* GetFirstChild(const Transform& transform) {
    return transform.ChildCount() > 0 ? transform.GetChild(0) : nullptr;
}

Transform* GetLastChild(const Transform& transform) {
    return transform.ChildCount() > 0 ? transform.GetChild(transform.ChildCount() - 1) : nullptr;
}

Transform* GetRandomChild(const Transform& transform) {
    // With no children there is no valid index to draw, so this returns before Random is asked.
    if (transform.ChildCount() == 0) return nullptr;
    return transform.GetChild(Random::Range(0, transform.ChildCount()));
}

Component* CopyComponent(const Component& original, GameObject& destination) {
    // Every engine component keeps its settings (collider sizes and centres, joint limits, body masses)
    // as registered fields, so one registry copy covers what other engines copy type by type.
    const TypeInfo* type = TypeRegistry::Instance().FindFor(original);
    if (!type || !type->create) {
        Log::Warning("CopyComponent: " + TypeRegistry::Instance().NameOf(typeid(original)) +
                     " is not a registered component type; nothing was copied to " + destination.Name());
        return nullptr;
    }
    // The component is attached before its fields are filled, so code that runs during
    // AddComponent does not see the copied settings.
    Component& copy = destination.AddComponent(type->create(), type->callbackFlags);
    CopyComponentFields(original, copy);
    return &copy;
}

// Position and rotation are reset in world space but scale in local space. Under an unrotated,
// unscaled parent at (5, 0, 0), the local position becomes (-5, 0, 0).
void Reset(Transform& transform) {
    transform.SetPosition(Vector3::Zero());
    transform.SetRotation(Quaternion::Identity());
    transform.SetLocalScale(Vector3::One());
}

Transform* GetClosestTarget(const Transform& transform, std::span<Transform* const> targets) {
    Transform* best = nullptr;
    float bestDistance = 0.f;
    const Vector3 from = transform.Position();
    for (Transform* target : targets) {
        if (!target) continue;
        const float distance = Vector3::Distance(from, target->Position());
        // The null test accepts the first usable target at whatever distance, so the initial 0 is
        // never compared. The strict comparison keeps the earlier target on a tie.
        if (!best || distance < bestDistance) {
            best = target;
            bestDistance = distance;
        }
    }
    return best;
}

// Returns an index; ties keep the lower one. An empty span also gives 0, so the caller must check
// for that before indexing.
int GetClosestPosition(const Vector3& vector, std::span<const Vector3> targets) {
    int best = 0;
    for (size_t i = 1; i < targets.size(); ++i)
        if (Vector3::Distance(vector, targets[i]) <
            Vector3::Distance(vector, targets[static_cast<size_t>(best)]))
            best = static_cast<int>(i);
    return best;
}

std::vector<Vector3> GetPath(std::span<Transform* const> transforms) {
    std::vector<Vector3> out;
    out.reserve(transforms.size());
    // A null entry becomes a zero point instead of being dropped, so point i still belongs to
    // transform i.
    for (Transform* t : transforms) out.push_back(t ? t->Position() : Vector3::Zero());
    return out;
}

std::vector<Vector3> GetLocalPath(std::span<Transform* const> transforms) {
    std::vector<Vector3> out;
    out.reserve(transforms.size());
    for (Transform* t : transforms) out.push_back(t ? t->LocalPosition() : Vector3::Zero());
    return out;
}

std::vector<Vector3> GetPath(const Transform& transform, const Transform& target) {
    const Vector3 from = transform.Position();
    const Vector3 to = target.Position();
    // From (0, 0, 0) to a target at (0, 0, 4) facing +z, the points have z = 0, 2 and 5.5: the
    // path ends past the target.
    return {from, (from + to) * 0.5f, to + target.Forward() * 1.5f};
}

Vector3 GetCenterOfObjects(std::span<Transform* const> objects) {
    Vector3 sum;
    int count = 0;
    for (Transform* t : objects) {
        if (!t) continue;
        sum += t->Position();
        ++count;
    }
    if (count == 0) {
        Log::Warning("List of objects is empty or null.");
        return Vector3::Zero();
    }
    // Divides by the non-null entries, not the span size: x positions 0 and 6 plus a null give 3,
    // not 2.
    return sum / static_cast<float>(count);
}

void CenterOnChildred(Transform& aParent) {
    // Without children the centre is undefined (a division by zero); leaving the parent where it is
    // is the only answer that moves nothing unexpectedly.
    if (aParent.ChildCount() == 0) return;
    // A copy of the list, since the loop below detaches the children while walking it.
    const std::vector<Transform*> children = aParent.Children();
    Vector3 sum;
    for (Transform* child : children) {
        sum += child->Position();
        // Detached with world placement kept, so that moving the parent does not drag the children
        // along; the last loop attaches them again in their former order.
        child->SetParent(nullptr, true);
    }
    const float n = static_cast<float>(children.size());
    aParent.SetPosition(Vector3(sum.x / n, (0.5f + sum.y) / n, sum.z / n));
    for (Transform* child : children) child->SetParent(&aParent, true);
}

}  // namespace ks::SceneObjectExtension
