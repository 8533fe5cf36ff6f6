// The object pool: what a bullet costs when it is handed out through the hub and returned, the way a
// fight uses the pool many times a second.
// Goal: no heap allocation per hand-out and return once the pool is warm (the lists keep their storage,
// the group object is remembered, nothing is instantiated while idle objects remain).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "core/ActionManager.h"
#include "core/CoreTypes.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Engine.h"
#include "pools/PoolManager.h"
#include "pools/PoolTypes.h"

namespace ks {
namespace {

// A pool of `count` idle bullets made from a template held in memory.
PoolManager& MakePool(Scene& scene, int count) {
    TypeRegistry& registry = TypeRegistry::Instance();
    RegisterEngineTypes(registry);
    RegisterCoreTypes(registry);
    RegisterPoolTypes(registry);
    AssetDatabase::LoadTemplateFromText(R"({"name": "Bullet"})", "templates/bench/Bullet");
    ActionManager::ClearActionManagerData();
    // Dormant first, so that the entries are in place when the pool's creation step runs.
    GameObject& object = scene.CreateDormant("Pool");
    PoolManager& pool = object.AddComponent<PoolManager>();
    PooledObject entry;
    entry.poolType = PoolType::PistolBullet;
    entry.startingCreateCount = count;
    entry.prefabs.emplace_back("templates/bench/Bullet");
    pool.pooledObjects.push_back(entry);
    scene.Wake(object);
    return pool;
}

// Hands out `batch` bullets without a parent (into their group object), then returns them all.
void BM_HandOutAndReturnBullets(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Bench");
    MakePool(scene, batch);
    std::vector<GameObject*> out;
    out.reserve(static_cast<size_t>(batch));
    auto cycle = [&] {
        for (int i = 0; i < batch; ++i)
            out.push_back(
                ActionManager::GetItemFromPool.Call(PoolType::PistolBullet, Vector3(0, 1, 2), nullptr));
        for (GameObject* bullet : out) ActionManager::ReturnItemToPool.Raise(bullet, PoolType::PistolBullet);
        out.clear();
    };
    cycle();  // warm: the group object and the lists' storage
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) cycle();
    state.counters["allocs/cycle"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * batch);
    ActionManager::ClearActionManagerData();
}
BENCHMARK(BM_HandOutAndReturnBullets)->Arg(1)->Arg(20);

}  // namespace
}  // namespace ks
