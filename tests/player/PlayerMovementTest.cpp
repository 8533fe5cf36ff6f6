// Runs along the path on the headless clock: the placement at the start point, 5 m/s whatever the
// number of points, the Run animation and Cover on arrival, the mirrored body behind a LeftCover, the
// body facing the wall except at an Uncovered cover, a wave clear that releases the aim and runs on
// 1.5 s later, and a run cut short by the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "levels/EnemyWave.h"
#include "tests/player/PlayerRig.h"

namespace ks {
namespace {

using test::CoverSpec;
using test::kFrame;

// Drives the player along covers frame by frame and reads back time, position, facing and state. A
// test first calls Build, which makes a new scene and hands its covers to the movement component.
// A run then starts through MoveTheTarget, a wave clear or the game start, and frames are stepped
// until Moving() turns false. Objects are looked up by name at each use, so a test may rebuild the
// scene in a loop without holding on to the old one.
class PlayerMovementTest : public test::PlayerRigTest {
protected:
    // Seconds until the run under way arrives.
    double RunSeconds() {
        const double start = Time::GameTime();
        // The cap of 2000 frames, about 33 s at 60 frames a second, ends the loop when a run never
        // arrives, so the caller's time check fails instead of the test hanging.
        for (int i = 0; i < 2000 && Movement().Moving(); ++i) game.engine.Frame();
        return Time::GameTime() - start;
    }
    Transform& Body() { return Named("Player/Body").transform(); }
};

TEST_F(PlayerMovementTest, TheRouteArrivesWithAStartPointThatPlacesThePlayer) {
    // The extra text is pasted straight after the covers object in the root list, so it has to
    // begin with a comma.
    Build({{CoverType::RightCover}}, R"(, {"name": "Start", "position": [3, 0, -4]})");
    // Build has already handed over one cover. Raising the path again with an empty list is what
    // lets the count of 0 below show replacement rather than adding.
    ActionManager::UpdatePlayerPath.Raise(&Named("Start").transform(), {});
    EXPECT_LT(Vector3::Distance(Named("Player").transform().Position(), {3, 0, -4}), 1e-6f);
    EXPECT_TRUE(game.log.Contains(LogLevel::Info, "Player Path Edited."));
    EXPECT_EQ(Movement().CoverCount(), 0u) << "the list is replaced";
    Movement().MoveTheTarget();
    EXPECT_FALSE(Movement().Moving()) << "without covers no run starts";
}

TEST_F(PlayerMovementTest, RunsGoAtFiveMetresASecondWhateverThePoints) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;  // local to the cover at the origin, the last at the cover
        double seconds;
    };
    // The first two cases cover the same 20 m, so both take 20 / 5 = 4 s. A fixed time for each
    // leg would make the four-point path differ from the single stretch.
    const Case cases[] = {
        {"20 m in one stretch", {{0, 0, 20}}, 4.0},
        {"20 m through four points", {{0, 0, 5}, {0, 0, 10}, {0, 0, 15}, {0, 0, 20}}, 4.0},
        {"5 m", {{0, 0, 5}}, 1.0},
    };
    for (const Case& c : cases) {
        std::string points, refs;
        for (size_t i = 0; i < c.points.size(); ++i) {
            std::string name = "P";
            name += std::to_string(i);
            // Separators go before each entry but the first. Two points give refs of Run/P0 and
            // Run/P1 with one comma between them, which keeps the JSON valid.
            if (i) {
                points += ", ";
                refs += ", ";
            }
            points += R"({"name": ")";
            points += name;
            points += R"(", "position": )";
            points += test::Vec(c.points[i]);
            points += "}";
            refs += R"({"ref": "Run/)";
            refs += name;
            refs += R"("})";
        }
        // Run gets no position of its own and so stays at the origin. Its children's local points
        // are therefore world points too, and the arrival check can compare the player with the
        // last one directly.
        std::string run = R"(, {"name": "Run", "components": [{"type": "CoverWall", "coverType": "RightCover",
            "pathPoints": [)";
        run += refs;
        run += R"(]}], "children": [)";
        run += points;
        run += "]}";
        // With no cover specs Build raises an empty path. The wall inside the extra text reaches
        // the player only through the raise that follows.
        Build({}, run);
        ActionManager::UpdatePlayerPath.Raise(nullptr,
                                              {Ref<CoverWall>(Named("Run").GetComponent<CoverWall>())});
        Movement().MoveTheTarget();
        EXPECT_TRUE(Movement().Moving()) << c.name;
        EXPECT_EQ(Player().ActiveState(), PlayerState::ThirdPerson) << c.name;
        game.engine.Frame();
        EXPECT_TRUE(Plays("Player/Body", "PistolRun")) << c.name;
        // Timing starts one frame into the run, because the animation check needed a frame. A 4 s
        // run thus measures about 3.98 s, which the two-frame tolerance takes in.
        EXPECT_NEAR(RunSeconds(), c.seconds, 2 * kFrame) << c.name;
        EXPECT_EQ(Player().ActiveState(), PlayerState::Cover) << c.name;
        EXPECT_LT(Vector3::Distance(Named("Player").transform().Position(), c.points.back()), 1e-3f)
            << c.name;
        const Vector3 up = Named("Player").transform().Up();
        // An up vector with y above 0.9999 allows a tilt of less than about one degree.
        EXPECT_GT(up.y, 0.9999f) << c.name << ": upright";
    }
}

