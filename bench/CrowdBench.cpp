// A big fight's physics: 200 enemies of 11 bodies, 10 joints and 11 colliders each (2,200 bodies, 2,000
// joints), 20 of them dead ragdolls lying on the ground and the rest kinematic, running and swaying, beside
// the same world built and stepped in raw Bullet. Each benchmark measures both sides in one run and prints
// the facade's time over raw Bullet's.
// Goals: a step at most 1.1x raw Bullet; building the level and tearing it down at most 2x; a despawn in
// time independent of the world's size; no allocation (operator new or Bullet's own) per step once warm or
// per death; the first query of a frame in which nothing moved costs no more than a later one.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchRagdoll.h"
#include "bench/support/RawCharacterJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

using bench::kBoneCount;
using bench::kBones;
using bench::Ragdoll;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr int kEnemies = 200;
constexpr int kDead = 20;  // the first kDead enemies lie dead

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

Vector3 Spot(int i) {
    return {-20.0f + 2.0f * static_cast<float>(i % 20), 0.0f, 5.0f + 2.5f * static_cast<float>(i / 20)};
}

// Where an alive enemy's root stands at time t, and its spine's sway.
Vector3 RunningAt(int i, float t) {
    return Spot(i) + Vector3(0.0f, 0.0f, 0.5f * std::sin(t + static_cast<float>(i)));
}
Vector3 SwayAt(float t) {
    return {5.0f * std::sin(3.0f * t), 0.0f, 0.0f};
}

using Counts = bench::AllocationCounts;

// The facade's side.
struct Crowd {
    Engine engine;
    Scene* scene = &engine.CreateEmptyScene("Crowd");
    PhysicsWorld* world = &scene->Service<PhysicsWorld>();
    std::vector<Ragdoll> enemies;

    Crowd() {
        GameObject& ground = scene->CreateGameObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 20});
        ground.AddComponent<BoxCollider>().size = {80, 1, 80};
        enemies.reserve(kEnemies);
        for (int i = 0; i < kEnemies; ++i) enemies.push_back(bench::MakeRagdoll(*scene, *world, Spot(i)));
        for (int i = 0; i < kDead; ++i) bench::Kill(enemies[static_cast<size_t>(i)]);
    }
    void Animate(int frame) {
        const float t = static_cast<float>(frame) * kStep;
        for (int i = kDead; i < kEnemies; ++i) {
            Ragdoll& r = enemies[static_cast<size_t>(i)];
            r.root->transform().SetPosition(RunningAt(i, t));
            r.bones[5]->SetLocalEulerAngles(SwayAt(t));
        }
    }
    void Step(int frame) {
        Animate(frame);
        world->Step(kStep);
    }
};

// The same world in raw Bullet, built from the facade's components, animated by hand.
struct RawCrowd {
    struct Bone {
        btRigidBody* body = nullptr;
        btTransform local;  // rest pose in the parent bone (the hips: in the root)
        btVector3 center;   // the collider's centre in the bone's frame
        btTransform rest;   // the body's world pose when built
        float mass = 1.0f;
        btVector3 inertia;
    };
    struct RawRagdoll {
        std::vector<Bone> bones;
        std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
        bool dynamic = false;
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::unique_ptr<btBoxShape> groundShape;
    std::unique_ptr<btCollisionObject> ground;
    std::vector<std::unique_ptr<btConvexShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<RawRagdoll> enemies;
    std::vector<btTransform> written;

