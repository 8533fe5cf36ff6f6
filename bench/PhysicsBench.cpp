// A level's worth of physics: about 200 colliders (covers, the 11-body ragdolls of a wave of enemies, bullets
// in flight, merge-screen slots) stepped with the ray casts of a frame of fighting.
// Goals: one physics step with its ray casts and write-back under 0.5 ms on the development machine and at
// most 1.05x raw Bullet doing the same work; no heap allocation per step in steady state (operator new, and
// Bullet's own through its allocator hook).
// The *VsRawBullet benchmarks run the same content through Bullet directly (btCollisionWorld::rayTest, and a
// btDiscreteDynamicsWorld with the same bodies, joints and ghost-object triggers), interleaved with the
// facade in one run: their time is raw Bullet's (the CPU column counts both), the counter facade/raw is the
// facade's time over raw Bullet's, and further counters check that both saw the same level.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchRagdoll.h"
#include "bench/support/RawCharacterJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

using bench::kBones;
using bench::Kill;
using bench::MakeRagdoll;
using Ragdoll = bench::Ragdoll;

constexpr float kStep = 0.02f;

// The rays a shooter casts in one physics step of the level (Level::Step).
Ray ShooterRay(int r) {
    return Ray({-3.0f + 0.6f * static_cast<float>(r), 1.4f, -1.0f},
               {0.02f * static_cast<float>(r - 5), 0, 1});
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
        for (int r = 0; r < 10; ++r) hits += world->Raycast(ShooterRay(r), hit) ? 1 : 0;
        return hits;
    }
};

void BM_LevelStepWithRaycasts(benchmark::State& state) {
    Level level;
    int frame = 0;
    // Warm: everything built, lists grown, each dead ragdoll killed again once (a kill every 100 frames), so
    // Bullet's pools hold what a death needs.
    for (; frame < 50 + 100 * static_cast<int>(level.dead.size()); ++frame) level.Step(frame);
    uint64_t steadyAllocations = 0, steadySteps = 0, killAllocations = 0, kills = 0;
    uint64_t steadyBullet = 0, killBullet = 0;
    int hits = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        const uint64_t bulletBefore = bench::BulletAllocationCount();
        const bool kill = frame % 100 == 0;
        hits += level.Step(frame++);
        (kill ? killAllocations : steadyAllocations) += bench::AllocationCount() - before;
        (kill ? killBullet : steadyBullet) += bench::BulletAllocationCount() - bulletBefore;
        ++(kill ? kills : steadySteps);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["colliders"] = level.colliders;
    state.counters["allocs/step"] = static_cast<double>(steadyAllocations) / static_cast<double>(steadySteps);
    state.counters["bullet allocs/step"] =
        static_cast<double>(steadyBullet) / static_cast<double>(steadySteps);
    // A death switches a whole ragdoll to dynamic: its bodies are rebuilt.
    if (kills) {
        state.counters["allocs/death"] = static_cast<double>(killAllocations) / static_cast<double>(kills);
        state.counters["bullet allocs/death"] = static_cast<double>(killBullet) / static_cast<double>(kills);
    }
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

// The facade's sync alone in a quiet fight: a level of a few hundred static colliders in groups, the dead
// of earlier waves resting on the ground, two living enemies whose bones follow animation. Each iteration
// animates the living and syncs (SyncTransforms: the sync a step or a frame's first query makes), so the
// time is the walk over what did not move plus the work for what did.
struct QuietLevel {
    Engine engine;
    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
    std::vector<Ragdoll> alive, dead;

    QuietLevel() {
        scene = &engine.CreateEmptyScene("Quiet");
        world = &scene->Service<PhysicsWorld>();
        GameObject& ground = scene->CreateGameObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 20});
        ground.AddComponent<BoxCollider>().size = {80, 1, 80};
        GameObject& level = scene->CreateGameObject("Level");
        for (int g = 0; g < 20; ++g) {  // groups of props, as a level file nests them
            GameObject& group = scene->CreateGameObject("Group");
            group.transform().SetParent(&level.transform());
            group.transform().SetPosition({-30.0f + 3.0f * static_cast<float>(g), 0, 30});
            for (int i = 0; i < 15; ++i) {
                GameObject& prop = scene->CreateGameObject("Prop");
                prop.transform().SetParent(&group.transform());
                prop.transform().SetLocalPosition({0, 0.5f, 1.2f * static_cast<float>(i)});
                prop.AddComponent<BoxCollider>().size = {1.0f, 1.0f, 0.8f};
            }
        }
        for (int i = 0; i < 6; ++i) {
            Ragdoll r = MakeRagdoll(*scene, *world, {-6.0f + 2.5f * static_cast<float>(i), 0, 8.0f});
            (i < 2 ? alive : dead).push_back(std::move(r));
        }
        for (Ragdoll& r : dead) Kill(r);
        for (int frame = 0; frame < 400; ++frame)
            Animate(frame), world->Step(kStep);  // the dead come to rest
    }

    void Animate(int frame) {
        const float t = static_cast<float>(frame) * kStep;
        for (size_t i = 0; i < alive.size(); ++i) {
            alive[i].root->transform().SetPosition(
                {-6.0f + 2.5f * static_cast<float>(i), 0, 8.0f + std::sin(t + static_cast<float>(i))});
            alive[i].bones[5]->SetLocalEulerAngles({5.0f * std::sin(3 * t), 0, 0});
        }
    }

    int Resting() const {
        int resting = 0;
        for (const Ragdoll& r : dead)
            for (const Rigidbody* b : r.bodies) resting += b->IsSleeping() ? 1 : 0;
        return resting;
    }
};

