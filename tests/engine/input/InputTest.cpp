// The Input facade on the headless clock: edges that hold for one frame, held state, positions, keys, and
// platforms that feed through InputSystem at step 4.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

struct Seen {
    bool down, held, up;
    Vector2 position;
    bool keyDown, key, keyUp;
};

// Reads Input in Update, as game code does.
class InputReader : public Component {
public:
    std::vector<Seen> frames;
    void Update() override {
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                          Input::MousePosition(), Input::GetKeyDown(Key::J), Input::GetKey('j'),
                          Input::GetKeyUp('J')});
    }
};

class InputTest : public testing::Test {
protected:
    void SetUp() override {
        engine.AddSystem(&system);
        reader = &engine.CreateEmptyScene("Test").CreateGameObject("Reader").AddComponent<InputReader>();
        engine.Frame();  // the reader's Start
        reader->frames.clear();
    }
    void TearDown() override { engine.RemoveSystem(&system); }

    InputSystem system;
    Engine engine;
    InputReader* reader = nullptr;
};

TEST_F(InputTest, EdgesHoldForOneFrameAndHeldStateUntilRelease) {
    struct Step {
        const char* name;
        std::function<void()> feed;
        bool down, held, up;
        Vector2 position;
    };
    const Step steps[] = {
        {"press",
         [] {
             Input::SetPointer({10, 20}, true);
         },
         true,
         true,
         false,
         {10, 20}},
        {"drag",
         [] {
             Input::MovePointer({30, 40});
         },
         false,
         true,
         false,
         {30, 40}},
        {"still held", [] {}, false, true, false, {30, 40}},
        {"release",
         [] {
             Input::SetPointer({50, 60}, false);
         },
         false,
         false,
         true,
         {50, 60}},
        {"idle", [] {}, false, false, false, {50, 60}},
        {"tap within one frame",
         [] {
             Input::SetPointer({70, 80}, true);
             Input::SetPointer({70, 80}, false);
         },
         true,
         false,
         true,
         {70, 80}},
        {"after the tap", [] {}, false, false, false, {70, 80}},
        {"repeated down is no new press",
         [] {
             Input::SetPointer({1, 1}, true);
             Input::SetPointer({2, 2}, true);
         },
         true,
         true,
         false,
         {2, 2}},
        {"held on",
         [] {
             Input::SetPointer({3, 3}, true);
         },
         false,
         true,
         false,
         {3, 3}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        reader->frames.clear();
        s.feed();
        engine.Frame();
        ASSERT_EQ(reader->frames.size(), 1u);
        const Seen& seen = reader->frames[0];
        EXPECT_EQ(seen.down, s.down);
        EXPECT_EQ(seen.held, s.held);
        EXPECT_EQ(seen.up, s.up);
        EXPECT_EQ(seen.position, s.position);
    }
    EXPECT_FALSE(Input::GetMouseButton(1)) << "only the primary pointer exists";
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, KeysGoDownForOneFrameAndMatchEitherCase) {
    Input::PressKey('J');
    engine.Frame();
    Input::ReleaseKey(Key::J);
    engine.Frame();
    Input::PressKey('j');
    Input::ReleaseKey('j');
    engine.Frame();
    engine.Frame();
    ASSERT_EQ(reader->frames.size(), 4u);
    const bool expected[4][3] = {
        {true, true, false}, {false, false, true}, {true, false, true}, {false, false, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reader->frames[static_cast<size_t>(i)].keyDown, expected[i][0]);
        EXPECT_EQ(reader->frames[static_cast<size_t>(i)].key, expected[i][1]);
        EXPECT_EQ(reader->frames[static_cast<size_t>(i)].keyUp, expected[i][2]);
    }
    EXPECT_EQ(KeyFromChar('?'), Key::None);
    EXPECT_FALSE(Input::GetKeyDown('?'));
}

// Feeds a press on the frame it is told to, as a scenario script does.
class ScriptedPointer : public InputSource {
public:
    uint64_t pressFrame = 0;
    void FeedInput(Scene& /*scene*/) override {
        if (Engine::Current().FrameCount() == pressFrame) Input::SetPointer({5, 5}, true);
    }
};

TEST_F(InputTest, SourcesFedAtStepFourAreSeenByThatFramesUpdate) {
    ScriptedPointer script;
    script.pressFrame = engine.FrameCount() + 1;
    system.AddSource(&script);
    engine.Frame();
    engine.Frame();
    system.RemoveSource(&script);
    ASSERT_EQ(reader->frames.size(), 2u);
    EXPECT_FALSE(reader->frames[0].down);
    EXPECT_TRUE(reader->frames[1].down);
}

TEST(InputSessionTest, NewInputSystemStartsWithNothingHeld) {
    Input::SetPointer({1, 1}, true);
    Input::PressKey(Key::Space);
    Input::BeginFrame();
    InputSystem fresh;
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_EQ(Input::MousePosition(), Vector2(0, 0));
}

}  // namespace
}  // namespace ks