    explicit RawCrowd(const Crowd& crowd) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        groundShape = std::make_unique<btBoxShape>(btVector3(40, 0.5f, 40));
        ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(groundShape.get());
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 20)));
        ground->setFriction(0.6f);
        world.addCollisionObject(ground.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        enemies.reserve(kEnemies);
        for (const Ragdoll& r : crowd.enemies) enemies.push_back(AddRagdoll(r));
        for (int i = 0; i < kDead; ++i) Kill(static_cast<size_t>(i));
    }
    ~RawCrowd() {
        for (RawRagdoll& r : enemies) Remove(r);
        world.removeCollisionObject(ground.get());
    }
    RawCrowd(const RawCrowd&) = delete;
    RawCrowd& operator=(const RawCrowd&) = delete;

    static btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
    static btTransform Bt(const Quaternion& q, const Vector3& p) {
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(p));
    }

    RawRagdoll AddRagdoll(const Ragdoll& from) {
        RawRagdoll r;
        for (size_t i = 0; i < from.bodies.size(); ++i) {
            const Rigidbody& source = *from.bodies[i];
            const Collider& collider = *source.GetComponent<Collider>();
            const ShapeGeometry g = collider.ScaledGeometry(collider.transform().LossyScale());
            if (g.kind == ShapeKind::Box)
                shapes.push_back(std::make_unique<btBoxShape>(Bt(g.halfExtents)));
            else if (g.kind == ShapeKind::Capsule)
                shapes.push_back(std::make_unique<btCapsuleShape>(g.radius, 2.0f * g.halfSegment));
            else
                shapes.push_back(std::make_unique<btSphereShape>(g.radius));
            btConvexShape& shape = *shapes.back();
            Bone bone;
            bone.mass = source.mass;
            shape.calculateLocalInertia(source.mass, bone.inertia);
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &shape, btVector3(0, 0, 0));
            info.m_friction = 0.6f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(Bt(collider.transform().Rotation(), collider.WorldCenter()));
            body->setSleepingThresholds(0.1f, 0.1f);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            world.addRigidBody(body.get(), btBroadphaseProxy::KinematicFilter,
                               btBroadphaseProxy::AllFilter ^
                                   (btBroadphaseProxy::KinematicFilter | btBroadphaseProxy::StaticFilter));
            body->forceActivationState(DISABLE_DEACTIVATION);
            bone.body = body.get();
            bone.local = Bt(from.restRotations[i], from.restPositions[i]);
            bone.center = Bt(collider.center);
            bone.rest = body->getWorldTransform();
            r.bones.push_back(bone);
            bodies.push_back(std::move(body));
        }
        for (Bone& a : r.bones)
            for (Bone& b : r.bones)
                if (a.body != b.body) a.body->setIgnoreCollisionCheck(b.body, true);
        for (size_t i = 0; i < from.bodies.size(); ++i) {
            const CharacterJoint* joint = from.bodies[i]->GetComponent<CharacterJoint>();
            if (!joint) continue;
            const Bone& own = r.bones[i];
            const Bone& parent = r.bones[static_cast<size_t>(kBones[i].parent)];
            // Frames as the facade makes them: at the anchors, angles of the limb against its parent.
            auto c = bench::RawCharacterJoint(*parent.body, parent.center, *own.body, own.center, *joint);
            r.joints.push_back(std::move(c));
        }
        return r;
    }

    // Kinematic to dynamic the way Bullet needs it (out of the world and in again), in the standing pose,
    // with a shot's push; the joints join the solver.
    void Kill(size_t index) {
        RawRagdoll& r = enemies[index];
        for (Bone& b : r.bones) {
            btRigidBody& body = *b.body;
            world.removeRigidBody(&body);
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(b.mass, b.inertia);
            body.updateInertiaTensor();
            body.setWorldTransform(b.rest);
            body.setInterpolationWorldTransform(b.rest);
            body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body.clearForces();
            world.addRigidBody(&body);
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        for (auto& c : r.joints) world.addConstraint(c.get(), true);
        r.bones[5].body->applyCentralImpulse(btVector3(0.0f, 0.0f, 30.0f));
        r.dynamic = true;
    }
    void Revive(size_t index) {
        RawRagdoll& r = enemies[index];
        for (auto& c : r.joints) world.removeConstraint(c.get());
        for (Bone& b : r.bones) {
            btRigidBody& body = *b.body;
            world.removeRigidBody(&body);
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.setWorldTransform(b.rest);
            world.addRigidBody(&body, btBroadphaseProxy::KinematicFilter,
                               btBroadphaseProxy::AllFilter ^
                                   (btBroadphaseProxy::KinematicFilter | btBroadphaseProxy::StaticFilter));
            body.forceActivationState(DISABLE_DEACTIVATION);
        }
        r.dynamic = false;
    }
    void Remove(RawRagdoll& r) {
        if (r.dynamic)
            for (auto& c : r.joints) world.removeConstraint(c.get());
        for (Bone& b : r.bones) world.removeRigidBody(b.body);
        r.bones.clear();
    }

    void Step(int frame) {
        const float t = static_cast<float>(frame) * kStep;
        const Quaternion sway = Quaternion::Euler(SwayAt(t));
        for (size_t i = 0; i < enemies.size(); ++i) {
            RawRagdoll& r = enemies[i];
            if (r.dynamic || r.bones.empty()) continue;
            std::array<btTransform, kBoneCount> pose{};
            const btTransform root(btQuaternion::getIdentity(), Bt(RunningAt(static_cast<int>(i), t)));
            for (size_t k = 0; k < kBoneCount; ++k) {
                btTransform local = r.bones[k].local;
                if (k == 5) local.setRotation(btQuaternion(sway.x, sway.y, sway.z, sway.w));
                pose[k] = (kBones[k].parent < 0 ? root : pose[static_cast<size_t>(kBones[k].parent)]) * local;
                r.bones[k].body->setWorldTransform(
                    pose[k] * btTransform(btQuaternion::getIdentity(), r.bones[k].center));
            }
        }
        world.stepSimulation(kStep, 0, kStep);
        written.clear();
        for (const RawRagdoll& r : enemies)
            if (r.dynamic)
                for (const Bone& b : r.bones) written.push_back(b.body->getWorldTransform());
    }
};