void BM_QuietLevelSync(benchmark::State& state) {
    QuietLevel level;
    int frame = 400;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        level.Animate(frame++);
        level.world->SyncTransforms();
    }
    state.counters["colliders"] = level.world->ColliderCount();
    state.counters["resting"] = level.Resting();
    state.counters["allocs/sync"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_QuietLevelSync)->Unit(benchmark::kMicrosecond);

void BM_QuietLevelStep(benchmark::State& state) {
    QuietLevel level;
    int frame = 400;
    for (auto _ : state) {
        level.Animate(frame++);
        level.world->Step(kStep);
    }
    state.counters["resting"] = level.Resting();
}
BENCHMARK(BM_QuietLevelStep)->Unit(benchmark::kMicrosecond);

// --- The same content in raw Bullet ---

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
btTransform Bt(const Quaternion& r, const Vector3& p) {
    return btTransform(btQuaternion(r.x, r.y, r.z, r.w), Bt(p));
}

std::unique_ptr<btConvexShape> RawShape(const Collider& c) {
    const ShapeGeometry g = c.ScaledGeometry(c.transform().LossyScale());
    switch (g.kind) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(Bt(g.halfExtents));
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(g.radius);
        case ShapeKind::Capsule:
            return std::make_unique<btCapsuleShape>(g.radius, 2.0f * g.halfSegment);
    }
    return std::make_unique<btSphereShape>(g.radius);
}

// Where the facade places a collider: at its centre, turned with its object.
btTransform RawPose(const Collider& c) {
    return Bt(c.transform().Rotation(), c.WorldCenter());
}

// How far an endless ray reaches: past the farthest corner of everything, as the facade's does.
float Reach(const btBroadphaseInterface& broadphase, const btVector3& origin) {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float reach = 1.0f;
    for (int i = 0; i < 8; ++i) {
        const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                               (i & 4) ? hi.z() : lo.z());
        reach = std::max(reach, origin.distance(corner) + 1.0f);
    }
    return reach;
}

// The nearest hit of Bullet's own ray test, the way a game on raw Bullet casts.
const btCollisionObject* RawRaycast(const btCollisionWorld& world, const Ray& ray, float& distance) {
    const btVector3 from = Bt(ray.origin);
    const float reach = Reach(*world.getBroadphase(), from);
    const btVector3 to = from + Bt(ray.direction) * reach;
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    world.rayTest(from, to, callback);
    distance = callback.m_closestHitFraction * reach;
    return callback.hasHit() ? callback.m_collisionObject : nullptr;
}

