// Clip-event operations: those of destroyed owners are skipped and dropped, and an operation that
// registers others while its event fires does not disturb that event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

class Listener : public Component {};

// One looping 1 s state with the event "Tick" at 0.5 s.
std::shared_ptr<AnimatorController> TickingController() {
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer base;
    base.name = "Base Layer";
    base.defaultState = "Clip";
    AnimatorState clip;
    clip.name = "Clip";
    clip.length = 1.f;
    clip.loop = true;
    clip.events = {{0.5f, "Tick", 0.f}};
    base.states.push_back(clip);
    c->layers = {base};
    return c;
}

class AnimatorEventHandlersTest : public testing::Test {
protected:
    void SetUp() override {
        animator = &scene->CreateGameObject("Character").AddComponent<Animator>();
        animator->SetController(TickingController(), "test controller");
    }
    Listener& MakeListener(const char* name) {
        return scene->CreateGameObject(name).AddComponent<Listener>();
    }
    // Runs one pass of the clip: one Tick.
    void OnePass() { engine.RunFrames(60); }

    Engine engine;
    Scene* scene = &engine.CreateEmptyScene("Test");
    Animator* animator = nullptr;
};

TEST_F(AnimatorEventHandlersTest, OperationsOfDestroyedOwnersAreDropped) {
    Listener& preview = MakeListener("Preview");
    Listener& stays = MakeListener("Stays");
    std::vector<std::string> heard;
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    animator->RegisterEvent("Tick", preview, [&heard, token](float) { heard.push_back("preview"); });
    animator->RegisterEvent("Tick", stays, [&heard](float) { heard.push_back("stays"); });
    token.reset();
    OnePass();
    EXPECT_EQ(heard, (std::vector<std::string>{"preview", "stays"}));

    DestroyImmediate(preview);
    heard.clear();
    OnePass();
    EXPECT_EQ(heard, std::vector<std::string>{"stays"});
    EXPECT_TRUE(watch.expired()) << "the dead owner's operation was dropped, not only skipped";
}

TEST_F(AnimatorEventHandlersTest, OperationsRegisteredDuringAnEventRunFromTheNextOne) {
    Listener& owner = MakeListener("Owner");
    std::vector<std::string> heard;
    animator->RegisterEvent("Tick", owner, [&](float) {
        heard.push_back("first");
        if (heard.size() > 1) return;
        animator->RegisterEvent("Tick", owner, [&](float) { heard.push_back("same name"); });
        for (int i = 0; i < 64; ++i)  // new names grow the table under the running event
            animator->RegisterEvent("Other" + std::to_string(i), owner, [](float) {});
    });
    OnePass();
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    OnePass();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "same name"}));
}

}  // namespace
}  // namespace ks
