// The eight steps of a frame, seen through one journal: an engine system, a component, its routine, a
// physics-stepped and a frame-stepped tween, and a deferred destroy, over a scene load, three frames and
// a reload. At 50 fps every frame holds exactly one physics step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace ks {
namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
void Note(std::string line) {
    Journal().push_back(std::move(line));
}

// Records the hooks of the frame it is called in.
class JournalSystem final : public EngineSystem {
public:
    void OnSceneUnloading(Scene& /*scene*/) override { Note("system unloading"); }
    void OnSceneLoaded(Scene& /*scene*/) override { Note("system loaded"); }
    void OnPhysicsStep(Scene& /*scene*/, float /*step*/) override { Note("system physics step"); }
    void OnInput(Scene& /*scene*/) override { Note("system input"); }
    void OnEndOfFrame(Scene& /*scene*/) override { Note("system end of frame"); }
};

class Doomed : public Component {
public:
    void OnDestroy() override { Note("doomed destroyed"); }
};

// Starts a routine and two tweens from Start, and destroys its doomed sibling in frame 1's Update.
class Actor : public Component {
public:
    Ref<GameObject> doomed;

    void Awake() override { Note("awake"); }
    void Start() override {
        Note("start");
        StartRoutine(EveryFrame());
        Tween::Float(0.f, 1.f, 10.f, [](float) { Note("physics tween"); }).SetUpdate(UpdateType::Physics);
        Tween::Float(0.f, 1.f, 10.f, [](float) { Note("frame tween"); });
    }
    void FixedUpdate() override { Note("fixed update"); }
    void Update() override {
        Note("update");
        if (Time::FrameCount() == 1)
            if (GameObject* d = doomed.Get()) Destroy(*d);
    }
    void OnDestroy() override { Note("actor destroyed"); }

private:
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            Note("routine");
        }
    }
};

TEST(FrameOrderTest, OneJournalSeesTheEightStepsInOrder) {
    Journal().clear();
    JournalSystem journal;
    TweenSystem tweens;
    {
        Engine engine(EngineConfig{.fps = 50});
        engine.AddSystem(&journal);
        engine.AddSystem(&tweens);
        engine.SetSceneSource([](Scene& scene, const std::string&) {
            GameObject& actor = scene.CreateDormant("Actor");
            GameObject& doomed = scene.CreateDormant("Doomed");
            doomed.AddComponent<Doomed>();
            actor.AddComponent<Actor>().doomed = &doomed;
            scene.Wake(actor);
            scene.Wake(doomed);
            return true;
        });
        engine.LoadScene("Main");

        struct Frame {
            const char* name;
            std::vector<std::string> steps;
        };
        const Frame frames[] = {
            {"the load",
             {"awake", "system loaded",  // 1. the scene load and creation steps
              "start",                   // 2. start (the routine waits, tweens queue)
              "fixed update", "physics tween", "system physics step",  // 3. one physics step
              "system input",                                          // 4. input
              "update",                                                // 5. per-frame callbacks
              "frame tween",            // 7. frame tweens (a routine waits a frame)
              "system end of frame"}},  // 8. end of the frame
            {"the destroy",
             {"fixed update", "physics tween", "system physics step", "system input", "update",
              "routine",  // 6. routines resume
              "frame tween",
              "doomed destroyed",  // 8. deferred destroys, then the end
              "system end of frame"}},
            {"a quiet frame",
             {"fixed update", "physics tween", "system physics step", "system input", "update", "routine",
              "frame tween", "system end of frame"}},
        };
        for (const Frame& f : frames) {
            SCOPED_TRACE(f.name);
            Journal().clear();
            engine.Frame();
            EXPECT_EQ(Journal(), f.steps);
        }

        // A reload tears the old scene down (its routine and tweens with it) before the new one wakes.
        Journal().clear();
        engine.LoadScene("Main");
        engine.Frame();
        const std::vector<std::string> reload(Journal().begin(), Journal().begin() + 4);
        EXPECT_EQ(reload, (std::vector<std::string>{"system unloading", "actor destroyed", "awake",
                                                    "system loaded"}));
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "routine"), 0)
            << "the old scene's routine died with it";
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "frame tween"), 1)
            << "only the new scene's tween";
        engine.RemoveSystem(&tweens);
        engine.RemoveSystem(&journal);
    }
}

}  // namespace
}  // namespace ks
