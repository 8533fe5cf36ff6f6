// The finger as the game's input sees it: a click is a press one frame and a release the next, a drag
// moves from its start to its end and releases there, a replant shows only the press, a key lasts a frame.
#include <gtest/gtest.h>

#include "autoplay/Finger.h"
#include "engine/input/Input.h"

namespace ks::autoplay {
namespace {

class FingerTest : public ::testing::Test {
protected:
    FingerTest() { Input::Reset(); }
    ~FingerTest() override { Input::Reset(); }
    // One frame at `now`: the finger writes, the frame takes it.
    void Frame(double now) {
        finger.Step(now);
        Input::BeginFrame();
    }
    Finger finger;
};

TEST_F(FingerTest, AClickIsAPressThenAReleaseOnTheNextFrame) {
    Frame(0);
    ASSERT_TRUE(finger.Click({100, 200}));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(finger.Busy());
    EXPECT_FALSE(finger.Click({1, 1})) << "one gesture at a time";
    Frame(1.0 / 60);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::ReleasePosition().x, 100.f);
    EXPECT_FALSE(finger.Busy());
}

TEST_F(FingerTest, ADragMovesAlongAndReleasesOverTheTarget) {
    Frame(0);
    ASSERT_TRUE(finger.Drag({0, 0}, {100, 0}, 0.5));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frame(0.25);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_NEAR(Input::MousePosition().x, 50.f, 1e-3f);
    Frame(0.5);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_NEAR(Input::ReleasePosition().x, 100.f, 1e-3f);
}

TEST_F(FingerTest, AReplantShowsThePressAtTheNewPlace) {
    finger.Hold({700, 1500});
    Input::BeginFrame();
    finger.Replant({540, 1250});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::ReleasedBeforePress());
    EXPECT_EQ(Input::PressPosition().y, 1250.f);
    EXPECT_TRUE(finger.Down());
}

TEST_F(FingerTest, AKeyLastsOneFrame) {
    ASSERT_TRUE(finger.PressKey(Key::J));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::J));
    Frame(1.0 / 60);
    EXPECT_FALSE(Input::GetKey(Key::J));
}

}  // namespace
}  // namespace ks::autoplay
