// A level's worth of physics: about 200 colliders (covers, the 11-body ragdolls of a wave of enemies, bullets
// in flight, merge-screen slots) stepped with the ray casts of a frame of fighting.
// Goal: one physics step with its ray casts and write-back under 0.5 ms on the development machine; no heap
// allocation per step in steady state.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

constexpr float kStep = 0.02f;

struct Ragdoll {
    GameObject* root = nullptr;
    std::vector<Rigidbody*> bodies;
    std::vector<Transform*> bones;
    std::vector<Vector3> restPositions;
    std::vector<Quaternion> restRotations;
};

struct BoneSpec {
    const char* name;
    int parent;  // index into the bone list, -1 for the hips
    Vector3 position;
    Vector3 euler;
    float mass;
    int shape;             // 0 box, 1 capsule, 2 sphere
    Vector3 center, size;  // size: box size, or (radius, height, 0)
    float lowTwist, highTwist, swing1;
};

// The ragdoll layout of the game's humanoids (masses sum to 30 kg).
const BoneSpec kBones[] = {
    {"Hips",
     -1,
     {0, 1.0f, 0},
     {0, 0, 0},
     4.6875f,
     0,
     {-0.013f, 0.089f, 0.011f},
     {0.43f, 0.30f, 0.26f},
     0,
     0,
     0},
    {"LeftUpLeg",
     0,
     {-0.10f, -0.06f, 0.01f},
     {180, 0, 0},
     2.8125f,
     1,
     {0, 0.214f, 0},
     {0.128f, 0.428f, 0},
     -20,
     70,
     30},
    {"LeftLeg", 1, {0, 0.428f, 0}, {0, 0, 0}, 2.8125f, 1, {0, 0.246f, 0}, {0.123f, 0.493f, 0}, -80, 0, 0},
    {"RightUpLeg",
     0,
     {0.10f, -0.06f, 0.01f},
     {180, 0, 0},
     2.8125f,
     1,
     {0, 0.214f, 0},
     {0.128f, 0.428f, 0},
     -20,
     70,
     30},
    {"RightLeg", 3, {0, 0.428f, 0}, {0, 0, 0}, 2.8125f, 1, {0, 0.246f, 0}, {0.123f, 0.493f, 0}, -80, 0, 0},
    {"Spine1",
     0,
     {0, 0.232f, -0.02f},
     {0, 0, 0},
     4.6875f,
     0,
     {0, 0.171f, 0.02f},
     {0.46f, 0.34f, 0.26f},
     -20,
     20,
     10},
    {"LeftArm",
     5,
     {-0.244f, 0.252f, 0},
     {0, 0, 90},
     1.875f,
     1,
     {0, 0.142f, 0},
     {0.1f, 0.33f, 0},
     -70,
     10,
     50},
    {"LeftForeArm", 6, {0, 0.255f, 0}, {0, 0, 0}, 1.875f, 1, {0, 0.262f, 0}, {0.075f, 0.569f, 0}, -90, 0, 0},
    {"Head", 5, {0, 0.367f, 0.008f}, {0, 0, 0}, 1.875f, 2, {0, 0.116f, 0}, {0.116f, 0, 0}, -40, 25, 25},
    {"RightArm",
     5,
     {0.244f, 0.252f, 0},
     {0, 0, -90},
     1.875f,
     1,
     {0, 0.142f, 0},
     {0.1f, 0.33f, 0},
     -70,
     10,
     50},
    {"RightForeArm", 9, {0, 0.255f, 0}, {0, 0, 0}, 1.875f, 1, {0, 0.262f, 0}, {0.075f, 0.569f, 0}, -90, 0, 0},
};

