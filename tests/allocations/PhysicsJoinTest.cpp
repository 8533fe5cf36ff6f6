// Joining the physics world mid-fight allocates nothing: a collider or body gets its record when it is
// attached (a load, a spawn, a pool's warming), so a pooled bullet's first flight, a dropped gun's body
// switched on or a blast's overlap query later finds everything ready. A collider attached while the
// count runs shows that the counter counts; a join on the old code took a new record then.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "tests/allocations/AllocationCount.h"

namespace ks::test {
namespace {

// A component that wakes, starts and updates, to size the scene's own lists before the count.
struct Idle : Component {
    void Update() override {}
};

class PhysicsJoinTest : public ::testing::Test {
protected:
    PhysicsJoinTest() {
        engine.AddSystem(&physics);
        GameObject& ground = scene->CreateGameObject("Ground");
        ground.AddComponent<BoxCollider>().size = Vector3(20, 1, 20);
        ground.transform().SetPosition(Vector3(0, -0.5f, 0));
    }
    ~PhysicsJoinTest() override { engine.RemoveSystem(&physics); }

    // An inactive object with a sphere and a body, as a pool keeps its items.
    GameObject& Pooled(const char* name, bool kinematic) {
        GameObject& object = scene->CreateGameObject(name);
        object.SetActive(false);
        object.AddComponent<SphereCollider>().radius = 0.1f;
        object.AddComponent<Rigidbody>().isKinematic = kinematic;
        object.transform().SetPosition(Vector3(0, 1, 0));
        return object;
    }

    Engine engine;
    PhysicsSystem physics;
    Scene* scene = &engine.CreateEmptyScene("Joins");
};

TEST_F(PhysicsJoinTest, PooledCollidersAndBodiesJoinWithoutAllocating) {
    std::vector<GameObject*> bullets;
    for (int i = 0; i < 12; ++i) bullets.push_back(&Pooled("Bullet", true));
    GameObject& gun = scene->CreateGameObject("Gun");
    gun.transform().SetPosition(Vector3(2, 1, 0));
    GameObject& barrel = scene->CreateGameObject("Barrel", &gun.transform());
    barrel.AddComponent<BoxCollider>();
    Rigidbody& gunBody = gun.AddComponent<Rigidbody>();
    gunBody.SetEnabled(false);  // held: the gun drops when its owner dies
    std::vector<Collider*> hits;
    hits.reserve(64);
    // The scene's lists sized by objects that wake and sleep as pooled ones do, and the world's by its
    // first steps, as a level's load and first seconds do in the game.
    std::vector<GameObject*> others;
    for (int i = 0; i < 16; ++i) {
        others.push_back(&scene->CreateGameObject("Other"));
        others.back()->SetActive(false);
        for (int j = 0; j < 4; ++j) others.back()->AddComponent<Idle>();
    }
    for (GameObject* other : others) other->SetActive(true);
    engine.RunFrames(1);
    for (GameObject* other : others) other->SetActive(false);
    engine.RunFrames(10);

    struct Case {
        const char* name;
        std::function<void()> join;
    };
    const Case cases[] = {
        {"pooled bullets handed out, flying and taken back",
         [&] {
             for (GameObject* b : bullets) b->SetActive(true);
             RaycastHit hit;
             Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 10.f);
             engine.RunFrames(3);
             for (GameObject* b : bullets) b->SetActive(false);
         }},
        {"a dropped gun's body switched on",
         [&] {
             gunBody.SetEnabled(true);
             engine.RunFrames(3);
         }},
        {"a blast's overlap query", [&] { Physics::OverlapSphereNonAlloc(Vector3(0, 0, 0), 3.f, hits); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AllocationsOf(c.join), 0);
    }
    EXPECT_GT(hits.size(), 0u) << "the blast found the ground";
    EXPECT_GT(AllocationsOf([&] { gun.AddComponent<SphereCollider>(); }), 0) << "the counter counts";
}

}  // namespace
}  // namespace ks::test