// One step of the fight on each side, interleaved; allocations counted on the facade's side.
void BM_CrowdStepVsRawBullet(benchmark::State& state) {
    Crowd crowd;
    RawCrowd raw(crowd);
    int frame = 0;
    for (; frame < 100; ++frame) {  // warm, and let the dead settle
        crowd.Step(frame);
        raw.Step(frame);
    }
    double facadeSeconds = 0.0, rawSeconds = 0.0;
    Counts allocations;
    for (auto _ : state) {
        const Counts before = Counts::Now();
        const Clock::time_point start = Clock::now();
        crowd.Step(frame);
        const Clock::time_point between = Clock::now();
        allocations += Counts::Now() - before;
        raw.Step(frame);
        const Clock::time_point end = Clock::now();
        ++frame;
        facadeSeconds += Seconds(between - start);
        rawSeconds += Seconds(end - between);
        state.SetIterationTime(Seconds(end - between));
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["facade us/step"] = facadeSeconds / steps * 1e6;
    state.counters["raw us/step"] = rawSeconds / steps * 1e6;
    state.counters["facade/raw"] = facadeSeconds / rawSeconds;
    state.counters["allocs/step"] = static_cast<double>(allocations.ops) / steps;
    state.counters["bullet allocs/step"] = static_cast<double>(allocations.bullet) / steps;
    state.counters["colliders"] = crowd.world->ColliderCount();
}
BENCHMARK(BM_CrowdStepVsRawBullet)->UseManualTime()->Unit(benchmark::kMicrosecond);

// An enemy dies mid-fight (its ragdoll goes limp) and the next step runs; then it stands up again, untimed.
void BM_CrowdDeathVsRawBullet(benchmark::State& state) {
    Crowd crowd;
    RawCrowd raw(crowd);
    int frame = 0;
    for (; frame < 20; ++frame) {
        crowd.Step(frame);
        raw.Step(frame);
    }
    size_t next = kDead;
    auto standUp = [&] {
        bench::Revive(crowd.enemies[next]);
        raw.Revive(next);
        crowd.Step(frame);
        raw.Step(frame);
        ++frame;
        next = next + 1 < static_cast<size_t>(kEnemies) ? next + 1 : kDead;
    };
    // Warm: every enemy dies once and stands up again, so Bullet's pools (its allocator hook's size classes,
    // its pair cache and manifolds) hold what a death needs.
    for (int i = kDead; i < kEnemies; ++i) {
        bench::Kill(crowd.enemies[next]);
        raw.Kill(next);
        crowd.Step(frame);
        raw.Step(frame);
        standUp();
    }
    double facadeSeconds = 0.0, rawSeconds = 0.0;
    Counts allocations, rawAllocations;
    for (auto _ : state) {
        Ragdoll& dying = crowd.enemies[next];
        const Counts before = Counts::Now();
        const Clock::time_point start = Clock::now();
        bench::Kill(dying);
        crowd.Step(frame);
        const Clock::time_point between = Clock::now();
        const Counts middle = Counts::Now();
        raw.Kill(next);
        raw.Step(frame);
        const Clock::time_point end = Clock::now();
        allocations += middle - before;
        rawAllocations += Counts::Now() - middle;
        facadeSeconds += Seconds(between - start);
        rawSeconds += Seconds(end - between);
        state.SetIterationTime(Seconds(end - between));
        state.PauseTiming();
        standUp();
        state.ResumeTiming();
    }
    const auto deaths = static_cast<double>(state.iterations());
    state.counters["facade us/death"] = facadeSeconds / deaths * 1e6;
    state.counters["facade/raw"] = facadeSeconds / rawSeconds;
    state.counters["allocs/death"] = static_cast<double>(allocations.ops) / deaths;
    state.counters["bullet allocs/death"] = static_cast<double>(allocations.bullet) / deaths;
    state.counters["raw bullet allocs/death"] = static_cast<double>(rawAllocations.bullet) / deaths;
}
BENCHMARK(BM_CrowdDeathVsRawBullet)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Building the level (every object, then the first step) and tearing it down, on each side. The facade's
// teardown is taken in two parts: the enemies deactivated (every body, collider and joint leaves the world:
// the physics part), then their objects destroyed (the scene's part, which raw Bullet has no counterpart
// for).
void BM_CrowdBuildAndTearDownVsRawBullet(benchmark::State& state) {
    double build = 0.0, rawBuild = 0.0, teardown = 0.0, rawTeardown = 0.0, destroy = 0.0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        auto crowd = std::make_unique<Crowd>();
        crowd->Step(0);
        const Clock::time_point t1 = Clock::now();
        auto raw = std::make_unique<RawCrowd>(*crowd);
        raw->Step(0);
        const Clock::time_point t2 = Clock::now();
        for (Ragdoll& r : crowd->enemies) r.root->SetActive(false);
        const Clock::time_point t3 = Clock::now();
        raw.reset();
        const Clock::time_point t4 = Clock::now();
        for (Ragdoll& r : crowd->enemies) crowd->scene->DestroyImmediate(*r.root);
        destroy += Seconds(Clock::now() - t4);
        build += Seconds(t1 - t0);
        rawBuild += Seconds(t2 - t1);
        teardown += Seconds(t3 - t2);
        rawTeardown += Seconds(t4 - t3);
        state.SetIterationTime(Seconds(t2 - t1) + Seconds(t4 - t3));
        state.PauseTiming();
        crowd.reset();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["build ms"] = build / n * 1e3;
    state.counters["raw build ms"] = rawBuild / n * 1e3;
    state.counters["build/raw"] = build / rawBuild;
    state.counters["teardown ms"] = teardown / n * 1e3;
    state.counters["then destroy ms"] = destroy / n * 1e3;
    state.counters["raw teardown ms"] = rawTeardown / n * 1e3;
    state.counters["teardown/raw"] = teardown / rawTeardown;
}
BENCHMARK(BM_CrowdBuildAndTearDownVsRawBullet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One enemy despawns mid-fight (its whole hierarchy destroyed) and a new one spawns in its place.
void BM_CrowdDespawn(benchmark::State& state) {
    Crowd crowd;
    int frame = 0;
    for (; frame < 20; ++frame) crowd.Step(frame);
    double despawn = 0.0, spawn = 0.0;
    size_t next = kDead;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        crowd.scene->DestroyImmediate(*crowd.enemies[next].root);
        const Clock::time_point t1 = Clock::now();
        crowd.enemies[next] = bench::MakeRagdoll(*crowd.scene, *crowd.world, Spot(static_cast<int>(next)));
        crowd.Step(frame++);
        const Clock::time_point t2 = Clock::now();
        despawn += Seconds(t1 - t0);
        spawn += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
        next = next + 1 < static_cast<size_t>(kEnemies) ? next + 1 : kDead;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["despawn us"] = despawn / n * 1e6;
    state.counters["spawn and step us"] = spawn / n * 1e6;
}
BENCHMARK(BM_CrowdDespawn)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A query in a new frame in which nothing moved, against a second query of that frame.
void BM_CrowdFirstQueryOfAFrame(benchmark::State& state) {
    Crowd crowd;
    int frame = 0;
    for (; frame < 20; ++frame) crowd.Step(frame);
    const Ray ray({0, 1.2f, -5}, Vector3::Forward());
    RaycastHit hit;
    double first = 0.0, later = 0.0;
    for (auto _ : state) {
        crowd.engine.Frame();  // a new frame: nothing moved since the last step or query
        const Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(crowd.world->Raycast(ray, hit));
        const Clock::time_point t1 = Clock::now();
        benchmark::DoNotOptimize(crowd.world->Raycast(ray, hit));
        const Clock::time_point t2 = Clock::now();
        first += Seconds(t1 - t0);
        later += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["first us"] = first / n * 1e6;
    state.counters["later us"] = later / n * 1e6;
    state.counters["first/later"] = first / later;
}
BENCHMARK(BM_CrowdFirstQueryOfAFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Creating and destroying an empty physics world (a scene's first use of physics): time, and what Bullet
// asks of its allocator for one world (after the first world, the pool serves it all: heap allocs 0).
void BM_WorldCreation(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Empty");
    const BulletMemoryStats before = BulletMemory();
    for (auto _ : state) {
        auto world = std::make_unique<PhysicsWorld>(scene);
        benchmark::DoNotOptimize(world.get());
    }
    const BulletMemoryStats after = BulletMemory();
    const auto n = static_cast<double>(state.iterations());
    state.counters["bullet allocs"] = static_cast<double>(after.requests - before.requests) / n;
    state.counters["bullet KB"] =
        static_cast<double>(after.requestedBytes - before.requestedBytes) / n / 1024.0;
    state.counters["heap allocs"] = static_cast<double>(after.heapAllocations - before.heapAllocations) / n;
}
BENCHMARK(BM_WorldCreation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ks
