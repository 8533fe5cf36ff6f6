// Bullets in a fight: what a shot costs from the pool's hand-out through its flight to its return, hits
// and misses alike, the way shooters send them many times a second.
// Goal: no heap allocation per shot once the pool and the tween storage are warm: the flight tween, its
// callbacks, the 0.05 s delayed call of a miss and the delayed pool return (whose closure Run holds inline)
// live in reused storage; allocs/shot shows 0.
#include <benchmark/benchmark.h>

#include "app/GameRegistration.h"
#include "bench/support/AllocationCounter.h"
#include "core/ActionManager.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "player/Bullet.h"

namespace ks {
namespace {

constexpr const char* kScene = R"([
    {"name": "Managers", "components": [{"type": "ZelmManagers"}]},
    {"name": "Pool", "components": [{"type": "PoolManager", "pooledObjects": [
        {"poolType": "PistolBullet", "startingCreateCount": 8, "prefabs": [{"asset": "templates/bench/Bullet"}]}]}]},
    {"name": "Target", "position": [0, 0, 10], "components": [{"type": "BoxCollider"}]}
])";

// Fires `shots` bullets, half at the target 10 m away and half into nothing, and runs the frames until
// every one is back in the pool.
void BM_BulletFlights(benchmark::State& state) {
    const int shots = static_cast<int>(state.range(0));
    TypeRegistry& registry = TypeRegistry::Instance();
    RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    AssetDatabase::LoadTemplateFromText(
        R"({"name": "Bullet", "components": [{"type": "Bullet", "particle": {"ref": "Trail"}}],
            "children": [{"name": "Trail", "active": false}]})",
        "templates/bench/Bullet");
    ActionManager::ClearActionManagerData();
    Engine engine;
    TweenSystem tweens;
    engine.AddSystem(&tweens);
    Scene& scene = engine.CreateEmptyScene("Bench");
    AssetDatabase::BuildSceneFromText(scene, kScene, "bench scene");
    Transform* target = &scene.Find("Target")->transform();

    auto volley = [&] {
        for (int i = 0; i < shots; ++i) {
            GameObject* object =
                ActionManager::GetItemFromPool.Call(PoolType::PistolBullet, Vector3(0, 1, 0), nullptr);
            Bullet* bullet = object ? object->GetComponent<Bullet>() : nullptr;
            if (!bullet) continue;
            if (i % 2 == 0)
                bullet->Push(BulletType::FromEnemy, target->Position(), target, 10.f);
            else
                bullet->Push(BulletType::FromEnemy, Vector3(0, 1, 50), nullptr, 0.f);
        }
        engine.RunFor(0.8);  // the longest flight (a miss, 0.75 s) and the return after it
    };
    volley();  // warm: pool lists, tween slots, routine frames
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) volley();
    state.counters["allocs/shot"] = static_cast<double>(bench::AllocationCount() - before) /
                                    static_cast<double>(state.iterations() * shots);
    state.SetItemsProcessed(state.iterations() * shots);
    engine.RemoveSystem(&tweens);
    ActionManager::ClearActionManagerData();
}
BENCHMARK(BM_BulletFlights)->Arg(2)->Arg(8);

}  // namespace
}  // namespace ks
