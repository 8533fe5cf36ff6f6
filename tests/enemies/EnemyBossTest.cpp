// The boss's health steps: a step per threshold crossed, at most one per hit, a run to the next cover
// wall during which hits cost nothing, and no step on the killing hit.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/EnemyBoss.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace ks {
namespace {

using enemies_test::CoverSetup;
using enemies_test::EnemySetup;

// Drives a single boss through its fight on the headless clock. Boss() builds one boss with 300
// health and thresholds at 200 and 100, then waits for its first cover. Hit() applies damage
// straight to the boss and hands back the health left, and RunToTheEnd() advances frames until it
// stops moving. The tests alternate the two, because a hit during a run is ignored and would not
// reach the next threshold.
class EnemyBossTest : public enemies_test::EnemyTest {
protected:
    EnemyBoss& Boss() {
        EnemySetup row;
        row.kind = "EnemyBoss";
        row.fields =
            R"("gunType": "Riffle", "gunModelType": "AK47", "defaultHealth": 300, "enemyType": "Boss", "healthValues": [200, 100])";
        row.movement = "EnemyBossMovement";
        row.covers = {"Cover A", "Cover B", "Cover C"};
        Build({row}, {CoverSetup{"Cover A", "LeftCover", {{0, 0, 5}}},
                      CoverSetup{"Cover B", "RightCover", {{5, 0, 5}}},
                      CoverSetup{"Cover C", "Uncovered", {{10, 0, 5}}}});
        EnemyBoss& boss = EnemyAt<EnemyBoss>();
        // RunUntil gives -1 on a timeout, so a positive time proves the boss arrived. Hits made
        // before that could fall in its opening run.
        EXPECT_GT(RunUntil([&] { return boss.CanAttack(); }), 0.0) << "at its first cover";
        return boss;
    }
    float Hit(EnemyBoss& boss, float damage, bool* died = nullptr) {
        bool killed = false;
        boss.Shooted(damage, MainAnimations::HipsHitReaction, killed);
        if (died) *died = killed;
        return boss.Health();
    }
    Vector3 RunToTheEnd(EnemyBoss& boss) {
        EXPECT_GT(RunUntil([&] { return !boss.Moving(); }), 0.0);
        return boss.transform().Position();
    }
};

TEST_F(EnemyBossTest, EachThresholdSendsTheBossToItsNextCoverAndHitsOnTheRunCostNothing) {
    EnemyBoss& boss = Boss();
    // Damage varies by up to 5, so 110 leaves 185 to 195, below the first threshold but well above
    // the second.
    EXPECT_LE(Hit(boss, 110.f), 200.f);
    EXPECT_EQ(boss.HealthIndex(), 1);
    EXPECT_TRUE(boss.Moving());
    EXPECT_FALSE(boss.CanAttack());
    const float running = boss.Health();
    // The leg to Cover B is five metres long, so a tenth of a second later the boss is still on
    // its way.
    game.engine.RunFor(0.1);
    EXPECT_EQ(Hit(boss, 50.f), running) << "unhurtable while it runs";
    EXPECT_EQ(boss.HealthIndex(), 1);
    EXPECT_LT(Vector3::Distance(RunToTheEnd(boss), Vector3(5, 0, 5)), 1e-3f);
    EXPECT_TRUE(boss.CanAttack()) << "its arrival starts the attack again";

    EXPECT_LE(Hit(boss, 100.f), 100.f);
    EXPECT_EQ(boss.HealthIndex(), 2);
    EXPECT_LT(Vector3::Distance(RunToTheEnd(boss), Vector3(10, 0, 5)), 1e-3f);

    bool died = false;
    // At most 100 health is left and at least 195 is removed, so this hit kills at any variance.
    Hit(boss, 200.f, &died);
    EXPECT_TRUE(died);
    EXPECT_TRUE(boss.Died());
    EXPECT_EQ(boss.HealthIndex(), 2);
}

TEST_F(EnemyBossTest, AHitPastTwoThresholdsTakesOneStepAndTheNextHitTakesTheOther) {
    EnemyBoss& boss = Boss();
    EXPECT_GT(Hit(boss, 50.f), 200.f);
    EXPECT_EQ(boss.HealthIndex(), 0);
    // From 245 to 255 health, 160 give or take 5 leaves 80 to 100, which is past both 200 and 100
    // in one hit.
    EXPECT_LE(Hit(boss, 160.f), 100.f);
    EXPECT_EQ(boss.HealthIndex(), 1) << "one step per hit";
    RunToTheEnd(boss);
    Hit(boss, 1.f);
    EXPECT_EQ(boss.HealthIndex(), 2);
    EXPECT_TRUE(boss.Moving());
}

TEST_F(EnemyBossTest, TheKillingHitTakesNoStep) {
    EnemyBoss& boss = Boss();
    bool died = false;
    Hit(boss, 400.f, &died);
    EXPECT_TRUE(died);
    EXPECT_EQ(boss.HealthIndex(), 0);
    EXPECT_FALSE(boss.Moving());
}

}  // namespace
}  // namespace ks
