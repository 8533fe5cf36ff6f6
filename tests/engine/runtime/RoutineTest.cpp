// Routines and delayed calls on the headless clock (frame n runs at game time n / fps; 60 fps unless a
// test says otherwise), and handles that outlive their scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace ks {
namespace {

class Waiter : public Component {
public:
    std::vector<uint64_t> resumedAt;

    Routine WaitThenMark(float seconds) {
        co_await WaitSeconds(seconds);
        resumedAt.push_back(Time::FrameCount());
    }
    Routine EveryFrame(int count) {
        for (int i = 0; i < count; ++i) {
            co_await NextFrame();
            resumedAt.push_back(Time::FrameCount());
        }
    }
    Routine StopSelfMidway(RoutineHandle* self) {
        co_await NextFrame();
        resumedAt.push_back(Time::FrameCount());
        StopRoutine(*self);
        co_await NextFrame();
        resumedAt.push_back(999);
    }
};

class RoutineTest : public testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("T");
    GameObject& object = scene.CreateGameObject("Host");
    Waiter& waiter = object.AddComponent<Waiter>();
};

// Each case needs a clock that starts at zero, so each gets an engine of its own (one at a time).
TEST(RoutineWaitTest, WaitsResumeInTheFirstFrameThatReachesTheirDeadline) {
    struct Case {
        const char* name;
        float seconds;
        uint64_t frame;
    };
    const Case cases[] = {{"half a second", 0.5f, 30},
                          {"zero waits one frame", 0.f, 1},
                          {"between frames", 0.51f, 31},
                          {"one frame", 1.f / 60.f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Scene& s = engine.CreateEmptyScene("T");
        Waiter& w = s.CreateGameObject("Host").AddComponent<Waiter>();
        w.StartRoutine(w.WaitThenMark(c.seconds));  // started at game time 0, before frame 0
        engine.RunFrames(40);
        EXPECT_EQ(w.resumedAt, std::vector<uint64_t>{c.frame});
    }
}

// Waits chained one after another, as the game-data save loop does (0.1 s, then 15 s again and again):
// at every frame rate each wait must land on the first frame at or after its deadline. Waits are given
// in milliseconds so the expected frames come from integer arithmetic alone.
class ChainedWaiter : public Component {
public:
    std::vector<int> waitsMs;
    std::vector<uint64_t> resumedAt;
    Routine Run() {
        for (int ms : waitsMs) {
            co_await WaitSeconds(static_cast<float>(ms) / 1000.f);
            resumedAt.push_back(Time::FrameCount());
        }
    }
};

TEST(RoutineWaitTest, ChainedWaitsLandOnTheirFrameAtEveryFrameRate) {
    struct Case {
        const char* name;
        std::vector<int> waitsMs;
    };
    const Case cases[] = {
        {"the save loop", {100, 15000, 15000, 15000, 15000}},
        {"a long wait", {600000}},
        {"tenths", {300, 700, 1100, 10300, 10300}},
        {"a frame at a time", {10, 10, 10, 10}},
        {"thirds of a second, between frames", {333, 333, 334}},
    };
    const int rates[] = {30, 50, 60, 100, 144};
    for (const Case& c : cases) {
        for (int fps : rates) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(fps) + " fps");
            Engine engine(EngineConfig{.fps = fps});
            Scene& scene = engine.CreateEmptyScene("T");
            ChainedWaiter& w = scene.CreateGameObject("Host").AddComponent<ChainedWaiter>();
            w.waitsMs = c.waitsMs;
            w.StartRoutine(w.Run());  // at game time 0, before frame 0

            std::vector<uint64_t> expected;
            uint64_t frame = 0;
            for (int ms : c.waitsMs) {
                // The first frame k with k / fps >= frame / fps + ms / 1000 (a wait of 0 still takes one).
                const int64_t frames = std::max<int64_t>(1, (int64_t{ms} * fps + 999) / 1000);
                frame += static_cast<uint64_t>(frames);
                expected.push_back(frame);
            }
            engine.RunFrames(static_cast<int>(frame) + 2);
            EXPECT_EQ(w.resumedAt, expected);
        }
    }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    waiter.StartRoutine(waiter.EveryFrame(3));
    engine.RunFrames(6);
    EXPECT_EQ(waiter.resumedAt, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(scene.Routines().ActiveCount(), 0u) << "a finished routine frees its slot";
}

TEST_F(RoutineTest, StoppedOrDeactivatedRoutinesNeverResume) {
    RoutineHandle handle = waiter.StartRoutine(waiter.WaitThenMark(0.1f));
    waiter.StopRoutine(handle);
    waiter.StartRoutine(waiter.WaitThenMark(0.1f));
    engine.Frame();
    object.SetActive(false);
    object.SetActive(true);
    engine.RunFor(1.0);
    EXPECT_TRUE(waiter.resumedAt.empty());
    EXPECT_FALSE(scene.Routines().IsRunning(handle));
}

TEST_F(RoutineTest, DisablingTheComponentLeavesItsRoutinesRunning) {
    waiter.StartRoutine(waiter.WaitThenMark(0.1f));
    waiter.SetEnabled(false);
    engine.RunFor(0.5);
    EXPECT_EQ(waiter.resumedAt.size(), 1u);
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    RoutineHandle handle;
    handle = waiter.StartRoutine(waiter.StopSelfMidway(&handle));
    engine.RunFrames(5);
    EXPECT_EQ(waiter.resumedAt, std::vector<uint64_t>{1});
}