TEST_F(PlayerMovementTest, OnArrivalTheBodyIsMirroredBehindALeftCoverAndFacesTheWallUnlessUncovered) {
    struct Case {
        CoverType cover;
        float scaleX;
        float bodyYaw;
    };
    // The body's yaw is local to the player. With the player turned 30 degrees, 180 means a world
    // yaw of 210, while the Uncovered case leaves the body at the player's own 30.
    const Case cases[] = {{CoverType::LeftCover, -1.f, 180.f},
                          {CoverType::RightCover, 1.f, 180.f},
                          {CoverType::ShortWall, 1.f, 180.f},
                          {CoverType::Uncovered, 1.f, 0.f}};
    for (const Case& c : cases) {
        const std::string name(EnumName(c.cover));
        // The cover is turned by 30 degrees so that taking over its yaw can be told from a player
        // who kept the starting yaw of 0.
        Build({{c.cover, {0, 0, 2}, 30.f}});
        RunToCover();
        EXPECT_EQ(Body().LocalScale().x, c.scaleX) << name;
        EXPECT_NEAR(Body().LocalEulerAngles().y, c.bodyYaw, 0.05f) << name;
        EXPECT_NEAR(Named("Player").transform().EulerAngles().y, 30.f, 0.05f)
            << name << ": turned to the wall";
    }
}

TEST_F(PlayerMovementTest, TheMirrorStaysThroughTheNextRunUntilTheNextArrival) {
    Build({{CoverType::LeftCover, {0, 0, 2}}, {CoverType::RightCover, {0, 0, 12}}});
    RunToCover();
    ASSERT_EQ(Body().LocalScale().x, -1.f);
    ActionManager::WaveClear.Raise(nullptr);
    // The run begins 1.5 s after the clear and its 10 m take 2 s. After 2 s the player is
    // therefore about 0.5 s under way, well short of the arrival that resets the mirror.
    game.engine.RunFor(2.0);
    ASSERT_TRUE(Movement().Moving());
    EXPECT_EQ(Body().LocalScale().x, -1.f) << "still mirrored while running";
    RunSeconds();
    EXPECT_EQ(Body().LocalScale().x, 1.f);
}

