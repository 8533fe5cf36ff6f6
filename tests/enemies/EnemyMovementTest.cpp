// Enemy movement: the run at 5 m/s whatever the points, the arrival by cover kind (attack, turn, pose),
// and the facing every physics step: towards the player in the open, away from it at cover, 5 degrees
// more or less while the player leans out of a left or right cover.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/EnemyMovementBase.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace ks {
namespace {

using enemies_test::CoverSetup;
using enemies_test::EnemySetup;

// Measures where enemies stop, when they get there and which way they look, for combinations of
// enemy and player cover. ReadStance hands this global to the enemies through PlayerLink, so a
// test can change what the player is doing while the scene runs. A case builds a fight, sets the
// stance, waits for CanAttack() to mark the arrival and then reads the yaw. The last test calls
// the facing rule directly, without a scene.
PlayerLink::Stance stance;
// A plain function, as the link takes a function pointer. It reads the global on each call, so a
// new stance takes effect at the next query.
PlayerLink::Stance ReadStance(const Transform& /*player*/) {
    return stance;
}

// Signed yaw in degrees from the level direction `from` to `to` (positive: clockwise seen from above).
float YawBetween(Vector3 from, Vector3 to) {
    // Taking x before z makes yaw zero along +z and 90 degrees along +x.
    const float a = std::atan2(from.x, from.z), b = std::atan2(to.x, to.z);
    // The raw difference can go past half a turn: from 170 to -170 degrees it is -340, which the
    // loops below bring to 20. Both 180 and -180 are left as they are.
    float d = (b - a) * 180.f / 3.14159265f;
    while (d > 180.f) d -= 360.f;
    while (d < -180.f) d += 360.f;
    return d;
}

class EnemyMovementTest : public enemies_test::EnemyTest {
protected:
    // The stance points at a cover wall of the test's scene, so it is emptied before the next
    // test.
    void TearDown() override { stance = {}; }
    // The enemy's yaw away from looking at the player.
    float YawFromPlayer() {
        const Transform& enemy = EnemyAt().transform();
        Vector3 toPlayer = game.ActiveScene().Find("Player")->transform().Position() - enemy.Position();
        // Height is dropped from both directions so that only the turn about the vertical axis is
        // measured. Zero means looking at the player, and 180 either way means the back is turned.
        toPlayer.y = 0;
        Vector3 forward = enemy.Forward();
        forward.y = 0;
        return YawBetween(toPlayer, forward);
    }
};

TEST_F(EnemyMovementTest, ARunOfTenMetresTakesTwoSecondsWhateverThePoints) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
    };
    // Each path adds up to 10 m from the origin: 10, then 6 + 4, then 2 + 2 + 3 + 3. Equal times
    // therefore show that the speed does not depend on the number of points.
    const std::vector<Case> cases = {
        {"one point", {{0, 0, 10}}},
        {"two points", {{0, 0, 6}, {4, 0, 6}}},
        {"four points", {{0, 0, 2}, {0, 0, 4}, {3, 0, 4}, {3, 0, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({EnemySetup{}}, {CoverSetup{"Cover A", "Uncovered", c.points}}, {20, 0, 20});
        const double arrival = RunUntil([&] { return EnemyAt().CanAttack(); });
        // The tolerance is two frames at 60 a second, since the arrival is only noticed on a frame
        // boundary.
        EXPECT_NEAR(arrival - startTime, 1.0 + 2.0, 2.0 / 60.0) << "a second's wait, then 10 m at 5 m/s";
        EXPECT_LT(Vector3::Distance(EnemyAt().transform().Position(), c.points.back()), 1e-3f);
    }
}

TEST_F(EnemyMovementTest, TheArrivalTakesThePoseOfTheCoverAndFacesThePlayerOrAwayFromIt) {
    // The player behind a cover of its own, not leaning out.
    PlayerLink::stanceOf = &ReadStance;
    struct Case {
        const char* cover;
        const char* pose;
        float yaw;
    };
    const std::vector<Case> cases = {
        {"LeftCover", "RifleCoverWait", 180.f},
        {"RightCover", "RifleCoverWait", 180.f},
        {"ShortWall", "RifleLowerWallCoverIdle", 180.f},
        {"Uncovered", "RifleAimingIdle", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cover);
        // The enemy's cover list names only Cover A, so it never runs to Player Cover, which
        // exists just for the stance to point at.
        Build({EnemySetup{}},
              {CoverSetup{"Cover A", c.cover, {{0, 0, 5}}},
               CoverSetup{"Player Cover", "LeftCover", {{6, 0, 15}}}},
              {6, 0, 15});
        stance.state = PlayerState::Cover;
        // Looked up after Build(), because each case has a new scene with its own cover wall.
        stance.activeCover = game.ActiveScene().Find("Level/Player Cover")->GetComponent<CoverWall>();
        ASSERT_GT(RunUntil([&] { return EnemyAt().CanAttack(); }), 0.0);
        // Leaves time for the turn and the change of pose to finish after the arrival.
        game.engine.RunFor(0.3);
        const Animator* animator = EnemyAt().Model()->GetComponent<Animator>();
        EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName(c.pose));
        // A back turned exactly may read as 180 or -180, so the sign is dropped.
        EXPECT_NEAR(std::fabs(YawFromPlayer()), c.yaw, 0.5f);
    }
}

TEST_F(EnemyMovementTest, WhileThePlayerHasNoCoverEvenAnEnemyAtCoverFacesIt) {
    // No stance function is installed in this test, so the enemy has no player cover to go by and
    // does not turn its back, although it stands at a left cover.
    Build({EnemySetup{}}, {CoverSetup{"Cover A", "LeftCover", {{0, 0, 5}}}}, {6, 0, 15});
    ASSERT_GT(RunUntil([&] { return EnemyAt().CanAttack(); }), 0.0);
    game.engine.RunFor(0.3);
    EXPECT_NEAR(YawFromPlayer(), 0.f, 0.5f);
}

TEST_F(EnemyMovementTest, ThePlayerLeaningOutInFirstPersonTurnsTheEnemyFiveDegreesMoreOrLess) {
    PlayerLink::stanceOf = &ReadStance;
    struct Case {
        const char* name;
        PlayerState state;
        const char* playerCover;
        const char* enemyCover;
        float yaw;
    };
    // The base is 0 in the open and 180 at cover. A lean adds 5 from a left cover and takes 5 off
    // from a right one. At cover with a left lean that makes 185, which YawBetween reports as
    // -175.
    const std::vector<Case> cases = {
        {"lean from a left cover, enemy in the open", PlayerState::FirstPerson, "LeftCover", "Uncovered",
         5.f},
        {"lean from a right cover, enemy in the open", PlayerState::FirstPerson, "RightCover", "Uncovered",
         -5.f},
        {"lean from a left cover, enemy at cover", PlayerState::FirstPerson, "LeftCover", "LeftCover",
         -175.f},
        {"behind a left cover, not leaning", PlayerState::Cover, "LeftCover", "Uncovered", 0.f},
        {"lean from a low wall", PlayerState::FirstPerson, "ShortWall", "Uncovered", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({EnemySetup{}},
              {CoverSetup{"Cover A", c.enemyCover, {{0, 0, 5}}},
               CoverSetup{"Player Cover", c.playerCover, {{6, 0, 15}}}},
              {6, 0, 15});
        stance.state = c.state;
        stance.activeCover = game.ActiveScene().Find("Level/Player Cover")->GetComponent<CoverWall>();
        ASSERT_GT(RunUntil([&] { return EnemyAt().CanAttack(); }), 0.0);
        game.engine.RunFor(0.3);
        EXPECT_NEAR(YawFromPlayer(), c.yaw, 0.5f);
    }
}

TEST_F(EnemyMovementTest, FacingWorksOutTheYawFromBothCovers) {
    struct Case {
        CoverType enemy;
        bool playerHasCover;
        PlayerState state;
        CoverType player;
        float yaw;
    };
    // The first two rows have a leaning state and a left cover but no player cover in effect, so
    // both are ignored. In the fourth row, 180 for the enemy's cover less 5 for the right lean
    // gives 175.
    const std::vector<Case> cases = {
        {CoverType::Uncovered, false, PlayerState::FirstPerson, CoverType::LeftCover, 0.f},
        {CoverType::LeftCover, false, PlayerState::FirstPerson, CoverType::LeftCover, 0.f},
        {CoverType::ShortWall, true, PlayerState::ThirdPerson, CoverType::RightCover, 180.f},
        {CoverType::RightCover, true, PlayerState::FirstPerson, CoverType::RightCover, 175.f},
        {CoverType::Uncovered, true, PlayerState::FirstPerson, CoverType::Uncovered, 0.f},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The offset is returned before any wrapping and is a whole number of degrees, so exact
        // comparison works. The enum values have no printed names, hence the index in the message.
        EXPECT_EQ(EnemyMovementBase::FacingOffset(c.enemy, c.playerHasCover, c.state, c.player), c.yaw)
            << "case " << i;
    }
}

}  // namespace
}  // namespace ks
