// The camera rig: the offset, anchor and delay of each state (cover x offsets by cover type), the
// glide of 0.3 s in the physics step facing the look target, the arrival callback, and a newer request
// dropping a move under way together with its callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "engine/runtime/Time.h"
#include "levels/CoverWall.h"
#include "player/CameraMovement.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Added to the arrival tolerance, because the callback's time can slip by a frame as well as by a
// physics step.
constexpr double kFrame = 1.0 / 60.0;

// Requests go through the hub, as in the game, while PlacementFor and the preview are called on
// the rig directly. Arrivals are collected in the fixture, so a test can check how many came,
// when, and from which request.
class CameraMovementTest : public test::GameTest {
protected:
    void SetUp() override {
        // The three cover x offsets differ from each other and from the 0.2 in coverOffset, so a
        // wrong choice shows up in the compared position. The anchors stand at different places
        // for the same reason.
        game.BuildScene(R"([
            {"name": "Managers", "components": [{"type": "ZelmManagers"}]},
            {"name": "Rig", "position": [0, 5, -5], "components": [{"type": "CameraMovement",
                "thirdPersonOffset": [0.5, 1.8, -2.5], "thirdPersonRotation": [10, 0, 0],
                "coverOffset": [0.2, 1.6, -2], "coverRotation": [5, 0, 0],
                "firstPersonOffset": [0, 0.05, 0.1], "firstPersonRotation": [0, 3, 0],
                "leftCoverXOffset": -0.9, "rightCoverXOffset": 0.8, "middleCoverXOffset": 0.1,
                "thirdPersonParent": {"ref": "Anchor"}}]},
            {"name": "Anchor", "position": [1, 0, 0]},
            {"name": "FP Anchor", "position": [3, 1, 0]},
            {"name": "Look", "position": [1, 1.6, 20]},
            {"name": "Left", "components": [{"type": "CoverWall", "coverType": "LeftCover"}]},
            {"name": "Right", "components": [{"type": "CoverWall", "coverType": "RightCover"}]},
            {"name": "Short", "components": [{"type": "CoverWall", "coverType": "ShortWall"}]},
            {"name": "Open", "components": [{"type": "CoverWall", "coverType": "Uncovered"}]}])");
        game.engine.Frame();
    }

    GameObject& Named(std::string_view name) { return *game.ActiveScene().Find(name); }
    CameraMovement& Rig() { return *Named("Rig").GetComponent<CameraMovement>(); }
    // A null name gives a null cover, which is how a case asks for a state with no wall.
    CoverWall* Cover(const char* name) { return name ? Named(name).GetComponent<CoverWall>() : nullptr; }

    // Raises SetCamera as the player does; the callback records its time under `tag`.
    void Request(PlayerState state, const char* cover = nullptr, const char* tag = "arrived") {
        // The tag is copied into a string that the callback captures by value, since the callback
        // runs many frames after this call has returned.
        const std::string name = tag;
        ActionManager::SetCamera.Raise(
            state, &Named("FP Anchor").transform(),
            [this, name] {
                arrivals.push_back({name, Time::GameTime()});
            },
            &Named("Look").transform(), Cover(cover));
    }

    struct Arrival {
        std::string tag;
        double t;
    };
    // A scene rebuild does not empty this list; a test that builds again clears it itself.
    std::vector<Arrival> arrivals;
};

TEST_F(CameraMovementTest, EachStateHasItsOffsetAnchorAndDelay) {
    struct Case {
        const char* name;
        PlayerState state;
        const char* cover;
        Vector3 offset;
        bool firstPersonAnchor;
        float delay;
    };
    // The wall type replaces x in the Cover state alone: third person at the left wall keeps 0.5.
    // A short wall and an uncovered one both use the middle offset 0.1, and no wall at all keeps
    // the 0.2 of coverOffset. A state outside the enum gets a zero offset on the third-person
    // anchor, but still the 0.2 s delay.
    const Case cases[] = {
        {"third person", PlayerState::ThirdPerson, nullptr, {0.5f, 1.8f, -2.5f}, false, 0.f},
        {"third person at a cover", PlayerState::ThirdPerson, "Left", {0.5f, 1.8f, -2.5f}, false, 0.f},
        {"cover without a cover", PlayerState::Cover, nullptr, {0.2f, 1.6f, -2.f}, false, 0.2f},
        {"left cover", PlayerState::Cover, "Left", {-0.9f, 1.6f, -2.f}, false, 0.2f},
        {"right cover", PlayerState::Cover, "Right", {0.8f, 1.6f, -2.f}, false, 0.2f},
        {"short wall", PlayerState::Cover, "Short", {0.1f, 1.6f, -2.f}, false, 0.2f},
        {"uncovered", PlayerState::Cover, "Open", {0.1f, 1.6f, -2.f}, false, 0.2f},
        {"first person", PlayerState::FirstPerson, "Right", {0.f, 0.05f, 0.1f}, true, 0.2f},
        {"an unknown state", static_cast<PlayerState>(7), "Right", {0.f, 0.f, 0.f}, false, 0.2f},
    };
    for (const Case& c : cases) {
        const CameraMovement::Placement p = Rig().PlacementFor(c.state, Cover(c.cover));
        EXPECT_LT(Vector3::Distance(p.offset, c.offset), 1e-6f) << c.name;
        EXPECT_EQ(p.firstPersonAnchor, c.firstPersonAnchor) << c.name;
        EXPECT_FLOAT_EQ(p.delay, c.delay) << c.name;
    }
}