// Every collider of the scene as a still Bullet collision object at its current pose: the world of a query.
struct RawQueryWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btConvexShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;  // user pointer: the collider it copies

    explicit RawQueryWorld(const Scene& scene) {
        for (Collider* c : scene.FindObjectsOfType<Collider>()) {
            shapes.push_back(RawShape(*c));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().get());
            object->setWorldTransform(RawPose(*c));
            object->setUserPointer(c);
            if (c->isTrigger) object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(object.get());
            objects.push_back(std::move(object));
        }
        world.updateAabbs();
    }
    ~RawQueryWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    RawQueryWorld(const RawQueryWorld&) = delete;
    RawQueryWorld& operator=(const RawQueryWorld&) = delete;

    // The collider hit, or nullptr.
    const Collider* Raycast(const Ray& ray, float& distance) const {
        const btCollisionObject* hit = RawRaycast(world, ray, distance);
        return hit ? static_cast<const Collider*>(hit->getUserPointer()) : nullptr;
    }
};

// The level of Level, built from its components, stepped as Level::Step steps it: kinematic bones and
// bullets follow the same motion, dead ragdolls fall with the same joints, triggers are ghost objects whose
// overlaps are read after each step, and the same ray casts follow.
struct RawLevel {
    struct Bone {
        btRigidBody* body = nullptr;
        btTransform local;  // the bone's rest pose in its parent bone (the hips: in the ragdoll's root)
        btVector3 center;   // the collider's centre in the bone's frame: where the body sits
        btTransform rest;   // the body's world pose when built
    };
    struct RawRagdoll {
        std::vector<Bone> bones;
    };

    btGhostPairCallback ghostPairs;  // outlives the broadphase that calls it
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btConvexShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;  // bullets first, then slots
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
    std::vector<RawRagdoll> alive, dead;
    std::vector<btVector3> bulletPositions;
    std::vector<btRigidBody*> dynamicBodies;
    std::vector<btTransform> written;  // the dynamic bodies' poses, read back as the facade writes them
    btManifoldArray manifolds;
    int overlaps = 0;

