// Lifetime and clocks: a destroyed target ends its tween quietly, a scene reload drops every tween, and
// physics-stepped tweens advance only in physics steps.
#include "tests/engine/tween/TweenFixture.h"

namespace ks::test {
namespace {

// Counts the physics steps the engine runs.
struct PhysicsStepCounter final : EngineSystem {
    int steps = 0;
    void OnPhysicsStep(Scene&, float) override { ++steps; }
};

TEST_F(TweenTest, TweenOnADestroyedTargetStopsQuietly) {
    struct Case {
        const char* name;
        // Starts a tween bound to something of `object` and returns what to destroy.
        std::function<TweenHandle(GameObject& object, std::function<void()>& destroy)> start;
    };
    const Case cases[] = {
        {"move of a destroyed object",
         [](GameObject& o, std::function<void()>& destroy) {
             destroy = [&o] { Destroy(o); };
             return Tween::Move(o.transform(), {1, 0, 0}, 1);
         }},
        {"fade of a destroyed graphic on a live object",
         [](GameObject& o, std::function<void()>& destroy) {
             FadeProbe& g = o.AddComponent<FadeProbe>();
             destroy = [&g] { Destroy(g); };
             return Tween::Fade(g, 0, 1);
         }},
        {"path of an object destroyed at once",
         [](GameObject& o, std::function<void()>& destroy) {
             destroy = [&o] { DestroyImmediate(o); };
             return Tween::Path(o.transform(), {Vector3(0, 0, 5), Vector3(5, 0, 5)}, 1);
         }},
        {"float linked to a destroyed object",
         [](GameObject& o, std::function<void()>& destroy) {
             destroy = [&o] { Destroy(o); };
             return Tween::Float(0, 1, 1, [](float) {}).SetLink(o);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = scene->CreateGameObject("Target");
        std::function<void()> destroy;
        int updates = 0;
        int completions = 0;
        TweenHandle h = c.start(object, destroy)
                            .OnUpdate([&] { ++updates; })
                            .OnComplete([&] { ++completions; })
                            .SetId("Bound");
        engine.RunFrames(5);
        destroy();
        const int before = updates;
        engine.RunFrames(2);  // a deferred destroy happens at the end of the frame
        EXPECT_LE(updates, before + 1);
        EXPECT_FALSE(h.IsActive());
        EXPECT_FALSE(Tween::IsTweening("Bound"));
        EXPECT_EQ(Tween::Complete("Bound"), 0);
        engine.RunFor(1.0);
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(TweenTest, SceneReloadDropsEveryTweenWithoutCallbacks) {
    Transform& t = Make("Panel");
    int calls = 0;
    Tween::Scale(t, 0, 1).OnComplete([&] { ++calls; });
    Tween::Sequence().AppendInterval(0.1f).AppendCallback([&] { ++calls; });
    engine.RunFrames(2);
    engine.LoadScene("Main");  // no scene source: an empty scene replaces this one next frame
    engine.RunFor(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tween::KillAll(), 0);
}

TEST_F(TweenTest, PhysicsSteppedTweenAdvancesOnlyInPhysicsSteps) {
    PhysicsStepCounter counter;
    engine.AddSystem(&counter);
    Transform& camera = Make("Camera");
    Transform& frameStepped = Make("Label");
    EventLog log{&engine, {}};
    engine.RunFrames(1);  // frame 0 has no physics step; frame 1 begins with one, before any frame tween
    ASSERT_EQ(counter.steps, 0);
    // The camera move: 0.3 s after a start delay of 0.2 s, counted in physics time.
    Tween::LocalMove(camera, {0, 0, 1}, 0.3f)
        .SetDelay(0.2f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Physics)
        .OnComplete(log.Note("camera"));
    Tween::MoveX(frameStepped, 1, 0.5f).SetEase(Ease::Linear);
    float lastZ = 0.0f;
    float lastX = 0.0f;
    int lastSteps = 0;
    while (counter.steps < 25) {
        engine.RunFrames(1);
        EXPECT_GT(frameStepped.Position().x, lastX);  // the frame-stepped tween moves every frame
        lastX = frameStepped.Position().x;
        const float z = camera.LocalPosition().z;
        if (counter.steps == lastSteps) {
            EXPECT_EQ(z, lastZ);  // a frame without a physics step
        }
        const float expected = std::clamp((counter.steps * 0.02f - 0.2f) / 0.3f, 0.0f, 1.0f);
        EXPECT_NEAR(z, expected, 1e-4f);
        lastZ = z;
        lastSteps = counter.steps;
    }
    // 25 steps of 0.02 s take frames 1 to 29.
    EXPECT_EQ(log.events, std::vector<std::string>{"camera@29"});
    EXPECT_EQ(camera.LocalPosition(), Vector3(0, 0, 1));
    EXPECT_NEAR(frameStepped.Position().x, 29.0f / 30.0f, 1e-4f);
    engine.RemoveSystem(&counter);
}

TEST_F(TweenTest, ChangingTheClockOfARunningTweenMovesItToTheOtherSteps) {
    PhysicsStepCounter counter;
    engine.AddSystem(&counter);
    Transform& t = Make("Item");
    TweenHandle h = Tween::MoveX(t, 10, 10).SetEase(Ease::Linear);
    engine.RunFrames(6);  // 0.1 s per frame
    EXPECT_NEAR(t.Position().x, 0.1f, 1e-5f);
    h.SetUpdate(UpdateType::Physics);
    const int steps = counter.steps;
    engine.RunFrames(6);  // 5 physics steps: 0.1 s in physics time
    EXPECT_EQ(counter.steps - steps, 5);
    EXPECT_NEAR(t.Position().x, 0.2f, 1e-5f);
    engine.RemoveSystem(&counter);
}

TEST_F(TweenTest, TimeScaleSlowsFrameSteppedTweens) {
    Transform& t = Make("Item");
    Tween::MoveX(t, 1, 1).SetEase(Ease::Linear);
    engine.SetTimeScale(0.5f);
    engine.RunFrames(60);
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);
    engine.SetTimeScale(0.0f);
    engine.RunFrames(10);
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace ks::test