Ragdoll MakeRagdoll(Scene& scene, PhysicsWorld& world, const Vector3& at) {
    Ragdoll r;
    r.root = &scene.CreateGameObject("Enemy");
    r.root->transform().SetPosition(at);
    std::vector<Collider*> colliders;
    for (const BoneSpec& def : kBones) {
        Transform* parent = def.parent < 0 ? &r.root->transform() : r.bones[static_cast<size_t>(def.parent)];
        GameObject& bone = scene.CreateGameObject(def.name, parent);
        bone.transform().SetLocalPosition(def.position);
        bone.transform().SetLocalEulerAngles(def.euler);
        Collider* collider = nullptr;
        if (def.shape == 0) {
            BoxCollider& box = bone.AddComponent<BoxCollider>();
            box.size = def.size;
            collider = &box;
        } else if (def.shape == 1) {
            CapsuleCollider& capsule = bone.AddComponent<CapsuleCollider>();
            capsule.radius = def.size.x;
            capsule.height = def.size.y;
            collider = &capsule;
        } else {
            SphereCollider& sphere = bone.AddComponent<SphereCollider>();
            sphere.radius = def.size.x;
            collider = &sphere;
        }
        collider->center = def.center;
        colliders.push_back(collider);
        Rigidbody& body = bone.AddComponent<Rigidbody>();
        body.mass = def.mass;
        body.isKinematic = true;
        if (def.parent >= 0) {
            CharacterJoint& joint = bone.AddComponent<CharacterJoint>();
            joint.connectedBody = r.bodies[static_cast<size_t>(def.parent)];
            joint.connectedAnchor = def.position;
            joint.lowTwistLimit.limit = def.lowTwist;
            joint.highTwistLimit.limit = def.highTwist;
            joint.swing1Limit.limit = def.swing1;
            joint.swing2Limit.limit = 0;
        }
        r.bodies.push_back(&body);
        r.bones.push_back(&bone.transform());
        r.restPositions.push_back(def.position);
        r.restRotations.push_back(bone.transform().LocalRotation());
    }
    for (Collider* a : colliders)
        for (Collider* b : colliders)
            if (a != b) world.IgnoreCollision(*a, *b);
    return r;
}

// Back to the standing pose, then limp with a shot's push: an enemy killed again.
void Kill(Ragdoll& r) {
    for (Rigidbody* b : r.bodies) b->SetKinematic(true);
    for (size_t i = 0; i < r.bones.size(); ++i) {
        r.bones[i]->SetLocalPosition(r.restPositions[i]);
        r.bones[i]->SetLocalRotation(r.restRotations[i]);
    }
    for (Rigidbody* b : r.bodies) b->SetKinematic(false);
    r.bodies[5]->AddForce({0, 0, 30}, ForceMode::Impulse);
}

struct Level {
    Engine engine;
    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
    std::vector<Ragdoll> alive, dead;
    std::vector<Transform*> bullets;
    int colliders = 0;