TEST_F(PlayerMovementTest, AWaveClearReleasesTheAimStopsInputAndRunsOnLaterWithAReload) {
    Build({{CoverType::RightCover, {0, 0, 2}}, {CoverType::ShortWall, {0, 0, 7}}});
    ActionManager::SetActiveGun.Raise(GunType::Pistol, GunModelType::Pistol1);
    RunToCover();
    AimLive();
    // Read only once aiming is live, so the difference checked below comes from the wave clear
    // alone.
    const int magazine = Magazine();
    ActionManager::WaveClear.Raise(nullptr);
    EXPECT_EQ(Magazine(), magazine - 1) << "the release fires the pistol once";
    // Moving() is already true during the wait before the run. CoverIndex, which goes from 1 to 2
    // when the second run starts, is what tells waiting from running.
    EXPECT_TRUE(Movement().Moving()) << "input off at once";
    // The two steps lie on either side of the 1.5 s delay: 1.4 s is just before it and 1.4 + 0.2 =
    // 1.6 s just after.
    game.engine.RunFor(1.4);
    EXPECT_EQ(Movement().CoverIndex(), 1) << "still waiting";
    EXPECT_EQ(Player().ActiveState(), PlayerState::Cover) << "the aim went 0.75 s after the release";
    game.engine.RunFor(0.2);
    EXPECT_EQ(Movement().CoverIndex(), 2) << "running on 1.5 s after the clear";
    EXPECT_TRUE(Named("Player/Body").GetComponent<AnimationController>()->Reloading());
    EXPECT_NEAR(RunSeconds(), 0.9, 2 * kFrame) << "5 m, of which 0.1 s are run already";
    EXPECT_EQ(Movement().ActiveCover()->CoverType(), CoverType::ShortWall);
}

TEST_F(PlayerMovementTest, AfterTheLastCoverAWaveClearLeavesThePlayerInPlaceWithInputOff) {
    Build({{CoverType::RightCover, {0, 0, 2}}});
    RunToCover();
    const Vector3 at = Named("Player").transform().Position();
    ActionManager::WaveClear.Raise(nullptr);
    game.engine.RunFor(3.0);
    // Moving() stays true here with no run to end it, so this test steps a fixed time; RunSeconds
    // would go on to its frame cap.
    EXPECT_TRUE(Movement().Moving());
    EXPECT_LT(Vector3::Distance(Named("Player").transform().Position(), at), 1e-5f);
    const Quaternion pivot = Pivot().LocalRotation();
    Press();
    // The pointer goes down at x 540 and is dragged to 1500. That 960 pixel sweep should leave the
    // pivot as it was while input is off.
    Hold({1500, 960});
    EXPECT_LT(Quaternion::Angle(Pivot().LocalRotation(), pivot), 1e-3f) << "no look";
}

TEST_F(PlayerMovementTest, ASecondRunCutsTheFirstShortWithoutItsArrival) {
    Build({{CoverType::LeftCover, {0, 0, 10}}, {CoverType::RightCover, {4, 0, 10}}});
    Movement().MoveTheTarget();
    // Half a second at 5 m/s is about 2.5 m of the 10 m, so the first run is cut well before its
    // cover and the check for more than 2 m holds.
    game.engine.RunFor(0.5);
    const Vector3 cut = Named("Player").transform().Position();
    Movement().MoveTheTarget();
    // The next cover becomes the active one as soon as its run starts, not on arrival.
    EXPECT_EQ(Movement().ActiveCover()->CoverType(), CoverType::RightCover);
    RunSeconds();
    EXPECT_EQ(Body().LocalScale().x, 1.f) << "the left cover's arrival never ran";
    EXPECT_LT(Vector3::Distance(Named("Player").transform().Position(), {4, 0, 10}), 1e-3f);
    EXPECT_GT(Vector3::Distance(cut, Vector3::Zero()), 2.f) << "it had got under way";
}

TEST_F(PlayerMovementTest, TheFightStartsTheFirstRun) {
    Build({{CoverType::RightCover, {0, 0, 2}}});
    // The event alone has to start the run, with no call to MoveTheTarget. The cover is 2 m from
    // the origin, hence 2 / 5 = 0.4 s.
    GameManager::Instance().GameStart.Raise();
    EXPECT_TRUE(Movement().Moving());
    EXPECT_NEAR(RunSeconds(), 0.4, 2 * kFrame);
}

}  // namespace
}  // namespace ks
