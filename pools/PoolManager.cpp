#include "pools/PoolManager.h"

#include <string>
#include <string_view>

#include "core/ActionManager.h"
#include "engine/scene/Scene.h"

namespace ks {

namespace {

constexpr std::string_view kGroupSuffix = " Parent";

std::string GroupName(PoolType type) {
    const std::string_view kind = EnumName(type);
    return (kind.empty() ? std::to_string(static_cast<int>(type)) : std::string(kind)) +
           std::string(kGroupSuffix);
}

bool IsUsableGroup(const Transform& t, std::string_view name) {
    const GameObject& object = t.gameObject();
    return object.ActiveInHierarchy() && !object.IsDestroyPending() && object.Name() == name;
}

// The first active object of this name in hierarchy order; inactive subtrees hold no active object.
Transform* FindActiveNamed(const Transform& t, std::string_view name) {
    if (!t.gameObject().ActiveInHierarchy()) return nullptr;
    if (IsUsableGroup(t, name)) return const_cast<Transform*>(&t);
    for (Transform* child : t.Children())
        if (Transform* found = FindActiveNamed(*child, name)) return found;
    return nullptr;
}

}  // namespace

void PoolManager::Awake() {
    Shelves().Fill();
    ActionManager::GetItemFromPool.Add(*this, &PoolManager::GetItem);
    ActionManager::ReturnItemToPool.Add(*this, &PoolManager::ReturnPool);
}

GameObject* PoolManager::GetItem(PoolType type, Vector3 position, Transform* parent) {
    PoolShelves<PoolType> shelves = Shelves();
    // Checked first so that a kind without an entry does not leave a group object behind.
    if (!shelves.Serves(type)) return shelves.HandOut(type, position, parent);
    if (!parent) parent = &GroupParent(type);
    return shelves.HandOut(type, position, parent);
}

void PoolManager::ReturnPool(GameObject* object, PoolType type) {
    if (object) Shelves().TakeBack(*object, type);
}

void PoolManager::TestPool(PoolType poolType) {
    GetItem(poolType, transform().Position(), nullptr);
}

PoolShelves<PoolType> PoolManager::Shelves() {
    return PoolShelves<PoolType>(pooledObjects, onPools, actives, transform(), "PoolManager");
}

Transform& PoolManager::GroupParent(PoolType type) {
    const auto index = static_cast<size_t>(type);
    Ref<Transform>* cached = index < groups_.size() ? &groups_[index] : nullptr;
    const std::string_view kind = EnumName(type);
    if (cached) {
        // The remembered group still counts while it is alive, active and named "<kind> Parent".
        if (Transform* group = cached->Get()) {
            const std::string& name = group->Name();
            if (IsUsableGroup(*group, name) && name.size() == kind.size() + kGroupSuffix.size() &&
                name.starts_with(kind) && name.ends_with(kGroupSuffix))
                return *group;
        }
    }
    const std::string name = GroupName(type);
    Transform* found = nullptr;
    for (Transform* root : scene().Roots())
        if ((found = FindActiveNamed(*root, name))) break;
    if (!found) found = &scene().CreateGameObject(name).transform();
    // Room for the kind's pool from the start: handing out more at once than before allocates nothing.
    for (const PooledObject& entry : pooledObjects)
        if (entry.poolType == type && entry.startingCreateCount > 0)
            found->ReserveChildren(static_cast<size_t>(entry.startingCreateCount));
    if (cached) cached->Reset(found);
    return *found;
}

}  // namespace ks