    Level() {
        scene = &engine.CreateEmptyScene("Level");
        world = &scene->Service<PhysicsWorld>();
        GameObject& ground = scene->CreateGameObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 20});
        ground.AddComponent<BoxCollider>().size = {60, 1, 80};
        for (int i = 0; i < 48; ++i) {  // cover walls along the street
            GameObject& cover = scene->CreateGameObject("Cover");
            cover.transform().SetPosition(
                {(i % 2 ? 4.0f : -4.0f) + 0.3f * (i % 5), 0.6f, 1.5f * static_cast<float>(i)});
            cover.AddComponent<BoxCollider>().size = {2.0f, 1.2f, 0.4f};
        }
        GameObject& player = scene->CreateGameObject("Player");
        player.transform().SetPosition({0, 1, -2});
        CapsuleCollider& capsule = player.AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        for (int i = 0; i < 10; ++i) {
            Ragdoll r =
                MakeRagdoll(*scene, *world, {-6.0f + 1.4f * static_cast<float>(i), 0, 12.0f + (i % 3)});
            (i < 5 ? alive : dead).push_back(std::move(r));
        }
        for (int i = 0; i < 20; ++i) {  // pooled bullets in flight: kinematic with a trigger
            GameObject& bullet = scene->CreateGameObject("Bullet");
            bullet.transform().SetPosition(
                {-2.0f + 0.2f * static_cast<float>(i), 1.3f, 0.5f * static_cast<float>(i)});
            bullet.AddComponent<SphereCollider>().isTrigger = true;
            bullet.GetComponent<SphereCollider>()->radius = 0.05f;
            bullet.AddComponent<Rigidbody>().isKinematic = true;
            bullets.push_back(&bullet.transform());
        }
        for (int i = 0; i < 20; ++i) {  // merge-screen slots, far from the street
            GameObject& slot = scene->CreateGameObject("Slot");
            slot.transform().SetPosition(
                {100.0f + 1.2f * static_cast<float>(i % 5), 0, 1.2f * static_cast<float>(i / 5)});
            BoxCollider& box = slot.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {1, 0.2f, 1};
        }
        colliders = world->ColliderCount();
        for (Ragdoll& r : dead) Kill(r);
    }

    // One physics step of a fight: movers move, the world steps, shooters cast their rays.
    int Step(int frame) {
        const float t = static_cast<float>(frame) * kStep;
        for (size_t i = 0; i < bullets.size(); ++i) {
            Vector3 p = bullets[i]->Position();
            p.z = std::fmod(p.z + 1.3f, 40.0f);  // 65 m/s
            bullets[i]->SetPosition(p);
        }
        for (size_t i = 0; i < alive.size(); ++i) {  // running and swaying: every bone's body follows
            alive[i].root->transform().SetPosition(
                {-6.0f + 1.4f * static_cast<float>(i), 0, 12.0f + std::sin(t + i)});
            alive[i].bones[5]->SetLocalEulerAngles({5.0f * std::sin(3 * t), 0, 0});
        }
        if (frame % 100 == 0) Kill(dead[static_cast<size_t>(frame / 100) % dead.size()]);
        world->Step(kStep);
        int hits = 0;
        RaycastHit hit;
        for (int r = 0; r < 10; ++r) {
            const Vector3 origin(-3.0f + 0.6f * static_cast<float>(r), 1.4f, -1.0f);
            hits += world->Raycast(Ray(origin, {0.02f * static_cast<float>(r - 5), 0, 1}), hit) ? 1 : 0;
        }
        return hits;
    }
};

void BM_LevelStepWithRaycasts(benchmark::State& state) {
    Level level;
    int frame = 0;
    for (; frame < 50; ++frame) level.Step(frame);  // warm: everything built, lists grown
    uint64_t steadyAllocations = 0, steadySteps = 0, killAllocations = 0, kills = 0;
    int hits = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        const bool kill = frame % 100 == 0;
        hits += level.Step(frame++);
        (kill ? killAllocations : steadyAllocations) += bench::AllocationCount() - before;
        ++(kill ? kills : steadySteps);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["colliders"] = level.colliders;
    state.counters["allocs/step"] = static_cast<double>(steadyAllocations) / static_cast<double>(steadySteps);
    // A death switches a whole ragdoll to dynamic: its bodies are rebuilt.
    if (kills)
        state.counters["allocs/death"] = static_cast<double>(killAllocations) / static_cast<double>(kills);
}
BENCHMARK(BM_LevelStepWithRaycasts)->Unit(benchmark::kMicrosecond);

void BM_RaycastInLevel(benchmark::State& state) {
    Level level;
    for (int frame = 0; frame < 50; ++frame) level.Step(frame);
    RaycastHit hit;
    int i = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        const float x = -3.0f + 0.01f * static_cast<float>(i++ % 600);
        benchmark::DoNotOptimize(level.world->Raycast(Ray({x, 1.4f, -1.0f}, Vector3::Forward()), hit));
    }
    state.counters["allocs/ray"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastInLevel);

}  // namespace
}  // namespace ks