TEST_F(RoutineTest, DelayedCallsRunOnceAtTheirTimeAndDieWithTheirHost) {
    std::vector<uint64_t> calls;
    waiter.Invoke([&] { calls.push_back(Time::FrameCount()); }, 0.35f);
    GameObject& doomed = scene.CreateGameObject("Doomed");
    Waiter& other = doomed.AddComponent<Waiter>();
    other.Invoke([&] { calls.push_back(777); }, 0.2f);
    engine.Frame();
    Destroy(doomed);
    engine.RunFor(1.0);
    EXPECT_EQ(calls, std::vector<uint64_t>{21});  // 21/60 = 0.35
}

TEST_F(RoutineTest, RoutinesStartOnlyOnActiveObjects) {
    object.SetActive(false);
    RoutineHandle handle = waiter.StartRoutine(waiter.WaitThenMark(0.f));
    EXPECT_FALSE(handle.IsValid());
}

TEST_F(RoutineTest, ASceneLoadDropsTheOldScenesRoutines) {
    std::vector<int> calls;
    engine.SetSceneSource([](Scene&, const std::string&) { return true; });
    waiter.Invoke([&] { calls.push_back(1); }, 0.5f);
    waiter.StartRoutine(waiter.WaitThenMark(0.5f));
    engine.LoadScene("Next");
    engine.RunFor(1.0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RoutineTest, TimeScaleStretchesWaits) {
    Time::SetTimeScale(0.5f);
    waiter.StartRoutine(waiter.WaitThenMark(0.5f));
    engine.RunFrames(70);
    EXPECT_EQ(waiter.resumedAt, std::vector<uint64_t>{60});
}

// In the frame `askAt`, asks from its Update for a call in 0 s.
class ZeroAsker : public Component {
public:
    uint64_t askAt = 0;
    std::vector<std::string>* calls = nullptr;
    void Update() override {
        if (Time::FrameCount() != askAt) return;
        std::vector<std::string>* out = calls;
        Invoke([out] { out->push_back("zero " + std::to_string(Time::FrameCount())); }, 0.f);
    }
};

TEST(RoutineWaitTest, AZeroDelayCallQueuedInAFrameHoldsBackNoCallDueInThatFrame) {
    struct Case {
        const char* name;
        int fps;
        uint64_t dueFrame;  // where the 0.1 s call is due; the 0 s call is asked for in it
        std::function<void(Engine&)> run;
    };
    const Case cases[] = {
        {"the 50 fps clock", 50, 5, [](Engine& e) { e.RunFrames(8); }},
        // A real clock's frame that ends 4 ns short of the deadline (rounding noise) still reaches it.
        {"a frame a hair before the deadline", 60, 1,
         [](Engine& e) {
             e.Frame(0.1 - 4e-9);
             e.Frame(0.05);
             e.Frame(0.05);
         }},
        // The frame reaches the call only by the tolerance, so its deadline sorts after a wait of 0
        // queued in that frame unless the scheduler keeps waits from ending before they begin.
        {"a frame that reaches the deadline by the tolerance alone", 60, 1,
         [](Engine& e) {
             e.Frame(static_cast<double>(0.1f) - RoutineScheduler::ReachTolerance(0.1f));
             e.Frame(0.05);
             e.Frame(0.05);
         }},
        {"a frame right at the deadline", 60, 1,
         [](Engine& e) {
             e.Frame(0.1);
             e.Frame(0.05);
             e.Frame(0.05);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(EngineConfig{.fps = c.fps});
        Scene& scene = engine.CreateEmptyScene("T");
        std::vector<std::string> calls;
        ZeroAsker& asker = scene.CreateGameObject("Asker").AddComponent<ZeroAsker>();
        asker.askAt = c.dueFrame;
        asker.calls = &calls;
        asker.Invoke([&calls] { calls.push_back("due " + std::to_string(Time::FrameCount())); }, 0.1f);
        c.run(engine);
        EXPECT_EQ(calls, (std::vector<std::string>{"due " + std::to_string(c.dueFrame),
                                                   "zero " + std::to_string(c.dueFrame + 1)}));
    }
}

TEST(RoutineHandleTest, AHandleKeptPastASceneReloadCannotStopTheNextScenesRoutine) {
    struct Case {
        const char* name;
        std::function<RoutineHandle(Waiter&)> start;
    };
    const Case cases[] = {
        {"a routine", [](Waiter& w) { return w.StartRoutine(w.WaitThenMark(0.5f)); }},
        {"a delayed call",
         [](Waiter& w) { return w.Invoke([&w] { w.resumedAt.push_back(Time::FrameCount()); }, 0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        engine.SetSceneSource([](Scene& scene, const std::string&) {
            scene.CreateGameObject("Host").AddComponent<Waiter>();
            return true;
        });
        engine.LoadScene("Main");
        engine.Frame();
        Waiter* old = engine.ActiveScene()->FindFirstObjectOfType<Waiter>();
        const RoutineHandle stale = c.start(*old);
        engine.LoadScene("Main");
        engine.Frame();

        // The new scene's first routine takes the same slot, with the same generation, as the old one.
        Scene& scene = *engine.ActiveScene();
        Waiter* fresh = scene.FindFirstObjectOfType<Waiter>();
        const RoutineHandle live = c.start(*fresh);
        EXPECT_FALSE(scene.Routines().IsRunning(stale)) << "the stale handle reads as running";
        EXPECT_FALSE(stale.IsRunning());
        EXPECT_TRUE(live.IsRunning());
        fresh->StopRoutine(stale);
        scene.Routines().Stop(stale);
        stale.Stop();
        EXPECT_TRUE(scene.Routines().IsRunning(live)) << "the stale handle stopped the new routine";
        engine.RunFor(1.0);
        EXPECT_EQ(fresh->resumedAt.size(), 1u);
    }
}

}  // namespace
}  // namespace ks
