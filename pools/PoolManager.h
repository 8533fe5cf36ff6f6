#pragma once
// PoolManager: the object pool of bullets, floating damage texts, merge items and bombs, by PoolType.
// Design notes:
// - No client holds it: at creation it fills its idle lists from the authored pooledObjects and then
//   answers the hub query GetItemFromPool and handles the hub event ReturnItemToPool. Clients give
//   objects back through SceneObjectExtension::ReturnPool (a delayed raise of that event).
// - Idle objects are inactive children of the pool's object; handed-out objects belong to the client
//   until returned. A kind that runs dry grows by one object, without bound.
// - A request without a parent puts the object under the kind's group object, "<kind> Parent" (for
//   example "GhostText Parent"): the first active scene object of that name, or one made at the scene
//   root on first use. The group is remembered, so later requests do not search the scene again while it
//   stays alive, active and so named.
// - A kind without an entry, or one that has run dry without a template that loads, is an error naming
//   the kind, and the request yields none; every caller checks for none.

#include <array>
#include <vector>

#include "core/EnumController.h"
#include "core/MonoSingleton.h"
#include "engine/math/Vector3.h"
#include "pools/PoolRecords.h"
#include "pools/PoolShelves.h"

namespace ks {

class PoolManager final : public MonoSingleton<PoolManager> {
public:
    // Per kind, the objects handed out and not yet returned.
    std::vector<OnPools> actives;
    // Per kind, the idle objects.
    std::vector<OnPools> onPools;
    // The kinds this pool serves, in authored order.
    std::vector<PooledObject> pooledObjects;

    // The number of records in actives: the number of kinds, not of handed-out objects.
    int ActivesCount() const { return static_cast<int>(actives.size()); }

    // Creates the start-up objects, then installs GetItem and ReturnPool on the hub.
    void Awake() override;

    // An object of the kind at position under parent (null: the kind's group object); none on error.
    GameObject* GetItem(PoolType type, Vector3 position, Transform* parent);
    // Takes the object back into the idle list of the kind (a null object is ignored).
    void ReturnPool(GameObject* object, PoolType type);
    // Debugging: requests one object of the kind at the pool's own position, with no parent.
    void TestPool(PoolType poolType);

private:
    PoolShelves<PoolType> Shelves();
    // The kind's group object, found or made.
    Transform& GroupParent(PoolType type);

    std::array<Ref<Transform>, EnumCount<PoolType>()> groups_;
};

}  // namespace ks
