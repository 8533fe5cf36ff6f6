// The engine's own rules: one engine at a time, a clear error when there is no engine or no scene, and
// the game clock (frame count times the step, scaled per stretch of constant time scale).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace ks {
namespace {

// Runs fn and returns the message of the std::logic_error it throws ("" when it throws none).
std::string LogicErrorOf(const std::function<void()>& fn) {
    // Only std::logic_error is turned into text; another exception type passes through and fails
    // the calling test. As "" stands for no throw, comparing the result with a message also proves
    // that something was thrown.
    try {
        fn();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

TEST(EngineRulesTest, ASecondLiveEngineIsRefusedAndTheFirstRunsOn) {
    Engine first;
    Scene& scene = first.CreateEmptyScene("T");
    EXPECT_EQ(LogicErrorOf([] { Engine second; }),
              "Engine: another engine is still alive; only one runs at a time");
    EXPECT_EQ(&Engine::Current(), &first) << "the refused engine took over the static facades";
    EXPECT_EQ(&SceneManager::ActiveScene(), &scene);
    // The refused constructor must leave the first engine usable, so one frame is run and the
    // static frame count has to go from 0 to 1.
    first.Frame();
    EXPECT_EQ(Time::FrameCount(), 1u);
}

TEST(EngineRulesTest, EnginesOneAfterAnotherAreFine) {
    { Engine first; }
    Engine second;
    EXPECT_EQ(&Engine::Current(), &second);
}

TEST(EngineRulesTest, NoEngineOrNoSceneIsAClearError) {
    struct Case {
        const char* name;
        bool withEngine;
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {"the active scene before any load", true, [] { SceneManager::ActiveScene(); },
         "SceneManager::ActiveScene: no scene is loaded"},
        {"the active scene without an engine", false, [] { SceneManager::ActiveScene(); },
         "Engine::Current: no engine is running"},
        {"a scene load without an engine", false, [] { SceneManager::LoadScene("Main"); },
         "Engine::Current: no engine is running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine exists only for cases that ask for one. It is destroyed at the end of each
        // pass, so the next pass neither finds it still alive nor collides with it.
        std::optional<Engine> engine;
        if (c.withEngine) engine.emplace();
        EXPECT_EQ(LogicErrorOf(c.call), c.message);
    }
}

// The times are compared exactly. Adding a rounded 1/50 s 750 times could drift away from 15.0, so
// the clock has to work from frame counts within each stretch of constant scale.
TEST(GameClockTest, GameTimeIsTheSumOfScaledStepsAndExactAtScaleOne) {
    struct Stretch {
        float scale;
        int frames;
    };
    struct Case {
        const char* name;
        int fps;
        std::vector<Stretch> stretches;
        double time;  // the game time after them
    };
    // Worked through at 60 fps: 60 frames at half speed count as 30, 30 paused frames as 0 and 90
    // at full speed as 90, and 120 / 60 is 2 s. The slow motion case gives 25 + 25 + 25 = 75
    // frames, and 75 / 50 is 1.5 s.
    const Case cases[] = {
        {"15 s at 50 fps", 50, {{1.f, 750}}, 15.0},
        {"15 s at 100 fps", 100, {{1.f, 1500}}, 15.0},
        {"an hour at 144 fps", 144, {{1.f, 144 * 3600}}, 3600.0},
        {"half speed, then paused, then full speed", 60, {{0.5f, 60}, {0.f, 30}, {1.f, 90}}, 2.0},
        {"slow motion in the middle", 50, {{1.f, 25}, {0.25f, 100}, {1.f, 25}}, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(EngineConfig{.fps = c.fps});
        engine.CreateEmptyScene("T");
        uint64_t frames = 0;
        for (const Stretch& s : c.stretches) {
            Time::SetTimeScale(s.scale);
            engine.RunFrames(s.frames);
            // Paused frames are counted as well: a scale of 0 stops the game time but not the
            // frame count.
            frames += static_cast<uint64_t>(s.frames);
        }
        EXPECT_EQ(engine.GameTime(), c.time);
        EXPECT_EQ(engine.FrameCount(), frames);
    }
}

TEST(GameClockTest, ATimeScaleSetDuringAFrameTakesEffectFromTheNextFrame) {
    Engine engine(EngineConfig{.fps = 50});
    engine.CreateEmptyScene("T");
    engine.RunFrames(10);
    Time::SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f) << "the frame that ran keeps its step";
    engine.Frame();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.02f);
    // Ten frames of 0.02 s and one of 0.01 s make 0.21 s; the unscaled step stays at 0.02 s
    // throughout.
    EXPECT_DOUBLE_EQ(engine.GameTime(), 0.21);
}

}  // namespace
}  // namespace ks
