// The physics system in the engine loop: fixed steps, trigger callbacks after FixedUpdate, scene reloads.
#include "engine/runtime/Time.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ks::test {
namespace {

// Slides its object along x in every physics step.
class Slider : public Component {
public:
    // With a fixed step of 0.02 s this is 0.1 m per step.
    float speed = 5.0f;  // metres per second
    void FixedUpdate() override {
        transform().Translate({speed * Time::FixedDeltaTime(), 0, 0}, Space::World);
    }
};

using SystemTest = PhysicsTest;

TEST_F(SystemTest, TheEngineStepsTheWorldAtTheFixedStep) {
    Rigidbody& body = Sphere("Ball", {0, 100, 0}).gameObject().AddComponent<Rigidbody>();
    engine.RunFor(1.0);  // 60 frames, 50 physics steps
    // Fifty steps of 0.02 s add up to one second of free fall, so the speed equals gravity's 9.81
    // whatever the frame rate.
    EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-3f);
    // One second of falling covers about 4.9 m, which leaves the ball near y = 95.1.
    EXPECT_LT(body.transform().Position().y, 95.5f);
}

TEST_F(SystemTest, TriggerCallbacksFollowMovesMadeInFixedUpdate) {
    BoxCollider& zone = Box("Zone", Vector3::Zero());
    zone.isTrigger = true;
    TriggerProbe& probe = zone.gameObject().AddComponent<TriggerProbe>();
    BoxCollider& mover = Box("Mover", {-3, 0, 0});
    // The zone has no body, so the mover must bring one: a pair without any rigid body reports
    // nothing.
    mover.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    mover.gameObject().AddComponent<Slider>();
    // Twenty-five steps of 0.1 m make 2.5 m.
    engine.RunFor(0.5);  // x from -3 to -0.5: touching from x = -1
    EXPECT_EQ(probe.events, (std::vector<std::string>{"enter Mover"}));
    engine.RunFor(0.8);  // on to x = 3.5: gone past x = 1
    EXPECT_EQ(probe.events, (std::vector<std::string>{"enter Mover", "exit Mover"}));
}

// Kept outside the scene, because a probe's own list would be destroyed with it and a callback
// during the unload could not be seen afterwards.
std::vector<std::string> g_unloadLog;

class LoggingProbe : public Component {
public:
    void OnTriggerEnter(Collider& other) override { g_unloadLog.push_back("enter " + other.Name()); }
    void OnTriggerExit(Collider& other) override { g_unloadLog.push_back("exit " + other.Name()); }
};

TEST_F(SystemTest, AReloadDropsTheWorldWithoutCallbacksOnTheDyingScene) {
    // The log is global and outlives a test, so it has to start empty.
    g_unloadLog.clear();
    // Builds a scene by its name. In "A" the zone and the mover are left where they are created,
    // overlapping, so an enter is due without any movement; any other name gives a lone wall.
    engine.SetSceneSource([](Scene& s, const std::string& name) {
        if (name == "A") {
            GameObject& zone = s.CreateGameObject("Zone");
            zone.AddComponent<BoxCollider>().isTrigger = true;
            zone.AddComponent<LoggingProbe>();
            GameObject& mover = s.CreateGameObject("Mover");
            mover.AddComponent<BoxCollider>();
            mover.AddComponent<Rigidbody>().isKinematic = true;
            return true;
        }
        GameObject& wall = s.CreateGameObject("Wall");
        wall.transform().SetPosition({0, 0, 5});
        wall.AddComponent<BoxCollider>();
        return true;
    });
    engine.LoadScene("A");
    // Three frames of 1/60 s make 0.05 s, enough for a physics step to report the enter.
    engine.RunFrames(3);
    ASSERT_EQ(g_unloadLog, (std::vector<std::string>{"enter Mover"}));
    ASSERT_EQ(Physics::ActiveWorld()->ColliderCount(), 2);
    engine.LoadScene("B");
    engine.Frame();
    // The mover was still inside the zone when its scene went away. Destroying it in a living
    // scene would report an exit, but a reload must add nothing.
    EXPECT_EQ(g_unloadLog, (std::vector<std::string>{"enter Mover"}));
    ASSERT_NE(Physics::ActiveWorld(), nullptr);
    EXPECT_EQ(Physics::ActiveWorld()->ColliderCount(), 1);
    RaycastHit hit;
    // The ray passes the origin, where the mover of scene A stood, before it gets to z = 5. A
    // collider left over from A would be hit before the wall.
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider->Name(), "Wall");
}

}  // namespace
}  // namespace ks::test
