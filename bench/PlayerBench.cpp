// The player in a fight: what a frame costs while the player looks around and an SMG fires at its fire
// rate from cover, and while the player runs along the path to the next cover.
// Goal: no heap allocation per frame once warm. Known: a shot that takes a pooled bullet pays for the
// bullet's delayed return (see BulletBench); here the pool is absent, so only the player's own work counts.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/GameRegistration.h"
#include "bench/support/AllocationCounter.h"
#include "core/ActionManager.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "levels/CoverWall.h"
#include "levels/EnemyWave.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"
#include "player/WeaponController.h"

namespace ks {
namespace {

constexpr const char* kScene = R"([
    {"name": "Managers", "components": [{"type": "ZelmManagers", "prefabManger": {"asset": "managers/PrefabManager"}}]},
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"},
        {"type": "CameraMovement", "thirdPersonOffset": [0.6, 1.9, -2.6], "coverOffset": [0, 1.5, -2.6],
         "rightCoverXOffset": 0.6, "thirdPersonParent": {"ref": "Player/Camera Anchor"}}]},
    {"name": "Player", "components": [
        {"type": "PlayerController", "firstPersonCharacter": {"ref": "Player/First Person"},
         "thirdPersonCharacter": {"ref": "Player/Body"}, "targetPoint": {"ref": "Player/Target Point"},
         "cameraParent": {"ref": "Player/Camera Parent"}, "fpRayPoint": {"ref": "Player/Camera Parent/FP Ray Point"},
         "trpRayPoint": {"ref": "Player/Camera Parent/TRP Ray Point"},
         "fpAnimController": {"ref": "Player/First Person/Model"}, "trpAnimController": {"ref": "Player/Body"}},
        {"type": "PlayerMovement", "thirdPersonCharacter": {"ref": "Player/Body"}},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}],
     "children": [
        {"name": "Body", "components": [{"type": "Animator", "controller": {"asset": "animations/Humanoid"}},
            {"type": "AnimationController", "pistolPoint": {"ref": "Player/Body/Mount"}, "rifflePoint": {"ref": "Player/Body/Mount"}}],
         "children": [{"name": "Mount"}]},
        {"name": "First Person", "position": [0, 1.6, 0], "children": [{"name": "Model", "components": [
            {"type": "Animator", "controller": {"asset": "animations/Humanoid"}},
            {"type": "AnimationController", "pistolPoint": {"ref": "Player/First Person/Model/Mount"},
             "rifflePoint": {"ref": "Player/First Person/Model/Mount"}}], "children": [{"name": "Mount"}]}]},
        {"name": "Camera Parent", "position": [0, 1.5, 0], "children": [
            {"name": "FP Ray Point", "position": [0, 0.1, 0]}, {"name": "TRP Ray Point", "position": [0, 0.1, 0]}]},
        {"name": "Target Point"}, {"name": "Camera Anchor"}]},
    {"name": "Target", "position": [0, 1.5, 15], "components": [{"type": "BoxCollider", "size": [6, 6, 1]}]},
    {"name": "Near", "position": [0, 0, 2], "components": [{"type": "CoverWall", "coverType": "RightCover",
        "pathPoints": [{"ref": "Near/Point"}]}], "children": [{"name": "Point"}]},
    {"name": "Far", "position": [0, 0, 400], "components": [{"type": "CoverWall", "coverType": "RightCover",
        "pathPoints": [{"ref": "Far/Point"}]}], "children": [{"name": "Point"}]}
])";

struct Fight {
    Fight() {
        TypeRegistry& registry = TypeRegistry::Instance();
        RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        ActionManager::ClearActionManagerData();
        engine.AddSystem(&tweens);
        engine.AddSystem(&physics);
        engine.AddSystem(&input);
        Scene& scene = engine.CreateEmptyScene("Bench");
        AssetDatabase::BuildSceneFromText(scene, kScene, "bench scene");
        engine.Frame();
        movement = scene.Find("Player")->GetComponent<PlayerMovement>();
        const std::vector<Ref<CoverWall>> covers = {
            Ref<CoverWall>(scene.Find("Near")->GetComponent<CoverWall>()),
            Ref<CoverWall>(scene.Find("Far")->GetComponent<CoverWall>())};
        ActionManager::UpdatePlayerPath.Raise(nullptr, covers);
        ActionManager::SetActiveGun.Raise(GunType::SMG, GunModelType::SMG);
        // A magazine that outlasts the benchmark, so the SMG keeps firing.
        WeaponSettings& magazine = *scene.Find("Player")->GetComponent<PlayerController>()->WeaponSettings();
        magazine.bulletLimit = magazine.bulletCount = 1 << 30;
    }
    ~Fight() {
        Input::Reset();
        engine.RemoveSystem(&input);
        engine.RemoveSystem(&physics);
        engine.RemoveSystem(&tweens);
        ActionManager::ClearActionManagerData();
    }
    Engine engine;
    TweenSystem tweens;
    PhysicsSystem physics;
    InputSystem input;
    PlayerMovement* movement = nullptr;
    int magazine() const {
        return engine.ActiveScene()
            ->Find("Player")
            ->GetComponent<PlayerController>()
            ->WeaponSettings()
            ->bulletCount;
    }
};

// In cover, aiming live with an SMG, the pointer held and swept left and right.
void BM_PlayerAimingAndFiring(benchmark::State& state) {
    Fight fight;
    fight.movement->MoveTheTarget();
    fight.engine.RunFor(1.5);
    ActionManager::AimActive.Raise(true);
    fight.engine.RunFor(1.2);
    float x = 540.f;
    Input::SetPointer({x, 960.f}, true);
    fight.engine.RunFor(0.5);  // warm: routine frames, tween slots, the first shots
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        x = x > 700.f ? 380.f : x + 4.f;
        Input::SetPointer({x, 960.f}, true);
        fight.engine.Frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    // Shots fired over the whole run, to show the gun kept firing.
    state.counters["shots"] = static_cast<double>((1 << 30) - fight.magazine());
}
BENCHMARK(BM_PlayerAimingAndFiring);

// Running to a far cover (400 m: the run outlasts the benchmark).
void BM_PlayerRunning(benchmark::State& state) {
    Fight fight;
    fight.movement->MoveTheTarget();
    fight.engine.RunFor(1.5);
    ActionManager::WaveClear.Raise(nullptr);
    fight.engine.RunFor(2.0);
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        fight.engine.Frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_PlayerRunning);

}  // namespace
}  // namespace ks