TEST_F(CameraMovementTest, TheCameraGlidesToTheOffsetFacingTheTargetAndReportsArrival) {
    struct Case {
        const char* name;
        PlayerState state;
        const char* cover;
        const char* anchor;
        Vector3 offset;
        double seconds;
    };
    // The seconds are delay plus glide: 0 + 0.3 for third person and 0.2 + 0.3 = 0.5 for the other
    // two.
    const Case cases[] = {
        {"third person", PlayerState::ThirdPerson, nullptr, "Anchor", {0.5f, 1.8f, -2.5f}, 0.3},
        {"right cover", PlayerState::Cover, "Right", "Anchor", {0.8f, 1.6f, -2.f}, 0.5},
        {"first person", PlayerState::FirstPerson, "Right", "FP Anchor", {0.f, 0.05f, 0.1f}, 0.5},
    };
    for (const Case& c : cases) {
        // Builds a new scene, so each glide starts from the authored pose at (0, 5, -5) and not
        // from where the last case ended.
        SetUp();
        arrivals.clear();
        Transform& camera = Named("Rig").transform();
        const Vector3 world = camera.Position();
        const double start = Time::GameTime();
        Request(c.state, c.cover);
        // The parent changes before the delay has passed, and the world position stays, so the
        // camera does not jump and the glide then runs in the anchor's local space.
        EXPECT_EQ(camera.Parent(), &Named(c.anchor).transform()) << c.name << ": re-parented at once";
        EXPECT_LT(Vector3::Distance(camera.Position(), world), 1e-5f) << c.name << ": keeping its world pose";
        // Stops 0.1 s before the arrival is due, and the next run ends 0.1 s after it: for 0.5 s
        // the checks are at 0.4 and 0.6 s.
        game.engine.RunFor(c.seconds - 0.1);
        EXPECT_TRUE(arrivals.empty()) << c.name;
        game.engine.RunFor(0.2);
        ASSERT_EQ(arrivals.size(), 1u) << c.name;
        // The glide advances in physics steps, so the tolerance is one step of 0.02 s plus one
        // frame, about 0.037 s.
        EXPECT_NEAR(arrivals[0].t - start, c.seconds, 0.02 + kFrame) << c.name << ": physics steps";
        EXPECT_LT(Vector3::Distance(camera.LocalPosition(), c.offset), 1e-4f) << c.name;
        const Vector3 toLook = (Named("Look").transform().Position() - camera.Position()).Normalized();
        // A dot product above 0.9999 allows an angle of about 0.8 degrees between the view and the
        // line to the target.
        EXPECT_GT(Vector3::Dot(camera.Forward(), toLook), 0.9999f) << c.name << ": faces the target";
    }
}

TEST_F(CameraMovementTest, ANewerRequestDropsTheMoveUnderWayAndItsCallback) {
    Request(PlayerState::Cover, "Left", "cover");
    // The cover move has used up its 0.2 s delay and is 0.1 s into its glide, so the new request
    // interrupts a camera that is really moving.
    game.engine.RunFor(0.3);
    Request(PlayerState::FirstPerson, "Left", "first person");
    EXPECT_EQ(Named("Rig").transform().Parent(), &Named("FP Anchor").transform());
    // Longer than the 0.5 s of the new move and the 0.2 s left of the old one, so a surviving
    // first callback would also have been recorded.
    game.engine.RunFor(1.0);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].tag, "first person");
}

TEST_F(CameraMovementTest, ThePreviewShowsEachStatesOffsetAndRotation) {
    struct Case {
        PlayerState state;
        Vector3 offset, rotation;
    };
    // The preview takes no wall, so the Cover state shows the plain x of 0.2. An unknown state
    // gives zero for offset and rotation.
    const Case cases[] = {{PlayerState::ThirdPerson, {0.5f, 1.8f, -2.5f}, {10, 0, 0}},
                          {PlayerState::Cover, {0.2f, 1.6f, -2.f}, {5, 0, 0}},
                          {PlayerState::FirstPerson, {0.f, 0.05f, 0.1f}, {0, 3, 0}},
                          {static_cast<PlayerState>(9), {0, 0, 0}, {0, 0, 0}}};
    for (const Case& c : cases) {
        // No frame runs between this call and the checks: the preview sets the local pose
        // directly, with no delay or glide.
        Rig().ShowCamVisaul(c.state);
        const Transform& t = Named("Rig").transform();
        EXPECT_LT(Vector3::Distance(t.LocalPosition(), c.offset), 1e-6f) << static_cast<int>(c.state);
        EXPECT_LT(Vector3::Distance(t.LocalEulerAngles(), c.rotation), 1e-3f) << static_cast<int>(c.state);
    }
}

}  // namespace
}  // namespace ks
