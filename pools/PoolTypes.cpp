#include "pools/PoolTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "pools/MaterialManager.h"
#include "pools/ParticleManager.h"
#include "pools/PoolManager.h"
#include "pools/PrefabManager.h"

namespace ks {
namespace {

// Start-up objects of one kind: a few dozen in the game; ten thousand is far beyond any fight and still
// loads in seconds, where an unchecked count of two billion ran the machine out of memory.
constexpr int kMaxStartingCreateCount = 10000;

}  // namespace

void RegisterPoolTypes(TypeRegistry& registry) {
    // The run-time lists (actives, onPools) are not registered: they are rebuilt at every creation.
    registry.Record<PooledObject>("PooledObject")
        .Field("poolType", &PooledObject::poolType)
        .Field("startingCreateCount", &PooledObject::startingCreateCount)
        .Range(0, kMaxStartingCreateCount)
        .Field("prefabs", &PooledObject::prefabs);
    registry.Component<PoolManager>("PoolManager").Field("pooledObjects", &PoolManager::pooledObjects);

    registry.Record<PooledParticles>("PooledParticles")
        .Field("poolType", &PooledParticles::poolType)
        .Field("startingCreateCount", &PooledParticles::startingCreateCount)
        .Range(0, kMaxStartingCreateCount)
        .Field("prefabs", &PooledParticles::prefabs);
    registry.Component<ParticleManager>("ParticleManager")
        .Field("pooledParticles", &ParticleManager::pooledParticles);

    registry.Record<EnemyPrefab>("EnemyPrefab")
        .Field("enemyType", &EnemyPrefab::enemyType)
        .Field("enemyPrefab", &EnemyPrefab::enemyPrefab);
    registry.Record<EnemyGroups>("EnemyGroups")
        .Field("type", &EnemyGroups::type)
        .Field("enemyPrefabs", &EnemyGroups::enemyPrefabs);
    registry.Record<GunModels>("GunModels")
        .Field("gunModelType", &GunModels::gunModelType)
        .Field("gunPrefab", &GunModels::gunPrefab);
    registry.Record<GunPrefabs>("GunPrefabs")
        .Field("gunType", &GunPrefabs::gunType)
        .Field("gunModels", &GunPrefabs::gunModels);
    registry.Record<MergableGunModel>("MergableGunModel")
        .Field("gunModelType", &MergableGunModel::gunModelType)
        .Field("gunType", &MergableGunModel::gunType)
        .Field("gunPrefab", &MergableGunModel::gunPrefab);
    registry.Record<OutfitModel>("OutfitModel")
        .Field("type", &OutfitModel::type)
        .Field("modelPrefab", &OutfitModel::modelPrefab);
    registry.DataAsset<PrefabManager>("PrefabManager")
        .Field("enemyGroups", &PrefabManager::enemyGroups)
        .Field("gunPrefabs", &PrefabManager::gunPrefabs)
        .Field("outfitModels", &PrefabManager::outfitModels)
        .Field("mergableGunModels", &PrefabManager::mergableGunModels);

    registry.DataAsset<MaterialManager>("MaterialManager");
}

}  // namespace ks
