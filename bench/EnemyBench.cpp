// Enemies in a running fight: what a frame costs while four enemies of the bundled content stand at
// their covers, face the player every physics step, lean out and fire bursts, and their shots fly.
// Goal: no heap allocation per frame from the enemies themselves once the fight is warm (facing, the
// attack routines, rays, animation cross-fades). Known: every shot still allocates outside the enemies:
// a pooled bullet joins and leaves the physics world each time it is handed out and returned (Bullet's
// bodies and colliders), and its delayed return costs one more (see BulletBench); allocs/frame (about
// 0.6 for four rifles) is those, traced back to PoolShelves and PhysicsWorld.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/GameRegistration.h"
#include "bench/support/AllocationCounter.h"
#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "levels/EnemyWave.h"

namespace ks {
namespace {

// Text built by appending: g++ 12 warns falsely on some chains of operator+ with literals.
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out += part;
    return out;
}

std::string Enemy(const std::string& name, float x, const std::string& cover) {
    return Join({R"({"template": "templates/enemies/Enemy", "name": ")", name, R"(", "position": [)",
                 std::to_string(x),
                 R"(, 0, 0], "override": {"EnemyMovement": {"coverWalls": [{"ref": "Level/)", cover,
                 R"("}]}}})"});
}

std::string Cover(const std::string& name, float x) {
    return Join(
        {R"({"name": ")", name,
         R"(", "components": [{"type": "CoverWall", "coverType": "Uncovered", "pathPoints": [{"ref": "Level/)",
         name, R"(/Point"}]}], "children": [{"name": "Point", "position": [)", std::to_string(x),
         R"(, 0, 3]}]})"});
}

void BM_EnemiesFighting(benchmark::State& state) {
    const std::filesystem::path assets =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
    AssetDatabase::SetRoot(assets.string());
    TypeRegistry& registry = TypeRegistry::Instance();
    RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    ActionManager::ClearActionManagerData();
    Engine engine;
    TweenSystem tweens;
    PhysicsSystem physics;
    engine.AddSystem(&tweens);
    engine.AddSystem(&physics);
    Scene& scene = engine.CreateEmptyScene("Bench");
    std::string enemies, covers;
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        if (i) enemies += ", ";
        enemies += Enemy(Join({"Enemy ", n}), 3.f * static_cast<float>(i), Join({"Cover ", n}));
        covers += ", ";
        covers += Cover(Join({"Cover ", n}), 3.f * static_cast<float>(i));
    }
    std::string level = R"([
        {"name": "Managers", "components": [{"type": "ZelmManagers", "prefabManger": {"asset": "managers/PrefabManager"}}]},
        {"name": "Pool", "components": [{"type": "PoolManager", "pooledObjects": [
            {"poolType": "PistolBullet", "startingCreateCount": 40, "prefabs": [{"asset": "templates/pool/Bullet"}]}]}]},
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
        {"name": "Player", "position": [4, 0, 12], "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 1.8, 0.6]}]},
        {"name": "Level", "children": [{"name": "Wave", "components": [{"type": "EnemyWave"}], "children": [)";
    level += enemies;
    level += "]}";
    level += covers;
    level += "]}]";
    AssetDatabase::BuildSceneFromText(scene, level, "bench level");
    Transform* player = &scene.Find("Player")->transform();
    ActionManager::GetPlayerTransform.Add([player] { return player; });
    engine.Frame();
    scene.Find("Level/Wave")->GetComponent<EnemyWave>()->StartWave();
    engine.RunFor(12.0);  // the run, the arrival and a few bursts: every storage warm

    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine.Frame();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    engine.RemoveSystem(&physics);
    engine.RemoveSystem(&tweens);
    ActionManager::ClearActionManagerData();
}
BENCHMARK(BM_EnemiesFighting)->Iterations(600);

}  // namespace
}  // namespace ks
