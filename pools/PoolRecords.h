#pragma once
// PoolRecords: the records both pools keep, for either kind enumeration (PoolType, ParticleType).
// Design notes:
// - PoolEntry is authored (one per kind: start count and templates); PoolList is run-time (the idle or
//   the handed-out objects of one kind). The object pool calls them PooledObject and OnPools, the particle
//   pool PooledParticles and UsingParticles; the aliases keep those names.
// - Lists hold weak handles: the pool never destroys an object, but a client or a parent may, and a
//   destroyed object must then drop out of the lists instead of dangling.

#include <vector>

#include "core/EnumController.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"

namespace ks {

// The authored entry of one kind.
template <class Kind>
struct PoolEntry {
    Kind poolType{};
    // Objects created when the pool is created.
    int startingCreateCount = 0;
    // Every new object of the kind comes from one of these, chosen uniformly at random.
    std::vector<AssetRef<Template>> prefabs;
};

// The objects of one kind in one state (idle, or handed out).
template <class Kind>
struct PoolList {
    Kind poolType{};
    std::vector<Ref<GameObject>> list;
};

using PooledObject = PoolEntry<PoolType>;
using OnPools = PoolList<PoolType>;
using PooledParticles = PoolEntry<ParticleType>;
using UsingParticles = PoolList<ParticleType>;

}  // namespace ks
