#pragma once
// SceneObjectExtension: helpers over scene objects and transforms (delayed pool return, hierarchy
// searches, layers, poses, paths, component copy).
// Design notes:
// - Nothing here keeps state; ReturnPool's pending returns are routines on ZelmManagers (see Run.h).
// - Where the game would index an empty child list, these return null instead of failing.
// - Lists are taken as spans so that arrays, vectors and single values all pass without copies.

#include <span>
#include <string_view>
#include <vector>

#include "core/EnumController.h"
#include "core/Run.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ks::SceneObjectExtension {

// After `time` seconds raises ReturnItemToPool(particle, poolType), if the slot is not empty then and the
// object still exists. Until then the object stays active where it is.
RunHandle ReturnPool(GameObject& particle, PoolType poolType, float time);

// The first transform named aName below aParent: a direct child first, else the same search below each
// child in order; null when none.
Transform* FindDeepChild(const Transform& aParent, std::string_view aName);

// Sets the named layer on obj and every descendant (a warning and nothing else for an unknown name).
void SetLayerRecursively(GameObject& obj, std::string_view layer);
// Sets the named layer on obj alone.
void SetLayer(GameObject& obj, std::string_view layer);

// Parents transform under parent, then zero local position and angles and unit local scale.
void SetParentAndResetTransform(Transform& transform, Transform* parent);

// The first, last or a uniformly random child; null without children.
Transform* GetFirstChild(const Transform& transform);
Transform* GetLastChild(const Transform& transform);
Transform* GetRandomChild(const Transform& transform);

// Every T on the descendants of self (inactive ones too when asked), none of self's own object.
template <class T>
std::vector<T*> GetComponentsInChildrenWithoutSelf(const Transform& self, bool includeInActive) {
    std::vector<T*> out;
    for (Transform* child : self.Children())
        for (T* found : child->gameObject().GetComponentsInChildren<T>(includeInActive)) out.push_back(found);
    return out;
}

// Adds to destination a component of original's exact type with every registered field copied; null
// when the type is not registered or the new component is not a T.
Component* CopyComponent(const Component& original, GameObject& destination);
template <class T>
T* CopyComponent(const Component& original, GameObject& destination) {
    return dynamic_cast<T*>(CopyComponent(original, destination));
}

// World position zero, identity rotation, unit local scale.
void Reset(Transform& transform);

// The target nearest to transform (the earlier on a tie); null for an empty list.
Transform* GetClosestTarget(const Transform& transform, std::span<Transform* const> targets);
// The index of the position nearest to vector (the earlier on a tie); 0 for an empty list.
int GetClosestPosition(const Vector3& vector, std::span<const Vector3> targets);

// The world positions of the transforms, in order.
std::vector<Vector3> GetPath(std::span<Transform* const> transforms);
// The local positions of the transforms, in order.
std::vector<Vector3> GetLocalPath(std::span<Transform* const> transforms);
// Three points: transform's position, the midpoint to target, target's position 1.5 m along its forward.
std::vector<Vector3> GetPath(const Transform& transform, const Transform& target);

// The mean world position (null entries are left out); zero after the warning "List of objects is empty
// or null." when there is nothing to average.
Vector3 GetCenterOfObjects(std::span<Transform* const> objects);

// Moves aParent to the centre of its children, the children keeping their world positions. The centre's
// y is (0.5 + sum of y) / n, as the game has always placed it. A parent without children stays put.
void CenterOnChildred(Transform& aParent);

}  // namespace ks::SceneObjectExtension
