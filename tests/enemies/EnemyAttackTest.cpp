// The enemies' attack on the headless clock with a fixed seed: bursts and pellets by gun type in the
// open and at cover, the opening wait after arrival, the pause until 0.65 s after the last hit, one
// routine after a hit on the way, and the strike that lands through the clip's event.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/enemies/EnemyTestSupport.h"

namespace ks {
namespace {

using enemies_test::CoverSetup;
using enemies_test::EnemySetup;

// Measures the attack rhythm from outside: each test builds enemies, waits until one may attack,
// runs the clock and reads the times at which bullets were handed out or damage arrived. Gaps
// turns those times into intervals, which are compared with the expected waits within kSlack.
// Arrival has to come before the measuring run, since the opening wait counts from there. Tests
// that measure a fresh stretch clear the trace first, because the shot times are taken from it.
constexpr double kFrame = 1.0 / 60.0;
// Waits end on frame boundaries, so a measured time can be off by up to a frame; the small extra
// covers rounding in the sums.
constexpr double kSlack = kFrame + 1e-6;

// Entry i is the time between shots i and i + 1, counted from 0, so n times give n - 1 gaps, and
// none or one gives an empty list.
std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
    return gaps;
}

class EnemyAttackTest : public enemies_test::EnemyTest {
protected:
    // The game time at which enemy `index` arrives at its cover (its attack starts).
    double Arrival(int index = 0) {
        // The tests require a result above 0 before they go on, so an enemy that never arrives
        // fails there and not in the timing checks.
        return RunUntil([&] { return EnemyAt(index).CanAttack(); });
    }
};

TEST_F(EnemyAttackTest, AnUncoveredRifleFiresFiveShotsApartAndTheNextCycleTwoAndAHalfSecondsLater) {
    Build({EnemySetup{}});
    const double arrival = Arrival();
    ASSERT_GT(arrival, 0.0);
    // Covers the longest case: an opening wait of 3 s, four gaps of 0.2 s and the 2.45 s to the
    // next cycle come to 6.25 s.
    game.engine.RunFor(8.0);
    const std::vector<double> shots = HandOuts("PistolBullet");
    ASSERT_GE(shots.size(), 6u);
    EXPECT_GE(shots[0] - arrival, 0.5 - kSlack) << "the opening wait";
    EXPECT_LE(shots[0] - arrival, 3.0 + kSlack) << "the opening wait";
    const std::vector<double> gaps = Gaps(shots);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(gaps[i], 0.2, kSlack) << "shot " << i + 1;
    EXPECT_NEAR(gaps[4], 2.45, kSlack) << "0.2 + 0.25 + 2 after the fifth";
}

TEST_F(EnemyAttackTest, AtCoverEveryShotFollowsALeanOutOfThreeQuarters) {
    Build({EnemySetup{}}, {CoverSetup{"Cover A", "LeftCover", {{0, 0, 5}}}});
    const double arrival = Arrival();
    ASSERT_GT(arrival, 0.0);
    // Each shot, seen the frame it is fired: the model leans out, and has been for 0.75 s.
    Animator* animator = EnemyAt().Model()->template GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    size_t seen = 0;
    std::vector<double> leanTimes;
    // Stepped frame by frame, because the animator only tells its present state and has to be read
    // in the frame of the shot.
    while (Time::GameTimeExact() < arrival + 12.0) {
        game.engine.Frame();
        const size_t shots = HandOuts("PistolBullet").size();
        if (shots == seen) continue;
        seen = shots;
        const AnimatorStateInfo state = animator->GetCurrentStateInfo(0);
        EXPECT_TRUE(state.IsName("CoverShootingRifle")) << "shot " << shots;
        // Normalised time multiplied by the clip length gives the seconds spent leaning out.
        leanTimes.push_back(state.normalizedTime * state.length);
    }
    const std::vector<double> shots = HandOuts("PistolBullet");
    ASSERT_GE(shots.size(), 6u);
    // The lean comes on top of the opening wait, so the earliest shot is 1.25 s after arrival.
    EXPECT_GE(shots[0] - arrival, 0.5 + 0.75 - kSlack);
    const std::vector<double> gaps = Gaps(shots);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(gaps[i], 0.2 + 0.75, kSlack) << "shot " << i + 1;
    EXPECT_NEAR(gaps[4], 2.45 + 0.75, kSlack);
    // Twice the usual slack, as the start of the lean and the shot each fall on a frame.
    for (size_t i = 0; i < leanTimes.size(); ++i) EXPECT_NEAR(leanTimes[i], 0.75, 2 * kSlack) << "shot " << i;
}

TEST_F(EnemyAttackTest, EachGunTypeFiresItsOwnPatternPerCycle) {
    struct Case {
        const char* name;
        const char* fields;
        const char* cover;
        // One entry fewer than the shots in a cycle: four zeros mean five pellets in the same
        // frame, and an empty list means a single shot.
        std::vector<double> firstCycleGaps;  // between the shots of one cycle
        double toNextCycle;                  // from the cycle's last shot to the next cycle's first
    };
    const std::vector<Case> cases = {
        {"shotgun in the open",
         R"("gunType": "Shotgun", "gunModelType": "Shotgun")",
         "Uncovered",
         {0, 0, 0, 0},
         2.45},
        {"shotgun at cover",
         R"("gunType": "Shotgun", "gunModelType": "Shotgun")",
         "RightCover",
         {0.75, 0.75, 0.75, 0.75},
         2.45 + 0.75},
        {"pistol in the open", R"("gunType": "Pistol", "gunModelType": "Pistol1")", "Uncovered", {}, 2.45},
        {"SMG at a low wall", R"("gunType": "SMG", "gunModelType": "SMG")", "ShortWall", {}, 2.45 + 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemySetup row;
        row.fields = c.fields;
        Build({row}, {CoverSetup{"Cover A", c.cover, {{0, 0, 5}}}});
        const double arrival = Arrival();
        ASSERT_GT(arrival, 0.0);
        game.engine.RunFor(9.0);
        const std::vector<double> shots = HandOuts("PistolBullet");
        const size_t perCycle = c.firstCycleGaps.size() + 1;
        ASSERT_GE(shots.size(), perCycle + 1);
        const std::vector<double> gaps = Gaps(shots);
        for (size_t i = 0; i < c.firstCycleGaps.size(); ++i)
            EXPECT_NEAR(gaps[i], c.firstCycleGaps[i], kSlack) << "gap " << i;
        // The gap after the cycle's last shot. With five shots it is gaps[4], with one shot
        // gaps[0].
        EXPECT_NEAR(gaps[perCycle - 1], c.toNextCycle, kSlack);
        // Otherwise the next gun type would also count this one's shots.
        game.trace.lines.clear();
    }
}

TEST_F(EnemyAttackTest, AnEnemyHitTwiceResumesAfterTheSecondHitAndOthersKeepTheirOwnRestart) {
    Build({EnemySetup{}, EnemySetup{}});
    ASSERT_GT(Arrival(0), 0.0);
    ASSERT_GT(Arrival(1), 0.0);
    EnemyBase& once = EnemyAt(0);
    EnemyBase& twice = EnemyAt(1);
    bool died = false;
    const double first = Time::GameTimeExact();
    once.Shooted(1.f, MainAnimations::HipsHitReaction, died);
    twice.Shooted(1.f, MainAnimations::HipsHitReaction, died);
    EXPECT_FALSE(once.CanAttack());
    // Shorter than the 0.65 s pause, so the second hit lands while the first pause is still
    // running.
    game.engine.RunFor(0.4);
    const double second = Time::GameTimeExact();
    twice.Shooted(1.f, MainAnimations::HipsHitReaction, died);

    // Waited for first because it is due first, 0.25 s after the second hit; waiting for the other
    // enemy before it would make this time too late.
    const double onceBack = RunUntil([&] { return once.CanAttack(); }, 2.0);
    EXPECT_NEAR(onceBack - first, EnemyBase::kHitPause, kSlack)
        << "a hit on another leaves this restart alone";
    // Due 0.4 + 0.65 = 1.05 s after the first hit. Had the first restart not been replaced, the
    // enemy would be back at 0.65 s.
    const double twiceBack = RunUntil([&] { return twice.CanAttack(); }, 2.0);
    EXPECT_NEAR(twiceBack - second, EnemyBase::kHitPause, kSlack) << "0.65 s after the last hit";
}

TEST_F(EnemyAttackTest, AHitOnTheWayAndTheArrivalLeaveOneRoutineFiring) {
    Build({EnemySetup{}}, {CoverSetup{"Cover A", "Uncovered", {{0, 0, 10}}}});
    game.engine.RunFor(1.2);  // running
    bool died = false;
    // Both the end of the hit pause and the arrival can start the attack, so this hit sets up the
    // case where two routines could run side by side.
    EnemyAt().Shooted(1.f, MainAnimations::HipsHitReaction, died);
    const double arrival = Arrival();
    ASSERT_GT(arrival, 0.0);
    game.trace.lines.clear();
    // Six full cycles, each of 5 * 0.2 + 0.25 + 2 = 3.25 s. That makes about 30 shots, and the
    // bounds below allow one cycle either way, 25 to 35.
    const double window = 3.25 * 6;
    game.engine.RunFor(window);
    const std::vector<double> shots = HandOuts("PistolBullet");
    // One routine fires 5 shots per 3.25 s cycle; a second one would double that.
    EXPECT_LE(shots.size(), 5u * 7u);
    EXPECT_GE(shots.size(), 5u * 5u);
    // The count alone could hide a short overlap; two routines would also put shots closer
    // together than 0.2 s.
    for (double gap : Gaps(shots)) EXPECT_GE(gap, 0.2 - kSlack) << "shots of two routines interleave";
}

TEST_F(EnemyAttackTest, AStrikeLandsThroughTheClipEventWithTheWeaponsDamageAtAFixedInterval) {
    EnemySetup row;
    row.fields = R"("gunType": "HandWeapon", "gunModelType": "Knife")";
    Build({row}, {CoverSetup{"Cover A", "Uncovered", {{0, 0, 5}}}}, {0, 0, 6});
    ASSERT_GT(Arrival(), 0.0);
    std::vector<double> strikes;
    // The limit is absolute game time, so the walk to the cover uses up part of the 20 s.
    while (Time::GameTimeExact() < 20.0) {
        // The player's damage list grows when a strike lands, so comparing its size around a
        // single frame dates the strike to that frame.
        const size_t before = Player().damages.size();
        game.engine.Frame();
        if (Player().damages.size() != before) strikes.push_back(Time::GameTimeExact());
    }
    // Three strikes are the fewest that give two intervals to compare.
    ASSERT_GE(strikes.size(), 3u);
    for (float damage : Player().damages) EXPECT_EQ(damage, 10.f);
    const std::vector<double> gaps = Gaps(strikes);
    for (double gap : gaps) EXPECT_NEAR(gap, gaps[0], kSlack) << "the interval is drawn once";
    // The interval itself is random between 1 and 3 s, so only its range and its constancy are
    // checked.
    EXPECT_GE(gaps[0], 1.0 - kSlack);
    EXPECT_LE(gaps[0], 3.0 + kSlack);
}

}  // namespace
}  // namespace ks