    explicit RawLevel(const Level& level) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        for (const Transform* bullet : level.bullets)
            AddGhost(*bullet->gameObject().GetComponent<Collider>());
        for (Collider* c : level.scene->FindObjectsOfType<Collider>()) {
            if (c->attachedRigidbody()) continue;
            if (c->isTrigger) {
                AddGhost(*c);
                continue;
            }
            shapes.push_back(RawShape(*c));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().get());
            object->setWorldTransform(RawPose(*c));
            object->setFriction(0.6f);
            world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            statics.push_back(std::move(object));
        }
        for (const Ragdoll& r : level.alive) alive.push_back(AddRagdoll(r, true));
        for (const Ragdoll& r : level.dead) dead.push_back(AddRagdoll(r, false));
        for (RawRagdoll& r : dead) Push(r);
        written.resize(dynamicBodies.size());
    }
    ~RawLevel() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& g : ghosts) world.removeCollisionObject(g.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    RawLevel(const RawLevel&) = delete;
    RawLevel& operator=(const RawLevel&) = delete;

    void AddGhost(const Collider& c) {
        shapes.push_back(RawShape(c));
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionShape(shapes.back().get());
        ghost->setWorldTransform(RawPose(c));
        ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // A trigger on a body meets everything; a still one only what moves.
        const bool moves = c.attachedRigidbody() != nullptr;
        world.addCollisionObject(ghost.get(), btBroadphaseProxy::SensorTrigger,
                                 moves ? btBroadphaseProxy::AllFilter
                                       : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        if (moves) bulletPositions.push_back(ghost->getWorldTransform().getOrigin());
        ghosts.push_back(std::move(ghost));
    }

    RawRagdoll AddRagdoll(const Ragdoll& from, bool kinematic) {
        RawRagdoll r;
        for (size_t i = 0; i < from.bodies.size(); ++i) {
            const Rigidbody& source = *from.bodies[i];
            const Collider& collider = *source.GetComponent<Collider>();
            shapes.push_back(RawShape(collider));
            btConvexShape& shape = *shapes.back();
            btVector3 inertia(0.0f, 0.0f, 0.0f);
            if (!kinematic) shape.calculateLocalInertia(source.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : source.mass, nullptr, &shape,
                                                          inertia);
            info.m_friction = 0.6f;
            info.m_linearDamping = source.drag;
            info.m_angularDamping = source.angularDrag;
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(RawPose(collider));
            body->setSleepingThresholds(0.1f, 0.1f);
            if (kinematic)
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            world.addRigidBody(body.get());
            body->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            Bone bone;
            bone.body = body.get();
            bone.local = Bt(from.restRotations[i], from.restPositions[i]);
            bone.center = Bt(collider.center);
            bone.rest = body->getWorldTransform();
            r.bones.push_back(bone);
            if (!kinematic) dynamicBodies.push_back(body.get());
            bodies.push_back(std::move(body));
        }
        // Bones of one ragdoll never collide (the level ignores every pair); kinematic ones need no joints.
        for (Bone& a : r.bones)
            for (Bone& b : r.bones)
                if (a.body != b.body) a.body->setIgnoreCollisionCheck(b.body, true);
        if (kinematic) return r;
        for (size_t i = 0; i < from.bodies.size(); ++i) {
            const CharacterJoint* joint = from.bodies[i]->GetComponent<CharacterJoint>();
            if (!joint) continue;
            const Bone& own = r.bones[i];
            const Bone& parent = r.bones[static_cast<size_t>(kBones[i].parent)];
            // Frames as the facade makes them: at the anchors, angles of the limb against its parent.
            auto c = bench::RawCharacterJoint(*parent.body, parent.center, *own.body, own.center, *joint);
            world.addConstraint(c.get(), true);
            joints.push_back(std::move(c));
        }
        return r;
    }

    // Back to the standing pose with a shot's push: a dead enemy killed again (Kill).
    static void Push(RawRagdoll& r) {
        for (Bone& b : r.bones) {
            btRigidBody& body = *b.body;
            body.setWorldTransform(b.rest);
            body.setInterpolationWorldTransform(b.rest);
            body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body.clearForces();
            body.activate(true);
        }
        r.bones[5].body->applyCentralImpulse(btVector3(0.0f, 0.0f, 30.0f));
    }

    // Level::Step without the facade.
    int Step(int frame) {
        const float t = static_cast<float>(frame) * kStep;
        for (size_t i = 0; i < bulletPositions.size(); ++i) {
            btVector3& p = bulletPositions[i];
            p.setZ(std::fmod(p.z() + 1.3f, 40.0f));
            ghosts[i]->getWorldTransform().setOrigin(p);
        }
        for (size_t i = 0; i < alive.size(); ++i) {
            std::array<btTransform, std::size(kBones)> world{};
            const btTransform root(
                btQuaternion::getIdentity(),
                btVector3(-6.0f + 1.4f * static_cast<float>(i), 0, 12.0f + std::sin(t + i)));
            for (size_t k = 0; k < std::size(kBones); ++k) {
                btTransform local = alive[i].bones[k].local;
                if (k == 5) {
                    const Quaternion sway = Quaternion::Euler(5.0f * std::sin(3 * t), 0, 0);
                    local.setRotation(btQuaternion(sway.x, sway.y, sway.z, sway.w));
                }
                world[k] =
                    (kBones[k].parent < 0 ? root : world[static_cast<size_t>(kBones[k].parent)]) * local;
                alive[i].bones[k].body->setWorldTransform(
                    world[k] * btTransform(btQuaternion::getIdentity(), alive[i].bones[k].center));
            }
        }
        if (frame % 100 == 0) Push(dead[static_cast<size_t>(frame / 100) % dead.size()]);
        world.stepSimulation(kStep, 0, kStep);
        for (size_t i = 0; i < dynamicBodies.size(); ++i) written[i] = dynamicBodies[i]->getWorldTransform();
        // Trigger overlaps: the ghosts' own pairs need their narrow phase run.
        overlaps = 0;
        for (auto& ghost : ghosts) {
            btHashedOverlappingPairCache& cache = *ghost->getOverlappingPairCache();
            dispatcher.dispatchAllCollisionPairs(&cache, world.getDispatchInfo(), &dispatcher);
            btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
            for (int p = 0; p < pairs.size(); ++p) {
                if (!pairs[p].m_algorithm) continue;
                manifolds.resize(0);
                pairs[p].m_algorithm->getAllContactManifolds(manifolds);
                for (int m = 0; m < manifolds.size(); ++m)
                    for (int c = 0; c < manifolds[m]->getNumContacts(); ++c)
                        if (manifolds[m]->getContactPoint(c).getDistance() <= 0.0f) {
                            ++overlaps;
                            c = manifolds[m]->getNumContacts();
                        }
            }
        }
        int hits = 0;
        float distance = 0.0f;
        for (int r = 0; r < 10; ++r) hits += RawRaycast(world, ShooterRay(r), distance) ? 1 : 0;
        return hits;
    }
};

void BM_LevelStepVsRawBullet(benchmark::State& state) {
    Level level;
    RawLevel raw(level);
    int frame = 0;
    for (; frame < 50; ++frame) {
        level.Step(frame);
        raw.Step(frame);
    }
    double facadeSeconds = 0.0, rawSeconds = 0.0;
    int facadeHits = 0, rawHits = 0;
    uint64_t rawAllocations = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        facadeHits += level.Step(frame);
        const Clock::time_point between = Clock::now();
        const uint64_t before = bench::AllocationCount();
        rawHits += raw.Step(frame);
        rawAllocations += bench::AllocationCount() - before;
        const Clock::time_point end = Clock::now();
        ++frame;
        facadeSeconds += Seconds(between - start);
        rawSeconds += Seconds(end - between);
        state.SetIterationTime(Seconds(end - between));
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["facade us/step"] = facadeSeconds / steps * 1e6;
    state.counters["facade/raw"] = facadeSeconds / rawSeconds;
    // The two worlds see the same level: about the same ray hits (dead ragdolls fall a little differently).
    state.counters["hits/step facade"] = facadeHits / steps;
    state.counters["hits/step raw"] = rawHits / steps;
    state.counters["raw allocs/step"] = static_cast<double>(rawAllocations) / steps;
}
BENCHMARK(BM_LevelStepVsRawBullet)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RaycastInLevelVsRawBullet(benchmark::State& state) {
    constexpr int kBatch = 64;  // rays per timed batch, so the clock's own cost stays small
    Level level;
    for (int frame = 0; frame < 50; ++frame) level.Step(frame);
    const RawQueryWorld raw(*level.scene);
    auto rayAt = [](int i) {
        return Ray({-3.0f + 0.01f * static_cast<float>(i % 600), 1.4f, -1.0f}, Vector3::Forward());
    };
    std::array<RaycastHit, kBatch> facadeHits{};
    std::array<bool, kBatch> facadeHit{};
    std::array<const Collider*, kBatch> rawHit{};
    std::array<float, kBatch> rawDistance{};
    double facadeSeconds = 0.0, rawSeconds = 0.0, worstMiss = 0.0;
    int64_t rays = 0, sameCollider = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int k = 0; k < kBatch; ++k)
            facadeHit[k] = level.world->Raycast(rayAt(static_cast<int>(rays) + k), facadeHits[k]);
        const Clock::time_point between = Clock::now();
        for (int k = 0; k < kBatch; ++k)
            rawHit[k] = raw.Raycast(rayAt(static_cast<int>(rays) + k), rawDistance[k]);
        const Clock::time_point end = Clock::now();
        facadeSeconds += Seconds(between - start);
        rawSeconds += Seconds(end - between);
        state.SetIterationTime(Seconds(end - between));
        for (int k = 0; k < kBatch; ++k) {
            const Collider* facade = facadeHit[k] ? facadeHits[k].collider : nullptr;
            if (facade != rawHit[k]) continue;
            ++sameCollider;
            if (facade)
                worstMiss = std::max(worstMiss, std::fabs(double{facadeHits[k].distance} - rawDistance[k]));
        }
        rays += kBatch;
    }
    state.counters["raw ns/ray"] = rawSeconds / static_cast<double>(rays) * 1e9;
    state.counters["facade ns/ray"] = facadeSeconds / static_cast<double>(rays) * 1e9;
    state.counters["facade/raw"] = facadeSeconds / rawSeconds;
    // The same shapes at the same poses: the share of rays that hit the same collider (or nothing in both),
    // and the largest difference in distance among those, in millimetres (the facade's tests are exact,
    // Bullet's converge to a tolerance).
    state.counters["same hit"] = static_cast<double>(sameCollider) / static_cast<double>(rays);
    state.counters["max diff mm"] = worstMiss * 1e3;
}
BENCHMARK(BM_RaycastInLevelVsRawBullet)->UseManualTime();

}  // namespace
}  // namespace ks
