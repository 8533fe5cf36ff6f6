// Routines and delayed calls on the headless clock at 60 fps (frame n runs at game time n/60).
#include <gtest/gtest.h>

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

TEST_F(RoutineTest, WaitsResumeInTheFirstFrameThatReachesTheirDeadline) {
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
        Engine local;
        Scene& s = local.CreateEmptyScene("T");
        Waiter& w = s.CreateGameObject("Host").AddComponent<Waiter>();
        w.StartRoutine(w.WaitThenMark(c.seconds));  // started at game time 0, before frame 0
        local.RunFrames(40);
        EXPECT_EQ(w.resumedAt, std::vector<uint64_t>{c.frame});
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

}  // namespace
}  // namespace ks
